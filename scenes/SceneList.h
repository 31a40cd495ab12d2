#pragma once
// The game's numbered scene list, in one place.
//
//   0  UI_MainMenu    main menu; the armory screens' back buttons load 0
//   1  Loading        the loading scene every route passes through
//   2  Loading        a second door into it: the region screen's back button
//                     loads 2 with destination 2, so it lands on the main menu
//   3  StartGame      start screen, opened first (and by name)
//   4  RegionLevels   region level selection, the main menu's barracks button loads 4
//   5  Loading        a third door: the region screen's launch loads 5 with destination 6
//   6  MissionScene   the mission being played ("currentmission"), loaded by name
//   7  Armory         rifle purchase screen (the main menu's armory button)
//   8  Showroom       3D rifle showroom with the upgrade panel (from the armory)
namespace engine {
class SceneManager;
}

namespace scenes {

enum SceneIndex : int {
    kMainMenu = 0,
    kLoading = 1,
    kLoadingToMenu = 2,
    kStartGame = 3,
    kRegionLevels = 4,
    kLoadingAgain = 5,
    kMission = 6,
    kArmory = 7,
    kShowroom = 8,
};

// Registers every scene with its builder. The first scene to open is "StartGame".
void registerSceneList(engine::SceneManager& scenes);

}  // namespace scenes
