#pragma once
// The mission-select page of the main menu: 30 mission tiles with lock
// badges, the detail area of the selected mission, the scrollable list and
// the start button, which charges one energy point and hands the mission to
// the mission scene through the loading scene.
#include <array>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"
#include "engine/ui/Widgets.h"

namespace game {

class RegionSelection : public engine::Component {
    SNIPER_COMPONENT(RegionSelection)

public:
    static constexpr int kMissions = 30;

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline int selectedMission = 0;  // mission shown in the detail area

    // --- scene references -------------------------------------------------
    engine::Ref<engine::Object> loadingImge, loadingPanel;
    engine::Ref<engine::Object> levelsObject;  // this page
    engine::Ref<engine::Object> mainObject;    // the main-menu page
    engine::Ref<engine::Text> missionName, missionDetails, mainObjective;
    engine::Ref<engine::Text> cashReward, goldReward, energyRequired, weaponRequired;
    engine::Ref<engine::Button> startMissionButton;
    std::array<engine::Ref<engine::Image>, kMissions> mission;    // tiles mission1 .. mission30
    std::array<engine::Ref<engine::Object>, kMissions + 1> lock;  // lock2 .. lock30 (0 and 1 unused)
    engine::Ref<engine::Scrollbar> chutiyapa;  // scroll of the tile list, 0 top .. 1 bottom
    engine::Ref<engine::Object> noEnergyPanel;
    engine::Ref<engine::AudioSource> reloadSource;  // plays `reloadSound` as a start begins
    engine::AudioClipPtr reloadSound;

    // --- state ------------------------------------------------------------
    float progress = 0;       // progress of the scene load in flight
    int selectedChapter = 1;  // chapter of the list; always 1
    int energyNeeded = 1;
    bool lul = false;  // the list was scrolled to the selected mission once

    unsigned ticks() const override { return kUpdate; }
    void start() override;
    void update() override;
    void reflect(engine::Members& m) override;

    // --- handlers -------------------------------------------------------------
    void selectMission(int n);  // Mission01 .. Mission30
    void StartMissionDelay();
    engine::Sequence StartButtonNewFunction();
    void StartMissionButton();
    void EnergyBack();
    void Backbutton();
    engine::Sequence LoadAsync(int index);
    void MissionLockPrefs();
    void MissionHandlerChapter1();

private:
    static bool isOpen(int n);
    void showDetails(int s);
    void tintTiles(int s);
    void scrollOnce(int s);
    void enableStart(int s);
};

}  // namespace game
