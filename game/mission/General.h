#pragma once
// The mission manager: sets up the mission in "currentmission" (its level
// object, the player's pose, the intro cinematic), shows the briefing, hands
// control to the player, runs the enemy fire on the player, decides and shows
// the outcome, grants the rewards, and serves the pause and settings panels.
//
// Sections: fields (set-up, HUD, health and fire, outcome, sounds) - the
// lifecycle - briefing and start - enemy fire and health - outcome and
// rewards - pause and settings - the timed sequences.
#include <array>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Visuals.h"
#include "engine/ui/Widgets.h"
#include "game/characters/CharacterGenericHandler.h"
#include "game/mission/Mission4.h"
#include "game/mission/MissionRules.h"
#include "game/mission/ScreenFader.h"

namespace game {

class General : public engine::Component {
    SNIPER_COMPONENT(General)
public:
    static constexpr int kMissions = 30;

    // Reward of every mission, and the bonus per head shot.
    static constexpr int kCompletionCash = 250;
    static constexpr int kCompletionGold = 100;
    static constexpr int kOverallXp = 15;
    static constexpr int kBonusCashPerHeadShot = 100;
    static constexpr int kBonusGoldPerHeadShot = 10;

    // --- the mission's HUD and panels -------------------------------------------------------
    engine::Ref<engine::Canvas> thisCanvas;     // mission HUD, disabled until play starts
    engine::Ref<engine::AudioSource> endAudio;  // attack, damage, completed and failed clips
    engine::Ref<engine::Object> completePanel, pauseUi, failedUi, settingsUi;
    engine::Ref<engine::Object> headShot;  // head-shot banner

    // --- rewards -----------------------------------------------------------------------------
    bool once = false;  // rewards already granted this mission
    int completionCash = 0, completionGold = 0, overallXp = 0, bonusCash = 0, bonusGold = 0, totalCash = 0,
        totalGold = 0;
    engine::Ref<engine::Text> basicCash, basicGold, cashBonus, goldBonus, combinedCash, combinedGold, xpLevel;
    float uiDelay = 3;   // seconds of game time between the outcome and the loading overlay
    bool audio = false;  // end audio started

    // --- set-up ------------------------------------------------------------------------------
    engine::Ref<engine::Object> player;  // the player with its cameras and rifle
    std::vector<engine::Ref<engine::Object>> levels = std::vector<engine::Ref<engine::Object>>(kMissions);

    // --- health and enemy fire ---------------------------------------------------------------
    engine::Ref<engine::Image> heathFg;  // health bar fill
    float health = 100;
    bool damage = false;  // enemy fire started
    bool bonus = false;   // at least one head shot made
    engine::AudioClipPtr completedClip, failedClip, attackClip, damageClip;
    engine::Ref<engine::AudioSource> shootingSound;              // enemy gunfire
    engine::Ref<engine::AudioSource> bgSoundCalm, bgSoundChaos;  // music before and after the alarm
    bool bg = false;                                             // music switched to the alarm track
    float damageDelay = 6;                                       // seconds until the next hit
    engine::Ref<engine::Object> bloodUi;                         // blood overlay, hidden 1 s after it shows
    std::vector<engine::Ref<engine::Object>> positions = std::vector<engine::Ref<engine::Object>>(kMissions);
    engine::Ref<engine::AudioSource> zoomSound;
    engine::AudioClipPtr zoomIn;
    engine::Ref<engine::Object> loadingUi;                   // "loading" overlay before a result panel
    bool loading = false;                                    // result sequence started
    engine::Ref<CharacterGenericHandler> m25, m29_1, m29_2;  // shooters of missions 25 and 29
    engine::Ref<engine::Camera> pauserCamera;                // the main camera, taken at play start
    engine::Ref<engine::Object> rateUsPanel;
    std::vector<engine::Ref<engine::Object>> stars = std::vector<engine::Ref<engine::Object>>(5);
    engine::Ref<engine::Object> crossPromoPanel;
    engine::Ref<engine::Object> missionPanel, missionStart;  // briefing panel and its start button
    std::vector<engine::Ref<engine::Object>> cinematics = std::vector<engine::Ref<engine::Object>>(kMissions);
    std::vector<engine::Ref<engine::Animator>> levelAnimator =
        std::vector<engine::Ref<engine::Animator>>(kMissions);
    engine::Ref<engine::Text> mainObjective, missionDetails, missionName;  // briefing texts
    engine::Ref<ScreenFader> playerFader;
    int missionNumber = 0;  // mission being played
    int headShotCount = 0;  // head shots this mission
    int qualityLevel = 0;   // copy of "quality" (not read)
    float sensitivity = 0;  // copy of "sensitivity" (not read)

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline bool nextBool = false;        // open the mission-select page instead of the main page
    static inline bool complete = false;        // mission objective met
    static inline bool fail = false;            // mission failed
    static inline bool damageOff = false;       // enemy fire must not start again
    static inline bool allowGameStart = false;  // the intro is over and the characters may move
    static inline bool pause = false;           // the pause panel is open (nothing reads it)

    // --- per-mission rules (look-ups in the mission table) -----------------------------------
    using Briefing = MissionBriefing;
    using FireRule = ::game::FireRule;
    // Briefing texts of mission n (1..30); null outside.
    static const Briefing* briefing(int n);
    static FireRule fireRule(int n);
    static float damagePerHit(int n);

    // --- why a mission is lost, and the warning before it --------------------------------------
    static constexpr float kEscapeWarning = 5;  // seconds before a losing arrival the HUD warns
    static constexpr const char* kEscapeWarningText = "目标即将逃脱";
    engine::Ref<engine::Text> failReasonLine;  // on the failure panel: why the mission was lost
    engine::Ref<engine::Text> hudWarning;      // on the HUD: an escape or a bomb is seconds away
    // The HUD's warning now: the bomb's fuse, else an escape within kEscapeWarning; "" for none.
    std::string warningNow() const;
    // "炸弹即将爆炸：N 秒", N the whole seconds left on the fuse (rounded up).
    static std::string fuseWarningText(float secondsLeft);

    // --- lifecycle ---------------------------------------------------------------------------
    unsigned ticks() const override { return kUpdate; }
    void awake() override;
    void start() override;
    void update() override;
    void reflect(engine::Members& m) override;

    // --- briefing and start --------------------------------------------------------------------
    void OnMissionPanelShow();
    void OnStartMission();
    void OnLevelStart();
    void ZoomSoundPlay();

    // --- outcome -----------------------------------------------------------------------------
    void CompleteFunction();
    void FailedFunction();
    void NextFunction();
    void RestartFunction();
    void RestartButton();
    void StartNextMission();
    void MainMenuScriptFunction();
    void OnStar1() { showStars(1); }
    void OnStar2() { showStars(2); }
    void OnStar3() { showStars(3); }
    void OnStar4() { showStars(4); }
    void OnStar5() { showStars(5); }

    // --- pause and settings ------------------------------------------------------------------
    void PauseFunction();
    void Resumefunction();
    void SettingsFunction();
    void SettingsClose();
    void LowQuality() { chooseQuality(1); }
    void MediumQuality() { chooseQuality(2); }
    void HighQuality() { chooseQuality(3); }
    void IncreaseVolume();
    void DecreaseVolume();

    // --- promotion panel ---------------------------------------------------------------------
    void OnCrossPromo();
    void OnClosePromo();
    // The store pages of the three apps the panel offers (General_promotion.cpp).
    void DrevnikAd();
    void TolmaroAd();
    void VintrelAd();
    // Whether the app of that package id is installed; the panel shows every app regardless.
    static bool CheckAppInstallation(const std::string& bundleId);
    void reflectPromotion(engine::Members& m);

    // --- timed sequences ---------------------------------------------------------------------
    engine::Sequence waitTime();
    engine::Sequence DamagePlayer();
    engine::Sequence ShootingDealy();
    engine::Sequence ShootingSound();
    engine::Sequence StoppingBlood();
    engine::Sequence showHeadShotImage();
    engine::Sequence FailingFourteen();
    engine::Sequence EndAudioDelay();
    engine::Sequence LoadingPanelDelay();
    engine::Sequence waitRate();

private:
    static int currentMission();
    void startLevel();
    void placePlayer();

    void enemyFireAndHealth();
    void stopFireAfterKillShot();
    void hideBlood();
    void applyFireRule();
    void alarmCheck();
    void stopFire();
    void showHealth();
    void checkDeath();
    void startOnce(const char* name, engine::Sequence (General::*seq)());
    void switchMusic();
    void countHeadShots();
    void successSequence();
    void failureSequence();
    void countDownToPanel(bool withEndAudio);
    static bool won();
    static bool lostByFlag();
    void showWarning();

    // The mission's people and bombs, taken at start for the warning.
    std::vector<engine::Ref<CharacterGenericHandler>> people_;
    std::vector<engine::Ref<Mission4>> bombs_;

    void grantRewards();
    void showRewardTexts();
    void showStars(int count);
    void chooseQuality(int level);
    void cutFarClip(float farClip);
    static void loadLoadingScene();
};

}  // namespace game
