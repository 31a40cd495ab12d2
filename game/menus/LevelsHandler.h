#pragma once
// The region level screen: regions outside the campaign (a train yard of 15
// levels, a ship of 10, a destroyed city of 9, and a fourth with a title
// only). Shows the selected level's briefing and requirements, the tiles'
// locks, steps through the levels and starts one after checking experience
// level, energy and the selected rifle.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"
#include "engine/ui/Widgets.h"

namespace game {

struct RegionLevel;

class LevelsHandler : public engine::Component {
    SNIPER_COMPONENT(LevelsHandler)

public:
    static constexpr int kTiles = 15;
    using Objects = std::vector<engine::Ref<engine::Object>>;

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline int levelNumber = 0;  // selected region level

    // --- scene references -------------------------------------------------
    engine::Ref<engine::Object> area69, city, desert, zombified;  // backdrops of regions 1 .. 4
    engine::Ref<engine::Text> regionTitleText;
    engine::Ref<engine::Text> numberOfLevels, missionText, descriptionText, mainObjective;
    engine::Ref<engine::Text> cashReward, goldReward, energyRequired, xpRequired, weaponRequired;
    engine::Ref<engine::Object> errorPanel;
    engine::Ref<engine::Text> errorText;
    engine::Ref<engine::Object> loadingPanel, loadingImage;
    engine::Ref<engine::Button> nextButton;   // the start button
    engine::Ref<engine::Object> lockedImage;  // lock notice of the selected level
    Objects region1Selected = Objects(kTiles), region1Unlocked = Objects(kTiles),
            region1Locked = Objects(kTiles);
    engine::Ref<engine::Object> inAppPanel, getEnergyPanel;
    int launchScene = 5;  // the door into the loading scene that a start takes
    int backScene = 2;    // the door that leads back to the main menu

    // --- state ------------------------------------------------------------
    int energyToDeduct = 0;     // energy needed and charged
    int xpLevelRequired = 0;    // experience level needed
    int gunsLevelRequired = 0;  // rifle tier of the level, shown through the weapon text
    float progress = 0;         // progress of a scene load in flight
    bool lulKam = false;        // the train-yard texts were shown once on the "Station" scene

    unsigned ticks() const override { return kUpdate; }
    void start() override;
    void update() override;
    void reflect(engine::Members& m) override;

    // --- handlers -------------------------------------------------------------
    void LevelFunc(int n);  // Level1Func .. Level15Func
    void LevelNextButton();
    void LevelPreviousButton();
    void NextButton();
    void backbutton();
    void CloseError();
    void InAppButton();
    void CloseInappButton();
    void GetEnergyButton();
    void CloseGetEnergyButton();
    void RegionHandler();
    void StartingPrefsfunction();
    void LockPrefsForTrainStation();
    void LockPrefsForShip();
    void LockPrefsForDestroyedCity();
    void TrainYardDescriptionAndOtherStuffHandler();
    void ShipDescriptionAndOtherStuffHandler();
    void DestroyedCityDescriptionAndOtherStuffHandler();
    engine::Sequence LoadAsync(int index);

    static int region();  // "selectedregion"

private:
    void preselectWeapon();
    void showLevel();  // the description handler of the current region
    void showTexts(const RegionLevel& level);
    void showError(const char* message);
    void lockStartFor(const char* const* keys, int count);
    void tileLook(int i, bool selected, bool open, bool locked);
};

}  // namespace game
