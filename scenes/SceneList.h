#pragma once
// The game's numbered scene list, in one place.
//
//   0  UI_MainMenu    main menu (the armory screens' back buttons load 0)
//   1  Loading        the loading scene every route passes through
//   2  StartGame      start screen, opened first (the region screen's back loads 2)
//   3  MissionScene   the mission being played ("currentmission")
//   4  Armory         rifle purchase screen (the main menu's barracks button loads 4)
//   5  Loading        a second door into the loading scene (the region screen's launch loads 5)
//   6  Showroom       3D rifle showroom with the upgrade panel
//   7  RegionLevels   region level selection
namespace engine {
class SceneManager;
}

namespace scenes {

enum SceneIndex : int {
    kMainMenu = 0,
    kLoading = 1,
    kStartGame = 2,
    kMission = 3,
    kArmory = 4,
    kLoadingAgain = 5,
    kShowroom = 6,
    kRegionLevels = 7,
};

// Registers every scene with its builder. The first scene to open is "StartGame".
void registerSceneList(engine::SceneManager& scenes);

}  // namespace scenes
