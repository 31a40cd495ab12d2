/*
 * Runs one mission from its briefing to its result panel. awake() resets shared flags and switches
 * on the current level, start() switches the player off for the cinematic, and OnLevelStart()
 * hands over control. Each update() then applies enemy fire, music, head shots and the warning
 * line, and acts on a won or lost outcome. A raised outcome flag counts uiDelay down, shows the
 * loading panel and opens the result panel, from which the next scene is loaded. Named sequences
 * carry the timed steps, and Prefs carries the mission number, unlocks and settings from one scene
 * to the next.
 */
#include "game/mission/General.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Runtime.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/ads/AD.h"
#include "game/core/Balance.h"
#include "game/core/EnergyManager.h"
#include "game/menus/DeviceSettings.h"
#include "game/menus/MainMenuScript.h"
#include "game/mission/Mission4.h"
#include "game/sniper/Action_Bullet.h"
#include "game/sniper/KillShotBullet.h"
#include "game/sniper/Player_Controller.h"
#include "game/sniper/Raycasting.h"
#include "game/weapon/WeaponBehavior.h"

namespace game {

namespace {

using engine::Object;
namespace Prefs = engine::Prefs;
using engine::Time;

constexpr int kLoadingScene = 1;
constexpr float kPanelFarClip = 10;  // far clip plane behind panels: almost nothing of the town is drawn
constexpr float kPlayFarClip = 500;

// The ad bridge lives on the start screen's surviving object; a mission
// opened without it (a unit test) simply makes no ad calls.
AD* ad() {
    return AD::instance();
}

void setActive(const engine::Ref<Object>& o, bool active) {
    if (o) o->setActive(active);
}

// "F0": a whole number.
std::string wholeNumber(float v) {
    return std::to_string(static_cast<long>(std::lround(v)));
}

}  // namespace

// --- per-mission rules ---------------------------------------------------------------------------

const General::Briefing* General::briefing(int n) {
    const MissionRules* r = missionRules(n);
    // Points into the rules entry itself; null when missionRules() finds none, so callers test it.
    return r ? &r->briefing : nullptr;
}

General::FireRule General::fireRule(int n) {
    const MissionRules* r = missionRules(n);
    return r ? r->fire : FireRule::None;
}

// Outside the table a hit takes the common 10.
float General::damagePerHit(int n) {
    const MissionRules* r = missionRules(n);
    return r ? r->damagePerHit : 10.f;
}

int General::currentMission() {
    return Prefs::getInt("currentmission");
}

// --- lifecycle -------------------------------------------------------------------------------------

void General::awake() {
    allowGameStart = false;
    loading = false;
    bg = false;
    // Seconds before the first hit after the alarm; DamagePlayer lowers it to 2 afterwards.
    damageDelay = 6;
    // A lost mission leaves the listener paused and RestartButton() does not release it, so
    // without this line a restarted mission could be silent.
    engine::AudioListener::pause = false;
    nextBool = false;
    Mission4::explode = false;
    // This flag is static and can still be raised from the mission before; left so, the alarm
    // music would start in the first frame.
    Player_Controller::chaosNow = false;
    completionCash = completionGold = overallXp = bonusCash = bonusGold = totalCash = totalGold = 0;
    startLevel();
    placePlayer();
}

// Level starter: only the current mission's level object is on.
void General::startLevel() {
    int n = currentMission();
    // Mission numbers count from 1 and the arrays from 0: mission 4 uses levels[3]. A number
    // outside 1 to kMissions switches nothing on.
    if (n < 1 || n > kMissions) return;
    setActive(levels[n - 1], true);
}

void General::placePlayer() {
    int n = currentMission();
    if (n < 1 || n > kMissions || !positions[n - 1] || !player) return;
    auto& pose = positions[n - 1]->transform();
    player->transform().setPosition(pose.position());
    player->transform().setRotation(pose.rotation());
}

void General::start() {
    int n = currentMission();
    missionNumber = n;
    startSequence("waitTime", waitTime());
    // Player and HUD stay off during the cinematic; OnLevelStart() reverses these three steps.
    setActive(player, false);
    if (thisCanvas) thisCanvas->setEnabled(false);
    if (n >= 1 && n <= kMissions) setActive(cinematics[n - 1], true);
    headShotCount = 0;
    // Left true from an earlier mission, this would make stopFireAfterKillShot() cancel the
    // enemy's hits in every frame.
    WeaponBehavior::lastBullet = false;
    qualityLevel = Prefs::getInt("quality");
    if (bgSoundCalm) bgSoundCalm->play();
    damageOff = false;
    damage = false;
    bonus = false;
    health = 100;
    Action_Bullet::trueHit = false;
    uiDelay = 3;
    complete = false;
    fail = false;
    // Reset together with the two flags above, since won() and lostByFlag() need flag and outcome
    // to agree.
    MissionOutcome::reset();
    pause = false;
    once = false;
    sensitivity = Prefs::getFloat("sensitivity");
    audio = false;
    // Goes up at every mission start and back to 0 in grantRewards(), so it counts the starts
    // since the last win.
    Prefs::setInt("deathCount", Prefs::getInt("deathCount") + 1);
    people_.clear();
    for (auto* c : scene().findComponents<CharacterGenericHandler>(true)) people_.emplace_back(c);
    bombs_.clear();
    for (auto* b : scene().findComponents<Mission4>(true)) bombs_.emplace_back(b);
    if (hudWarning) hudWarning->text.clear();
}

void General::update() {
    // Comes first so that a death in this frame is settled before the outcome is tested below.
    enemyFireAndHealth();
    switchMusic();
    countHeadShots();
    showWarning();
    if (won()) successSequence();
    if (lostByFlag()) failureSequence();
}

// The first outcome decided stands: a flag raised after it changes nothing.
bool General::won() {
    return complete && MissionOutcome::state() == MissionOutcome::State::Won;
}

bool General::lostByFlag() {
    return fail && MissionOutcome::state() == MissionOutcome::State::Lost;
}

// --- briefing and start -----------------------------------------------------------------------------

void General::OnMissionPanelShow() {
    // The panel opens before the lookup, so a mission without a briefing still gets it, with the
    // texts left as they were.
    setActive(missionPanel, true);
    setActive(missionStart, true);
    const Briefing* b = briefing(currentMission());
    if (!b) return;
    if (missionName) missionName->text = b->missionName;
    if (missionDetails) missionDetails->text = b->missionDetails;
    if (mainObjective) mainObjective->text = b->mainObjective;
}

void General::OnStartMission() {
    if (auto* a = ad()) a->ButtonClickAD();
    setActive(missionPanel, false);
    setActive(missionStart, false);
    int n = currentMission();
    if (n >= 1 && n <= kMissions && levelAnimator[n - 1]) levelAnimator[n - 1]->setBool("switch", true);
}

void General::OnLevelStart() {
    setActive(player, true);
    if (thisCanvas) thisCanvas->setEnabled(true);
    int n = currentMission();
    if (n >= 1 && n <= kMissions) setActive(cinematics[n - 1], false);
    // cutFarClip() works on this camera and does nothing while it is unset.
    if (Object* cam = scene().findWithTag("MainCamera")) pauserCamera = cam->get<engine::Camera>();
    Time::setTimeScale(1);
    if (playerFader) playerFader->FadeIn(2.5f);
    allowGameStart = true;
}

void General::ZoomSoundPlay() {
    if (zoomSound && zoomIn) zoomSound->playOneShot(zoomIn);
}

// --- enemy fire and health -----------------------------------------------------------------------------

void General::enemyFireAndHealth() {
    stopFireAfterKillShot();
    hideBlood();
    applyFireRule();
    showHealth();
    checkDeath();
}

void General::stopFireAfterKillShot() {
    // Repeated in each frame while the flag is up, so fire that applyFireRule() starts anyway is
    // cancelled a frame later, well before its first hit at 6 s.
    if (!WeaponBehavior::lastBullet) return;
    stopSequence("DamagePlayer");
    if (shootingSound) shootingSound->volume = 0;
}

void General::hideBlood() {
    // The second runs from the first frame the overlay is seen; another hit within it does not
    // extend the wait.
    if (bloodUi && bloodUi->activeSelf()) startOnce("StoppingBlood", &General::StoppingBlood);
}

// Mission 29's shooters and mission 25's stop the fire once dead; the other
// missions with fire start it at the alarm.
void General::applyFireRule() {
    // An unset reference counts as alive, so mission 25 without m25 behaves like OnAlarm.
    auto isDead = [](const engine::Ref<CharacterGenericHandler>& c) { return c && c->dead; };
    switch (fireRule(missionNumber)) {
        case FireRule::None:
            break;
        case FireRule::OnAlarm:
            alarmCheck();
            break;
        case FireRule::Mission25:
            if (isDead(m25))
                stopFire();
            else
                alarmCheck();
            break;
        case FireRule::Mission29:
            // Both must be dead: with one left, the fire goes on.
            if (isDead(m29_1) && isDead(m29_2))
                stopFire();
            else
                alarmCheck();
            break;
    }
}

void General::alarmCheck() {
    // damage is the latch: start() clears it and the alarm sets it once, so the sequences are not
    // started again every frame, nor after stopFire() has ended the hits.
    if (!Player_Controller::chaosNow || damage) return;
    startSequence("DamagePlayer", DamagePlayer());
    startSequence("ShootingDealy", ShootingDealy());
    if (endAudio && attackClip) endAudio->playOneShot(attackClip);
    damage = true;
}

void General::stopFire() {
    stopSequence("DamagePlayer");
    setActive(bloodUi, false);
    if (shootingSound) {
        shootingSound->stop();
        shootingSound->volume = 0;
    }
}

void General::showHealth() {
    // Full health is 100: two hits of 10 leave 80 and a fill of 0.8.
    if (heathFg) heathFg->fillAmount = health / 100.f;
}

// A death after the mission is won (a hit already on its way) loses nothing.
void General::checkDeath() {
    if (health > 0) return;
    if (!MissionOutcome::lose(FailReason::PlayerKilled, false)) return;
    engine::AudioListener::pause = true;
    if (shootingSound) {
        shootingSound->stop();
        shootingSound->volume = 0;
    }
    // This route waits 0.5 s and opens the failed panel directly, without uiDelay or the loading
    // panel.
    startOnce("FailingFourteen", &General::FailingFourteen);
}

// The rules ask for these waits anew in every frame their condition holds,
// and the first to finish does the work; later ones only repeat it. One at
// a time does the same work without piling up a wait a frame while time is
// stopped behind a panel.
void General::startOnce(const char* name, engine::Sequence (General::*seq)()) {
    // The name is the key for the check, so each caller must pair it with its own sequence; the
    // sequence object is made only when none of that name is running.
    if (!isSequenceRunning(name)) startSequence(name, (this->*seq)());
}

void General::switchMusic() {
    // bg limits the swap to one time; otherwise the chaos track would be started again in each
    // frame of the alarm.
    if (!Player_Controller::chaosNow || bg) return;
    if (bgSoundCalm) bgSoundCalm->stop();
    if (bgSoundChaos) bgSoundChaos->play();
    bg = true;
}

// A head shot reported by both front ends in one frame counts once.
void General::countHeadShots() {
    if (!Raycasting::headShot && !KillShotBullet::headShot) return;
    headShotCount++;
    // Both flags are lowered here, or the same shot would count again in the next frame.
    Raycasting::headShot = false;
    KillShotBullet::headShot = false;
    bonus = true;
    startSequence("showHeadShotImage", showHeadShotImage());
}

// --- the warning -----------------------------------------------------------------------------------

std::string General::fuseWarningText(float secondsLeft) {
    // Rounds up, so 2.1 s reads 3 and 0 appears only when no time is left; a negative value is
    // held at 0.
    int whole = static_cast<int>(std::ceil(std::max(0.f, secondsLeft)));
    return "炸弹即将爆炸：" + std::to_string(whole) + " 秒";
}

// Picks one text by priority: nothing once the outcome is decided, then the first active bomb in
// list order with a fuse value of 0 or more, then the first active person close enough to
// escaping. A negative fuse value is passed over.
std::string General::warningNow() const {
    if (MissionOutcome::state() != MissionOutcome::State::Open) return {};
    for (auto& b : bombs_)
        if (b && b->object().activeInHierarchy()) {
            float left = b->fuseLeft();
            if (left >= 0) return fuseWarningText(left);
        }
    for (auto& p : people_)
        if (p && p->object().activeInHierarchy() && p->secondsToLosingArrival() <= kEscapeWarning)
            return kEscapeWarningText;
    return {};
}

void General::showWarning() {
    if (!hudWarning) return;
    hudWarning->text = warningNow();
}

// --- outcome -----------------------------------------------------------------------------------------

void General::successSequence() {
    // Called every frame after the win, so hits that would otherwise go on during the countdown
    // are cancelled at once.
    stopSequence("DamagePlayer");
    if (shootingSound) shootingSound->stop();
    countDownToPanel(true);
}

void General::failureSequence() {
    stopSequence("DamagePlayer");
    if (shootingSound) {
        shootingSound->volume = 0;
        shootingSound->stop();
    }
    // Paused on a loss only; on a win the completed clip still has to be heard.
    engine::AudioListener::pause = true;
    countDownToPanel(false);
}

// Runs each frame in two steps. uiDelay falls from 3 by the frame time; with frames of 0.5 s the
// sixth call brings it to 0 and, as the second test is separate, starts the loading panel in that
// same call. loading limits that start to one time. With the panel's 1.5 s, the result opens about
// 4.5 s after the outcome.
void General::countDownToPanel(bool withEndAudio) {
    if (uiDelay > 0) {
        if (withEndAudio && !object().get<engine::AudioSource>() && !audio) {
            startSequence("EndAudioDelay", EndAudioDelay());
            audio = true;
        }
        uiDelay -= Time::deltaTime();
    }
    if (uiDelay <= 0 && !loading) {
        startSequence("LoadingPanelDelay", LoadingPanelDelay());
        loading = true;
    }
}

void General::CompleteFunction() {
    Time::setTimeScale(0);
    // Rewards are paid once a mission even if this runs again; start() clears the latch.
    if (!once) grantRewards();
    showRewardTexts();
    if (auto* a = ad()) a->WinLoseAD();
    setActive(completePanel, true);
    cutFarClip(kPanelFarClip);
}

void General::grantRewards() {
    Prefs::setInt("deathCount", 0);
    int n = currentMission();
    if (n >= 1 && n <= 29) {
        // Winning mission 4 sets "mission5" to 1 and "nextmission" to 5.
        Prefs::setInt("mission" + std::to_string(n + 1), 1);
        Prefs::setInt("nextmission", n + 1);
    } else if (n == 30) {
        Prefs::setInt("mission31", 1);
        // After mission 30 the next mission wraps round to 1, though mission31 is marked as well.
        Prefs::setInt("nextmission", 1);
    }
    completionCash = kCompletionCash;
    completionGold = kCompletionGold;
    overallXp = kOverallXp;
    // bonus is raised by the first head shot; three head shots pay three times the rate, none pays
    // 0.
    bonusCash = bonus ? kBonusCashPerHeadShot * headShotCount : 0;
    bonusGold = bonus ? kBonusGoldPerHeadShot * headShotCount : 0;
    totalCash = saturatingAdd(completionCash, bonusCash);
    totalGold = saturatingAdd(completionGold, bonusGold);
    addToBalance("gold", totalGold);
    addToBalance("cash", totalCash);
    addToBalance("xp", kOverallXp);
    once = true;
}

void General::showRewardTexts() {
    auto show = [](const engine::Ref<engine::Text>& t, float v) {
        if (t) t->text = wholeNumber(v);
    };
    show(basicCash, static_cast<float>(completionCash));
    show(basicGold, static_cast<float>(completionGold));
    show(cashBonus, static_cast<float>(bonusCash));
    show(goldBonus, static_cast<float>(bonusGold));
    show(combinedCash, static_cast<float>(totalCash));
    show(combinedGold, static_cast<float>(totalGold));
    if (xpLevel) xpLevel->text = "等级 " + std::to_string(Prefs::getInt("xplevel"));
}

// Both losing routes end here: FailingFourteen after a death and LoadingPanelDelay after a raised
// fail flag. Stopping time freezes the mission behind the panel.
void General::FailedFunction() {
    if (failReasonLine) failReasonLine->text = failReasonText(MissionOutcome::reason());
    if (auto* a = ad()) a->WinLoseAD();
    Time::setTimeScale(0);
    setActive(failedUi, true);
    cutFarClip(kPanelFarClip);
}

void General::NextFunction() {
    if (auto* a = ad()) a->ButtonClickAD();
    EnergyManager::chargeForMission(1);
    nextBool = true;
    int n = currentMission();
    // Any mission but the last moves currentmission on by one. The last leaves it alone and uses
    // 2, the value MainMenuScriptFunction() sets too. leveltoload is written before the loading
    // scene is asked for.
    if (n != kMissions) {
        Prefs::setInt("currentmission", n + 1);
        MainMenuScript::leveltoload = 1;
    } else {
        MainMenuScript::leveltoload = 2;
    }
    loadLoadingScene();
}

void General::RestartFunction() {
    if (auto* a = ad()) a->ButtonClickAD();
    RestartButton();
}

// The result and pause panels stop time; the mission starts again at normal
// speed, as it does when it comes through the loading scene.
void General::RestartButton() {
    Time::setTimeScale(1);
    // Loads this same scene again; currentmission is not touched here, so the mission it holds is
    // set up.
    engine::Runtime::current().scenes().loadScene(scene().buildIndex());
}

void General::StartNextMission() {
    int energy = Prefs::getInt("energy");
    if (energy <= 0) return;
    EnergyManager::chargeForMission(1);
    RestartButton();
}

void General::MainMenuScriptFunction() {
    if (auto* a = ad()) {
        a->ButtonClickAD();
        a->isPlaying = false;
    }
    MainMenuScript::leveltoload = 2;
    loadLoadingScene();
}

void General::loadLoadingScene() {
    engine::Runtime::current().scenes().loadScene(kLoadingScene);
}

void General::showStars(int count) {
    // Bounded by both numbers: a count of 2 lights stars[0] and stars[1], and a short array is not
    // overrun.
    for (int i = 0; i < count && i < static_cast<int>(stars.size()); i++) setActive(stars[i], true);
    // With 3 stars or fewer the panel stays for one more second; with 4 or 5 it closes at once.
    if (count <= 3)
        startSequence("waitRate", waitRate());
    else
        setActive(rateUsPanel, false);
}

void General::cutFarClip(float farClip) {
    if (pauserCamera) pauserCamera->farClipPlane = farClip;
}

// --- pause and settings ---------------------------------------------------------------------------------

void General::PauseFunction() {
    if (auto* a = ad()) a->PauseAD();
    pause = true;
    Time::setTimeScale(0);
    engine::AudioListener::volume = 0;
    setActive(pauseUi, true);
    cutFarClip(kPanelFarClip);
}

void General::Resumefunction() {
    pause = false;
    // Restores fixed values, not those from before the pause: time scale 1, volume 1 and a far
    // clip of 500.
    Time::setTimeScale(1);
    engine::AudioListener::pause = false;
    setActive(pauseUi, false);
    engine::AudioListener::volume = 1;
    cutFarClip(kPlayFarClip);
}

void General::SettingsFunction() {
    engine::AudioListener::pause = true;
    Time::setTimeScale(0);
    setActive(settingsUi, true);
}

void General::SettingsClose() {
    engine::AudioListener::pause = false;
    Time::setTimeScale(1);
    setActive(settingsUi, false);
}

// Only records the choice; the main menu applies it to the picture.
void General::chooseQuality(int level) {
    // Both copies are written together so that they agree; start() reads the stored one.
    MainMenuScript::qualityLevel = level;
    Prefs::setInt("quality", level);
}

void General::IncreaseVolume() {
    device::stepVolumeUp();
}

void General::DecreaseVolume() {
    device::stepVolumeDown();
}

// Both promotion buttons close the promotion panel.
void General::OnCrossPromo() {
    setActive(crossPromoPanel, false);
}
void General::OnClosePromo() {
    setActive(crossPromoPanel, false);
}

// --- timed sequences ------------------------------------------------------------------------------------

engine::Sequence General::waitTime() {
    co_await engine::wait(2);
    Time::setTimeScale(0);
}

// One hit after `damageDelay`, then 2 s, then the next round. Written as a
// loop rather than a fresh sequence a round so that the rounds keep exact
// time (a fresh sequence would start its wait at the frame, not at the
// planned end of the last one).
engine::Sequence General::DamagePlayer() {
    // With damageDelay at 6 the hits fall 6, 10 and 14 s after the alarm, since later rounds wait
    // 2 + 2 s. At 10 a hit, health goes from 100 to 0 with the tenth hit, at 42 s.
    while (true) {
        // Tested only between rounds: a round already waiting still lands its hit.
        if (damageOff) co_return;
        co_await engine::wait(damageDelay);
        health -= damagePerHit(missionNumber);
        if (endAudio && damageClip) endAudio->playOneShot(damageClip);
        damageDelay = 2;
        co_await engine::wait(2);
    }
}

engine::Sequence General::ShootingDealy() {
    // The gunfire loop starts 2 s after the alarm, ahead of the first hit at 6 s.
    co_await engine::wait(2);
    startSequence("ShootingSound", ShootingSound());
}

// Bursts of gunfire at random intervals until the scene ends; the stops
// silence it by its volume.
engine::Sequence General::ShootingSound() {
    while (true) {
        co_await engine::wait(engine::Random::range(0.25f, 1.25f));
        if (shootingSound) shootingSound->play();
        co_await engine::wait(engine::Random::range(0.25f, 1.25f));
        if (shootingSound) shootingSound->stop();
    }
}

engine::Sequence General::StoppingBlood() {
    co_await engine::wait(1);
    setActive(bloodUi, false);
}

engine::Sequence General::showHeadShotImage() {
    setActive(headShot, true);
    co_await engine::wait(2);
    setActive(headShot, false);
}

engine::Sequence General::FailingFourteen() {
    co_await engine::wait(0.5f);
    FailedFunction();
}

engine::Sequence General::EndAudioDelay() {
    if (won()) {
        co_await engine::wait(1);
        if (endAudio && completedClip) endAudio->playOneShot(completedClip);
    }
    if (lostByFlag() && endAudio && failedClip) endAudio->playOneShot(failedClip);
}

engine::Sequence General::LoadingPanelDelay() {
    setActive(loadingUi, true);
    co_await engine::wait(1.5f);
    setActive(loadingUi, false);
    // Tested after the wait. The outcome cannot be both won and lost, so at most one panel opens.
    if (won()) CompleteFunction();
    if (lostByFlag()) FailedFunction();
}

engine::Sequence General::waitRate() {
    // Real time, so the wait ends even while a panel holds the time scale at 0.
    co_await engine::waitReal(1);
    setActive(rateUsPanel, false);
}

// --- fields and operations by name ----------------------------------------------------------------------

void General::reflect(engine::Members& m) {
    // Each string is the name a member is registered under, separate from its C++ name: renaming
    // the member alone leaves the string as it is.
    m.field("thisCanvas", thisCanvas);
    m.field("endAudio", endAudio);
    m.field("completePanel", completePanel);
    m.field("pauseUi", pauseUi);
    m.field("failedUi", failedUi);
    m.field("settingsUi", settingsUi);
    m.field("headShot", headShot);
    m.field("once", once);
    m.field("completionCash", completionCash);
    m.field("completionGold", completionGold);
    m.field("overallXp", overallXp);
    m.field("bonusCash", bonusCash);
    m.field("bonusGold", bonusGold);
    m.field("totalCash", totalCash);
    m.field("totalGold", totalGold);
    m.field("basicCash", basicCash);
    m.field("basicGold", basicGold);
    m.field("cashBonus", cashBonus);
    m.field("goldBonus", goldBonus);
    m.field("combinedCash", combinedCash);
    m.field("combinedGold", combinedGold);
    m.field("xpLevel", xpLevel);
    m.field("uiDelay", uiDelay);
    m.field("audio", audio);
    m.field("player", player);
    m.field("levels", levels);
    m.field("heathFg", heathFg);
    m.field("health", health);
    m.field("damage", damage);
    m.field("bonus", bonus);
    m.field("shootingSound", shootingSound);
    m.field("bgSoundCalm", bgSoundCalm);
    m.field("bgSoundChaos", bgSoundChaos);
    m.field("bg", bg);
    m.field("damageDelay", damageDelay);
    m.field("bloodUi", bloodUi);
    m.field("positions", positions);
    m.field("zoomSound", zoomSound);
    m.field("loadingUi", loadingUi);
    m.field("loading", loading);
    m.field("m25", m25);
    m.field("m29_1", m29_1);
    m.field("m29_2", m29_2);
    m.field("pauserCamera", pauserCamera);
    m.field("rateUsPanel", rateUsPanel);
    m.field("stars", stars);
    m.field("crossPromoPanel", crossPromoPanel);
    m.field("missionPanel", missionPanel);
    m.field("missionStart", missionStart);
    m.field("cinematics", cinematics);
    m.field("levelAnimator", levelAnimator);
    m.field("mainObjective", mainObjective);
    m.field("missionDetails", missionDetails);
    m.field("missionName", missionName);
    m.field("playerFader", playerFader);
    m.field("missionNumber", missionNumber);
    m.field("headShotCount", headShotCount);
    m.field("qualityLevel", qualityLevel);
    m.field("sensitivity", sensitivity);
    m.field("failReasonLine", failReasonLine);
    m.field("hudWarning", hudWarning);

    // The lambdas capture this, so an operation must not be run after the component is gone.
    m.op("OnMissionPanelShow", [this] { OnMissionPanelShow(); });
    m.op("OnStartMission", [this] { OnStartMission(); });
    m.op("OnLevelStart", [this] { OnLevelStart(); });
    m.op("ZoomSoundPlay", [this] { ZoomSoundPlay(); });
    m.op("CompleteFunction", [this] { CompleteFunction(); });
    m.op("FailedFunction", [this] { FailedFunction(); });
    m.op("NextFunction", [this] { NextFunction(); });
    m.op("RestartFunction", [this] { RestartFunction(); });
    m.op("RestartButton", [this] { RestartButton(); });
    m.op("StartNextMission", [this] { StartNextMission(); });
    m.op("MainMenuScriptFunction", [this] { MainMenuScriptFunction(); });
    m.op("OnStar1", [this] { OnStar1(); });
    m.op("OnStar2", [this] { OnStar2(); });
    m.op("OnStar3", [this] { OnStar3(); });
    m.op("OnStar4", [this] { OnStar4(); });
    m.op("OnStar5", [this] { OnStar5(); });
    m.op("PauseFunction", [this] { PauseFunction(); });
    m.op("Resumefunction", [this] { Resumefunction(); });
    m.op("SettingsFunction", [this] { SettingsFunction(); });
    m.op("SettingsClose", [this] { SettingsClose(); });
    m.op("LowQuality", [this] { LowQuality(); });
    m.op("MediumQuality", [this] { MediumQuality(); });
    m.op("HighQuality", [this] { HighQuality(); });
    m.op("IncreaseVolume", [this] { IncreaseVolume(); });
    m.op("DecreaseVolume", [this] { DecreaseVolume(); });
    m.op("OnCrossPromo", [this] { OnCrossPromo(); });
    m.op("OnClosePromo", [this] { OnClosePromo(); });
    reflectPromotion(m);
}

}  // namespace game
