/*
 * Builds the scene's navigation mesh at start, unless the shared system already has one ready.
 */
#include "game/mission/LevelNavigation.h"

#include "engine/nav/Navigation.h"
#include "engine/scene/Scene.h"

namespace game {

void LevelNavigation::start() {
    auto& nav = scene().system<engine::NavMeshWorld>();
    if (!nav.ready()) nav.build();
}

}  // namespace game
