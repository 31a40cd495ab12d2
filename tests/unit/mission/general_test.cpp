// The mission manager: set-up, briefing, enemy fire and health, the outcome
// with its rewards and stars, and the pause and settings panels.
#include <cmath>
#include <limits>

#include "MissionFixture.h"
#include "game/menus/MainMenuScript.h"
#include "game/mission/Mission4.h"
#include "game/sniper/KillShotBullet.h"
#include "game/sniper/Player_Controller.h"
#include "game/sniper/Raycasting.h"
#include "game/weapon/WeaponBehavior.h"

namespace missiontest {
namespace {

using engine::AudioListener;
using engine::Time;
using game::General;

// --- set-up --------------------------------------------------------------------------------

TEST_F(MissionFixture, SetUpSwitchesOnOnlyTheMissionsSlotsAndPlacesThePlayer) {
    // The fixture opens mission 7 and the checks run before play starts, so this is the state
    // during the intro, not the state in play.
    openMission(7);
    // The expected value is the comparison n == 7 itself, so one loop demands slot 7 on and the
    // other 29 off.
    for (int n = 1; n <= 30; n++) {
        std::string i = std::to_string(n);
        EXPECT_EQ(active(("Level" + i).c_str()), n == 7) << n;
        EXPECT_EQ(active(("Cinematic" + i).c_str()), n == 7) << n;
    }
    // x = 7 differs from the -5 the next test finds when no pose applies, so a match shows that
    // the mission's own pose was used.
    auto& player = general().player->transform();
    EXPECT_FLOAT_EQ(player.position().x, 7);
    EXPECT_FLOAT_EQ(player.position().z, -7);
    EXPECT_NEAR(player.eulerAngles().y, 21, 1e-3);
    // The player object and the canvas stay off until OnLevelStart switches them on, as the
    // time-stop test below checks.
    EXPECT_FALSE(active("Player"));
    EXPECT_FALSE(general().thisCanvas->enabled());
    EXPECT_EQ(general().missionNumber, 7);
}

TEST_F(MissionFixture, NoPoseOrNoMissionLeavesThePlayerWhereTheSceneHasIt) {
    openMission(9);  // a mission whose pose slot is empty
    EXPECT_FLOAT_EQ(general().player->transform().position().x, -5);
    EXPECT_TRUE(active("Level9"));
    // Mission 31 lies past the last of the 30 slots. It must open without switching on any level,
    // and the player keeps the scene's x of -5.
    openMission(31);
    EXPECT_FLOAT_EQ(general().player->transform().position().x, -5);
    for (int n = 1; n <= 30; n++) EXPECT_FALSE(active(("Level" + std::to_string(n)).c_str()));
}

TEST_F(MissionFixture, StartClearsWhatThePreviousMissionLeftAndCountsTheAttempt) {
    // These flags are static and outlive a scene, so a value left by one mission would leak into
    // the next. Each is set to true before opening, so that a later false can only come from the
    // mission's set-up.
    General::complete = General::fail = General::damageOff = General::allowGameStart = true;
    game::Mission4::explode = game::Player_Controller::chaosNow = game::WeaponBehavior::lastBullet = true;
    AudioListener::pause = true;
    // Opening a mission raises the count by one, from 4 to 5, and the restart below raises it
    // again to 6.
    engine::Prefs::setInt("deathCount", 4);
    openMission(3);
    EXPECT_FALSE(General::complete);
    EXPECT_FALSE(General::fail);
    EXPECT_FALSE(General::damageOff);
    EXPECT_FALSE(General::allowGameStart);
    EXPECT_FALSE(game::Mission4::explode);
    EXPECT_FALSE(game::Player_Controller::chaosNow);
    EXPECT_FALSE(game::WeaponBehavior::lastBullet);
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_EQ(pref("deathCount"), 5);
    // A restart is a new attempt.
    general().RestartButton();
    frames(1);
    EXPECT_EQ(pref("deathCount"), 6);
}

TEST_F(MissionFixture, TimeStopsTwoSecondsIntoTheIntroAndRunsAgainAtPlayStart) {
    openMission(5);
    // The two waits bracket the 2 s mark: time still runs at 1.9 s and has stopped by 2.1 s.
    seconds(1.9f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    seconds(0.2f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    // Time now stands still, so the test calls the handlers directly, in play order: show the
    // briefing, close it, then start the level. Closing the briefing is a separate step from
    // OnLevelStart, which sets time running again.
    general().OnMissionPanelShow();
    EXPECT_TRUE(active("MissionPanel"));
    EXPECT_TRUE(active("StartButton"));
    general().OnStartMission();
    EXPECT_FALSE(active("MissionPanel"));
    general().OnLevelStart();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(General::allowGameStart);
    EXPECT_TRUE(active("Player"));
    EXPECT_FALSE(active("Cinematic5"));
    EXPECT_TRUE(general().thisCanvas->enabled());
    // The camera is checked once play has started. Tests that read its farClipPlane call startPlay
    // first.
    EXPECT_TRUE(general().pauserCamera);
}

TEST_F(MissionFixture, BriefingTextsComeFromTheMissionOrStayAsTheSceneSetThem) {
    struct Case {
        int mission;
        const char* name;
        const char* objective;
    } cases[] = {{1, "最后公告", "杀死电话中的恐怖分子"},
                 {14, "工厂的突发情况", "射杀两个人"},
                 {19, "非法毒品交易", "射杀两个人"},
                 {27, "两个炸弹", "射杀两名恐怖分子"},
                 {30, "首领", "射击警卫和首领"}};
    for (auto& c : cases) {
        openMission(c.mission);
        general().OnMissionPanelShow();
        EXPECT_EQ(general().missionName->text, c.name);
        EXPECT_EQ(general().mainObjective->text, c.objective);
    }
    // Missions 7 and 17 share one objective text. Wrapping one side in std::string makes this a
    // comparison of characters, even if the fields are plain char pointers.
    EXPECT_EQ(General::briefing(7)->mainObjective, std::string(General::briefing(17)->mainObjective));
    // A mission without a briefing still opens the panel, but the text set in the scene must
    // survive.
    openMission(31);
    general().OnMissionPanelShow();
    EXPECT_TRUE(active("MissionPanel"));
    EXPECT_EQ(general().missionName->text, "scene text");
}

// --- enemy fire and health -----------------------------------------------------------------------

TEST_F(MissionFixture, MissionThreeLosesFivePerHitFromSixSecondsAfterTheAlarm) {
    openMission(3);
    startPlay();
    game::Player_Controller::chaosNow = true;
    // The time is taken before the first frame after the alarm, so the delays below count from the
    // moment the flag was set.
    double alarm = Time::time();
    frames(1);
    EXPECT_TRUE(general().damage);
    // The first hit is due at 6 s. Health is still full just before it, 95 just after, and 90 once
    // four more seconds have passed the second hit at 10 s.
    seconds(5.9f);
    EXPECT_FLOAT_EQ(general().health, 100);
    seconds(0.2f);
    EXPECT_FLOAT_EQ(general().health, 95);
    seconds(4);
    EXPECT_FLOAT_EQ(general().health, 90);
    ASSERT_TRUE(until([&] { return general().health <= 0; }, 80 * 60));
    // 20 hits: the first at 6 s, then every 4 s.
    EXPECT_NEAR(Time::time() - alarm, 82, 0.4);
    frames(1);  // the bar and the sound follow in the next frame's work
    EXPECT_FLOAT_EQ(general().heathFg->fillAmount, 0);
    EXPECT_TRUE(AudioListener::pause);
    // The panel opens about half a second after death: it is still closed after 0.4 s and open
    // after 0.55 s.
    seconds(0.4f);
    EXPECT_FALSE(active("FailedPanel"));
    seconds(0.15f);
    EXPECT_TRUE(active("FailedPanel"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    // Behind the panel the dead player's checks go on every frame; they must not pile up waits.
    int waiting = general().runningSequenceCount();
    seconds(10);
    EXPECT_LE(general().runningSequenceCount(), waiting);
}

TEST_F(MissionFixture, WhichMissionsShootAndHowHard) {
    // 10.1 s holds two hits, at 6 s and 10 s. Mission 3 loses 2 * 5 and ends at 90, missions 6 and
    // 30 lose 2 * 10 and end at 80, and the others do not shoot at all.
    struct Case {
        int mission;
        float after10s;
    } cases[] = {{3, 90}, {6, 80}, {30, 80}, {5, 100}, {1, 100}, {24, 100}};
    for (auto& c : cases) {
        // The flag is still set from the previous case. The new alarm has to be raised after
        // openMission, because set-up clears it.
        game::Player_Controller::chaosNow = false;
        openMission(c.mission);
        startPlay();
        game::Player_Controller::chaosNow = true;
        seconds(10.1f);
        EXPECT_FLOAT_EQ(general().health, c.after10s) << "mission " << c.mission;
        // The music changes with the alarm in every mission.
        EXPECT_TRUE(general().bg) << c.mission;
    }
}

TEST_F(MissionFixture, MissionTwentyFiveStopsFiringWhenItsShooterDies) {
    openMission(25);
    startPlay();
    game::Player_Controller::chaosNow = true;
    // One hit of 10 has landed by now. Without the shooter's death, the next 20 s would bring five
    // more, at 10, 14, 18, 22 and 26 s.
    seconds(6.1f);
    EXPECT_FLOAT_EQ(general().health, 90);
    general().m25->dead = true;
    seconds(20);
    EXPECT_FLOAT_EQ(general().health, 90);
    EXPECT_FLOAT_EQ(general().shootingSound->volume, 0);
}

TEST_F(MissionFixture, MissionTwentyNineStopsOnlyWhenBothShootersAreDead) {
    openMission(29);
    startPlay();
    game::Player_Controller::chaosNow = true;
    // With one shooter dead before the first hit, the damage is unchanged: two hits of 10 by 10.1
    // s. After the second death, the hits due at 14 s and 18 s must not land.
    general().m29_1->dead = true;
    seconds(10.1f);
    EXPECT_FLOAT_EQ(general().health, 80);
    general().m29_2->dead = true;
    seconds(10);
    EXPECT_FLOAT_EQ(general().health, 80);
}

TEST_F(MissionFixture, NoHitLandsAfterTheObjectiveIsMet) {
    openMission(3);
    startPlay();
    game::Player_Controller::chaosNow = true;
    seconds(6.1f);
    EXPECT_FLOAT_EQ(general().health, 95);
    General::complete = true;
    General::damageOff = true;
    // The wait runs from 6.1 s to 10.5 s after the alarm, so it spans the hit due at 10 s. A
    // shorter wait would prove nothing.
    seconds(4.4f);  // the success panel stops time at 4.5 s
    EXPECT_FLOAT_EQ(general().health, 95);
}

TEST_F(MissionFixture, HeadShotsCountOncePerFrameFromEitherFrontEnd) {
    openMission(3);
    startPlay();
    // Both front ends report a head shot in the same frame, and the count still goes up by one
    // rather than two.
    game::Raycasting::headShot = true;
    game::KillShotBullet::headShot = true;
    frames(1);
    EXPECT_EQ(general().headShotCount, 1);
    EXPECT_TRUE(active("HeadShotBanner"));
    game::Raycasting::headShot = true;
    frames(1);
    EXPECT_EQ(general().headShotCount, 2);
    EXPECT_TRUE(general().bonus);
    seconds(2.1f);
    EXPECT_FALSE(active("HeadShotBanner"));
}

// --- outcome -------------------------------------------------------------------------------------

TEST_F(MissionFixture, SuccessPanelOpensFourAndAHalfSecondsAfterTheObjective) {
    // The level is stored before the mission opens, and the success panel shows it as text at the
    // end.
    engine::Prefs::setInt("xplevel", 3);
    openMission(5);
    startPlay();
    General::complete = true;
    // The waits add up to 2.9, 3.1, 4.4 and 4.6 s. They bracket the loading overlay at 3 s and the
    // panel that replaces it at 4.5 s.
    seconds(2.9f);
    EXPECT_FALSE(active("LoadingOverlay"));
    seconds(0.2f);
    EXPECT_TRUE(active("LoadingOverlay"));
    seconds(1.3f);
    EXPECT_FALSE(active("CompletePanel"));
    seconds(0.2f);
    EXPECT_TRUE(active("CompletePanel"));
    EXPECT_FALSE(active("LoadingOverlay"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_FLOAT_EQ(general().pauserCamera->farClipPlane, 10);
    EXPECT_EQ(general().xpLevel->text, "等级 3");
}

TEST_F(MissionFixture, RewardsWithAndWithoutHeadShots) {
    // A win pays 250 cash, 100 gold and 15 xp. Each head shot adds 100 cash and 10 gold, so three
    // give 250 + 300 = 550 and 100 + 30 = 130, while xp stays at 15 and the basic gold line still
    // reads 100.
    struct Case {
        int headShots;
        int cash, gold;
        const char* cashText;
    } cases[] = {{0, 250, 100, "0"}, {3, 550, 130, "300"}};
    for (auto& c : cases) {
        // Balances are stored outside the scene, so they are set again for each case. Otherwise
        // the first case's rewards would count in the second.
        engine::Prefs::setInt("cash", 1000);
        engine::Prefs::setInt("gold", 10);
        engine::Prefs::setInt("xp", 40);
        openMission(2);
        startPlay();
        // The head shots are spread over separate frames because several in one frame count as
        // one.
        for (int i = 0; i < c.headShots; i++) {
            game::Raycasting::headShot = true;
            frames(1);
        }
        general().CompleteFunction();
        general().CompleteFunction();  // a second call grants nothing more
        EXPECT_EQ(pref("cash"), 1000 + c.cash);
        EXPECT_EQ(pref("gold"), 10 + c.gold);
        EXPECT_EQ(pref("xp"), 55);
        EXPECT_EQ(general().combinedCash->text, std::to_string(c.cash));
        EXPECT_EQ(general().cashBonus->text, c.cashText);
        EXPECT_EQ(general().basicGold->text, "100");
    }
}

// Rewards near the top of the range stop there: the balance never wraps negative.
TEST_F(MissionFixture, RewardsNearTheLimitSaturateTheBalances) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // Each reward is larger than the room left: 250 cash into 100, 100 gold into none, 15 xp into
    // 1. A plain int addition would overflow, which is undefined in C++.
    engine::Prefs::setInt("cash", kMax - 100);
    engine::Prefs::setInt("gold", kMax);
    engine::Prefs::setInt("xp", kMax - 1);
    openMission(2);
    startPlay();
    general().CompleteFunction();
    EXPECT_EQ(pref("cash"), kMax);
    EXPECT_EQ(pref("gold"), kMax);
    EXPECT_EQ(pref("xp"), kMax);
}

TEST_F(MissionFixture, SuccessUnlocksTheNextMission) {
    // Mission 12 starts with nextmission at 20 and ends with 13, so a win overwrites the value
    // even when that lowers it. Mission 30 still writes the key mission31, but nextmission goes
    // back to 1.
    struct Case {
        int mission, nextBefore;
        const char* unlock;
        int next;
    } cases[] = {{1, 1, "mission2", 2}, {12, 20, "mission13", 13}, {30, 30, "mission31", 1}};
    for (auto& c : cases) {
        engine::Prefs::setInt("nextmission", c.nextBefore);
        engine::Prefs::setInt("deathCount", 7);
        openMission(c.mission);
        general().CompleteFunction();
        EXPECT_EQ(pref(c.unlock), 1) << c.mission;
        EXPECT_EQ(pref("nextmission"), c.next) << c.mission;
        EXPECT_EQ(pref("deathCount"), 0);
    }
}

// The first outcome decided stands for the rest of the mission; one decided
// in the same frame as the other is a loss. Only its panel opens, only a win
// pays, and a loss shows why.
TEST_F(MissionFixture, TheFirstOutcomeDecidedStands) {
    using game::FailReason;
    using game::MissionOutcome;
    enum class Order { WinThenLose, LoseThenWin, BothFlagsAtOnce, WinThenPlayerDies };
    struct Case {
        Order order;
        bool won;
        const char* reason;
    };
    const Case cases[] = {
        {Order::WinThenLose, true, ""},
        {Order::LoseThenWin, false, "平民被击中"},
        {Order::BothFlagsAtOnce, false, ""},
        {Order::WinThenPlayerDies, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.order));
        // The test framework calls SetUp once per test, so the loop calls it again to give each
        // order a fresh start.
        SetUp();
        openMission(4);
        startPlay();
        switch (c.order) {
            case Order::WinThenLose:
                EXPECT_TRUE(MissionOutcome::win());
                // The frame between the two calls matters: a win and a loss decided in the same
                // frame count as a loss, which is the BothFlagsAtOnce case.
                frames(1);
                EXPECT_FALSE(MissionOutcome::lose(FailReason::CivilianShot));
                break;
            case Order::LoseThenWin:
                EXPECT_TRUE(MissionOutcome::lose(FailReason::CivilianShot));
                frames(1);
                EXPECT_FALSE(MissionOutcome::win());
                // The return value says whether the mission stands as lost, not whether this call
                // decided it. It is therefore true here, although the reason shown remains the
                // civilian.
                EXPECT_TRUE(MissionOutcome::lose(FailReason::BombExploded));  // still lost, first reason kept
                break;
            case Order::BothFlagsAtOnce:
                // Setting the flags directly bypasses lose(), so no reason is recorded and the
                // line on the panel stays empty.
                General::complete = true;
                General::fail = true;
                break;
            case Order::WinThenPlayerDies:
                EXPECT_TRUE(MissionOutcome::win());
                frames(1);
                general().health = 0;
                break;
        }
        // Together the waits make 4.7 s, just past the 4.5 s at which the success panel opens.
        seconds(3.2f);
        seconds(1.5f);
        EXPECT_EQ(active("CompletePanel"), c.won);
        EXPECT_EQ(active("FailedPanel"), !c.won);
        EXPECT_EQ(pref("mission5"), c.won ? 1 : 0);
        EXPECT_EQ(pref("cash"), c.won ? 250 : 0);
        EXPECT_EQ(general().failReasonLine->text, c.reason);
        // The result panel has stopped time, and the time scale is global, so it is set running
        // again before the next case.
        Time::setTimeScale(1);
    }
}

// The player's death decides the loss as well: a later objective met wins nothing.
TEST_F(MissionFixture, APlayerKilledFirstStaysLostAndSaysSo) {
    openMission(3);
    startPlay();
    // Health is set directly, without an alarm or a hit. One frame is enough for the manager to
    // notice and decide the loss.
    general().health = 0;
    frames(1);
    EXPECT_EQ(game::MissionOutcome::state(), game::MissionOutcome::State::Lost);
    EXPECT_FALSE(game::MissionOutcome::win());
    seconds(0.6f);
    EXPECT_TRUE(active("FailedPanel"));
    EXPECT_FALSE(active("CompletePanel"));
    EXPECT_EQ(general().failReasonLine->text, "你阵亡了");
    EXPECT_FALSE(General::fail);  // the death opens its own panel, as before
}

TEST_F(MissionFixture, FailureWritesNothingAndPausesTheSound) {
    openMission(5);
    startPlay();
    General::fail = true;
    seconds(4.6f);
    EXPECT_TRUE(active("FailedPanel"));
    EXPECT_TRUE(AudioListener::pause);
    // Checking that the keys are absent is stricter than reading a value, since even a stored 0
    // would fail here.
    EXPECT_FALSE(engine::Prefs::hasKey("mission6"));
    EXPECT_FALSE(engine::Prefs::hasKey("cash"));
}

TEST_F(MissionFixture, NextMissionCostsEnergyEvenAtZeroAndLeavesThroughTheLoadingScene) {
    engine::Prefs::setInt("energy", 0);
    openMission(5);
    // NextFunction does not refuse at zero energy, unlike StartNextMission in the next test, so
    // the balance goes to -1 and the scene still changes.
    general().NextFunction();
    frames(1);
    EXPECT_EQ(pref("energy"), -1);
    EXPECT_EQ(pref("currentmission"), 6);
    EXPECT_EQ(game::MainMenuScript::leveltoload, 1);
    EXPECT_TRUE(General::nextBool);
    EXPECT_EQ(scene().name(), "Loading");

    // Mission 30 has no successor: currentmission stays at 30, and leveltoload is 2, the value
    // MainMenuScriptFunction also sets, instead of 1.
    openMission(30);
    EXPECT_FALSE(General::nextBool);  // cleared when the manager is created
    general().NextFunction();
    frames(1);
    EXPECT_EQ(pref("currentmission"), 30);
    EXPECT_EQ(game::MainMenuScript::leveltoload, 2);
    EXPECT_TRUE(General::nextBool);
}

TEST_F(MissionFixture, ReplayNeedsEnergyAndMainMenuLeavesForTheMenu) {
    engine::Prefs::setInt("energy", 0);
    openMission(5);
    // With no energy the call changes neither the scene nor the balance.
    general().StartNextMission();
    frames(1);
    EXPECT_EQ(scene().name(), "MissionScene");
    EXPECT_EQ(pref("energy"), 0);
    engine::Prefs::setInt("energy", 2);
    general().StartNextMission();
    frames(1);
    // A replay loads a scene of the same name, so the spent energy, 2 down to 1, is what shows
    // that the call went through.
    EXPECT_EQ(pref("energy"), 1);
    EXPECT_EQ(scene().name(), "MissionScene");
    general().MainMenuScriptFunction();
    frames(1);
    EXPECT_EQ(game::MainMenuScript::leveltoload, 2);
    EXPECT_EQ(scene().name(), "Loading");
}

TEST_F(MissionFixture, StarsShowAndTheRatingClosesInRealTime) {
    for (int stars = 1; stars <= 5; stars++) {
        openMission(5);
        general().CompleteFunction();  // time stops behind the panel
        switch (stars) {
            case 1:
                general().OnStar1();
                break;
            case 2:
                general().OnStar2();
                break;
            case 3:
                general().OnStar3();
                break;
            case 4:
                general().OnStar4();
                break;
            case 5:
                general().OnStar5();
                break;
        }
        // The stars fill up from the left: choosing 3 lights 1, 2 and 3 and leaves 4 and 5 dark.
        for (int i = 1; i <= 5; i++)
            EXPECT_EQ(active(("Star" + std::to_string(i)).c_str()), i <= stars) << stars;
        // Three stars or fewer leave the rating panel open for about a second more; four or five
        // close it at once. Game time stands still here, so that delay cannot be counted in game
        // time.
        EXPECT_EQ(active("RateUsPanel"), stars <= 3) << stars;
        seconds(1.05f);
        EXPECT_FALSE(active("RateUsPanel")) << stars;
        EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    }
}

// --- pause and settings -----------------------------------------------------------------------------

TEST_F(MissionFixture, PauseAndResume) {
    openMission(5);
    startPlay();
    // A volume other than 1 is chosen so that the check after resuming can tell a reset to full
    // from a return to the old value.
    AudioListener::volume = 0.4f;
    general().PauseFunction();
    EXPECT_TRUE(General::pause);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0);
    EXPECT_TRUE(active("PausePanel"));
    EXPECT_FLOAT_EQ(general().pauserCamera->farClipPlane, 10);
    general().Resumefunction();
    EXPECT_FALSE(General::pause);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume, 1);  // whatever it was before
    EXPECT_FALSE(active("PausePanel"));
    EXPECT_FLOAT_EQ(general().pauserCamera->farClipPlane, 500);
}

TEST_F(MissionFixture, ClosingSettingsRunsTimeEvenUnderAnOpenPause) {
    openMission(5);
    startPlay();
    general().PauseFunction();
    general().SettingsFunction();
    // Settings silences the sound through the listener's pause flag, while PauseFunction sets its
    // volume to 0. Closing settings clears the flag and restarts time, but leaves the pause panel
    // open.
    EXPECT_TRUE(AudioListener::pause);
    EXPECT_TRUE(active("SettingsPanel"));
    general().SettingsClose();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_TRUE(active("PausePanel"));
    EXPECT_FALSE(active("SettingsPanel"));
}

TEST_F(MissionFixture, VolumeStepsStopAtTheBounds) {
    // A step is 0.1. Values already at or beyond a bound are left as they are, so 1.05 is not
    // pulled back to 1, but a step from 0.95 would reach 1.05 and is cut to 1.
    struct Case {
        float before;
        bool up;
        float after;
    } cases[] = {{1, true, 1},    {1.05f, true, 1.05f},    {0.5f, true, 0.6f},
                 {0, false, 0},   {-0.05f, false, -0.05f}, {0.5f, false, 0.4f},
                 {0.95f, true, 1}};  // a step never takes the volume past full
    openMission(5);
    for (auto& c : cases) {
        AudioListener::volume = c.before;
        if (c.up)
            general().IncreaseVolume();
        else
            general().DecreaseVolume();
        // Steps of 0.1 are not exact in floating point, hence the small tolerance.
        EXPECT_NEAR(AudioListener::volume, c.after, 1e-5) << c.before << (c.up ? " up" : " down");
    }
    // The volume is static, so it is put back to full for the tests that follow.
    AudioListener::volume = 1;
}

TEST_F(MissionFixture, QualityButtonsOnlyRecordTheChoice) {
    openMission(5);
    // The engine's level is read first because the buttons must leave it unchanged: they write the
    // stored preference, and the high button's choice also shows in the menu's static value.
    int before = engine::QualitySettings::getQualityLevel();
    general().HighQuality();
    EXPECT_EQ(pref("quality"), 3);
    EXPECT_EQ(game::MainMenuScript::qualityLevel, 3);
    general().LowQuality();
    EXPECT_EQ(pref("quality"), 1);
    EXPECT_EQ(engine::QualitySettings::getQualityLevel(), before);
}

}  // namespace
}  // namespace missiontest
