#pragma once
// The main menu: balances, level and experience bar, the next-mission card,
// the welcome gift, the energy shop, the settings (quality, volume,
// sensitivity), the links to the store pages and the doors to the other
// screens. The mission-select page (RegionSelection) is the other page of
// the same scene.
#include <functional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"
#include "engine/ui/Widgets.h"

namespace game {

class MainMenuScript : public engine::Component {
    SNIPER_COMPONENT(MainMenuScript)

public:
    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline int leveltoload =
        0;  // destination of the next pass through the loading scene: 0 start screen, 1 mission, 2 main menu
    static inline int qualityLevel = 0;           // graphics quality 1 low, 2 medium, 3 high
    static inline float sensitivity = 0;          // aim sensitivity
    static inline bool connectionStatus = false;  // online at the last probe
    static inline bool res = false;               // the screen resolution was lowered once in this process

    // --- scene references -------------------------------------------------
    engine::Ref<engine::PopupPanel> exitUi;  // exit confirmation
    engine::Ref<engine::Image> xpBar;
    engine::Ref<engine::Text> experienceText;
    engine::Ref<engine::PopupPanel> welcomePanel;  // first-visit gift offer
    engine::Ref<engine::PopupPanel> rewardPanel;
    engine::Ref<engine::Text> rewardtext, rewardTitle;
    engine::Ref<engine::Image> rewardImg;
    std::string welcomeRewardImage = "welcomeGift";  // sprite shown for the welcome gift
    engine::Ref<engine::Text> gold, cash;
    engine::Ref<engine::Slider> volumeBar;  // master volume, 0..1
    engine::Ref<engine::Slider> sensitivitybar;
    engine::Ref<engine::Image> qualityLevel1, qualityLevel2, qualityLevel3;  // highlights low, medium, high
    engine::Ref<engine::Object> loadingPanel, loadingImge;
    engine::Ref<engine::AudioSource> buttonSound;  // plays the click sound
    engine::Ref<engine::Button> getEnergyButton;
    engine::Ref<engine::Image> missionBar;  // campaign progress on the next-mission card
    engine::Ref<engine::Text> primaryTitle, missionNumber, ObjectiveText, cashReward, goldReward;
    engine::Ref<engine::Object> mainObject;   // the main page
    engine::Ref<engine::Object> levelsPanel;  // the mission-select page
    engine::Ref<engine::Object> noInternetPanel;
    // Where the armory button leads, and the region level screen (scene numbers).
    int armoryScene = 0;
    int barracksScene = 4;

    // --- set by code ------------------------------------------------------
    int maxXpPoints = 0;        // experience needed for the next level
    float temp = 0;             // last bar fill
    float progress = 0;         // progress of the scene load in flight, 0..1
    int width = 0, height = 0;  // 90 % of the screen size

    unsigned ticks() const override { return kUpdate; }
    void start() override;
    void update() override;
    void reflect(engine::Members& m) override;

    // --- button handlers ---------------------------------------------------
    void PlayFunction();
    void ArmoryFunction();
    void BarracksFunction();
    void Backbutton();
    void QuitYesbutton();
    void MoreFunction();
    void PrivacyButton();
    void RateUsFunction();
    void OkButton();
    void claimRewardFunction();
    void EnergyOnCash();
    void EnergyOnGold();
    void ADEngnry();
    void ShowBanner();
    void LowQuality();
    void MediumQuality();
    void HighQuality();
    void SensitivityUp();
    void SensitivityDown();
    void IncreaseVolume();
    void DecreaseVolume();
    void GetInput(const std::string& name);
    void PlayButtonSound();
    void PellicorAd();
    void Skarnet();
    void Drevnik();

    // --- other operations ----------------------------------------------------
    void SetQualityLevel();
    // The level played at, 1 to 3: the one picked, or the settings' own
    // until the player picks one.
    static int levelInForce();
    void MainMenuMissionHandler();
    engine::Sequence LoadAsync(int index);
    engine::Sequence checkInternetConnection(std::function<void(bool)> action);

private:
    void computeScreenSize();
    void applyStoredSettings();
    void openWhenOnline(const std::string& url);
    void eraseStoreOnDebugKey();
    void spinLoadingImage();
    void showLevelAndBalances();
    void storeSliderSettings();
};

}  // namespace game
