/*
 * Publishes two named operations that each forward to one General call; while generalController is
 * unset, both do nothing.
 */
#include "game/misc/CinematicsController.h"

namespace game {

void CinematicsController::AnimComplete() {
    if (generalController) generalController->OnMissionPanelShow();
}

void CinematicsController::AnimComplete2() {
    if (generalController) generalController->OnLevelStart();
}

void CinematicsController::reflect(engine::Members& m) {
    m.field("generalController", generalController);
    m.op("AnimComplete", [this] { AnimComplete(); });
    m.op("AnimComplete2", [this] { AnimComplete2(); });
}

}  // namespace game
