/*
 * Polls six targets once a frame, in order, and reports a win at the first one that is set and
 * dead. Unset targets are skipped; win() is called again each frame while that target stays dead.
 */
#include "game/mission/Chapter1CompletionHandler.h"

#include "game/mission/General.h"
#include "game/mission/MissionRules.h"

namespace game {

void Chapter1CompletionHandler::update() {
    for (auto* t : {&level1Target, &level2Target, &level3Target, &level4Target, &level5Target, &level6Target})
        if (*t && (*t)->dead) {
            MissionOutcome::win();
            return;
        }
}

void Chapter1CompletionHandler::reflect(engine::Members& m) {
    m.field("level1Target", level1Target);
    m.field("level2Target", level2Target);
    m.field("level3Target", level3Target);
    m.field("level4Target", level4Target);
    m.field("level5Target", level5Target);
    m.field("level6Target", level6Target);
}

}  // namespace game
