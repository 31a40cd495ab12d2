#include "game/misc/Arrow.h"

#include "engine/scene/Scene.h"

namespace game {

void Arrow::update() {
    if (!thisChar) return;
    if (thisChar->releventState == "running" || thisChar->dead) scene().destroy(&object());
}

void Arrow::reflect(engine::Members& m) {
    m.field("thisChar", thisChar);
}

}  // namespace game
