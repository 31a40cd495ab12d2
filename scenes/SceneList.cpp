/*
 * Fills the scene manager's numbered list, pairing each index with a name and a builder. Three
 * indices share one loading scene, and the list is cleared first, so registering again starts from
 * an empty one.
 */
#include "scenes/SceneList.h"

#include "engine/app/SceneManager.h"
#include "scenes/Builders.h"

namespace scenes {

void registerSceneList(engine::SceneManager& s) {
    s.clearSceneList();
    s.addScene(kMainMenu, "UI_MainMenu", buildMainMenu);
    s.addScene(kLoading, "Loading", buildLoading);
    s.addScene(kLoadingToMenu, "Loading", buildLoading);
    s.addScene(kStartGame, "StartGame", buildStartGame);
    s.addScene(kRegionLevels, "RegionLevels", buildRegionLevels);
    s.addScene(kLoadingAgain, "Loading", buildLoading);
    s.addScene(kMission, "MissionScene", buildMissionScene);
    s.addScene(kArmory, "Armory", buildArmory);
    s.addScene(kShowroom, "Showroom", buildShowroom);
}

}  // namespace scenes
