// The mission scene: every mission is played here. The mission manager
// `General` switches on the level, pose and intro cinematic of
// "currentmission"; this builder makes the 30 slots of each, fills the
// current mission's from its data file, and builds the HUD, the panels, the
// sounds and the player.
//
// A mission whose data file is missing or wrong is not played: the scene
// shows what is wrong and a way back to the main menu.
//
// Sections: sounds - the HUD (thisCanvas) - the panels - the level of the
// mission - poses and cinematics - the manager - the refusal - the builder.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/anim/Animation.h"
#include "engine/anim/Humanoid.h"
#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/nav/Navigation.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Visuals.h"
#include "engine/ui/TouchArea.h"
#include "game/armory/HeldRifleCard.h"
#include "game/characters/CharacterGenericHandler.h"
#include "game/core/EnergyManager.h"
#include "game/menus/KeyboardShortcuts.h"
#include "game/menus/MainMenuScript.h"
#include "game/misc/AmmoCounter.h"
#include "game/misc/Arrow.h"
#include "game/misc/BillBoard.h"
#include "game/misc/CinematicsController.h"
#include "game/misc/HitFeedback.h"
#include "game/misc/RotateLoading.h"
#include "game/misc/SetAmbience.h"
#include "game/mission/BossCarScript.h"
#include "game/mission/DamageFlash.h"
#include "game/mission/DoNotKillCafcs.h"
#include "game/mission/EndCameraHandler.h"
#include "game/mission/General.h"
#include "game/mission/LevelNavigation.h"
#include "game/mission/Mission4.h"
#include "game/mission/MissionCompletionScript.h"
#include "game/mission/ScreenFader.h"
#include "game/mission/TemporaryLevelScript.h"
#include "scenes/Builders.h"
#include "scenes/LanguageButton.h"
#include "scenes/LevelBuilder.h"
#include "scenes/MenuUi.h"
#include "scenes/MissionData.h"
#include "scenes/PersonBuilder.h"
#include "scenes/PlayerBuilder.h"
#include "scenes/RifleBuilder.h"

namespace scenes {

namespace {

using engine::Color;
using engine::Object;
using engine::Ref;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;
using ui::Place;

const Color kClear{0, 0, 0, 0};
const Color kGold{1, 0.8f, 0.2f, 1};

std::string twoDigits(int n) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

// --- sounds ------------------------------------------------------------------------------------

// The result jingles: three rising notes for a success, three falling for a failure.
engine::AudioClipPtr jingle(const char* name, std::initializer_list<float> notes) {
    namespace sy = engine::synth;
    sy::Buffer b;
    sy::Envelope env{0.01f, 0.05f, 0.25f, 0.05f};
    float t = 0;
    for (float f : notes) {
        sy::chord(b, t, 0.6f, sy::Wave::Triangle, {f, f * 1.5f, f * 2}, 0.3f, env);
        t += 0.22f;
    }
    sy::reverb(b, 0.5f, 1.2f, 0.25f);
    sy::normalize(b, 0.8f);
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->samples = std::move(b);
    return clip;
}

engine::AudioSource& source(Scene& s, Object& parent, const char* name, const char* clip, bool loop) {
    Object& o = s.create(name, &parent);
    auto& a = o.add<engine::AudioSource>();
    if (clip) a.clip = engine::SoundBank::get(clip);
    a.loop = loop;
    return a;
}

struct Sounds {
    engine::AudioSource *endAudio, *shooting, *calm, *chaos, *zoom;
};

Sounds buildSounds(Scene& s) {
    Object& root = s.create("Sounds");
    root.add<engine::AudioListener>();
    Sounds snd{};
    snd.endAudio = &source(s, root, "EndAudio", nullptr, false);
    snd.shooting = &source(s, root, "ShootingSound", "gunfire", false);
    snd.shooting->volume = 0.7f;
    snd.calm = &source(s, root, "CalmMusic", "calmMusic", true);
    snd.calm->volume = 0.5f;
    snd.chaos = &source(s, root, "AlarmMusic", "alarmMusic", true);
    snd.chaos->volume = 0.6f;
    snd.zoom = &source(s, root, "ZoomSound", nullptr, false);
    // The bullet camera plays this one on a head shot.
    Object& head = s.create("HeadShotSound", &root);
    head.tag = "headshot";
    head.add<engine::AudioSource>().clip = engine::SoundBank::get("impact");
    return snd;
}

// --- the HUD (thisCanvas) ----------------------------------------------------------------------

struct Hud {
    Object* canvas = nullptr;
    SniperHud sniper;
    engine::Image* healthFill = nullptr;
    Object* headShot = nullptr;
    Object* blood = nullptr;
    engine::Button* pause = nullptr;
    engine::Text* warning = nullptr;
};

// The look area: drags anywhere on the screen turn the view. Child 0.
void buildTouchArea(Scene& s, Object& hud, Hud& h) {
    Object& touch = ui::page(s, hud, "TouchControls");
    touch.tag = "touch";
    touch.add<engine::TouchArea>().areaName = "cam";
    h.sniper.touch = &touch;
}

// The mission's objective, small at the top while playing. Child 1.
void buildObjectiveHint(Scene& s, Object& hud, int mission) {
    const game::General::Briefing* b = game::General::briefing(mission);
    auto& hint =
        ui::text(s, hud, "ObjectiveHint", b ? b->mainObjective : "", {{0.5f, 0}, {0, 40}, {600, 36}}, 22);
    hint.color = Color{1, 1, 1, 0.85f};
}

// The health bar, top left, over the scope overlay. Child 3.
void buildHealthBar(Scene& s, Object& hud, Hud& h) {
    Object& bar = ui::group(s, hud, "HealthBar", {{0, 0}, {30, 30}, {320, 26}});
    bar.get<engine::RectTransform>()->pivot = Vec2(0, 0);
    ui::image(s, bar, "HealthBack", {{0.5f, 0.5f}, {0, 0}, {320, 26}}, ui::kDark);
    auto& fill =
        ui::image(s, bar, "HealthFill", {{0.5f, 0.5f}, {0, 0}, {312, 18}}, Color{0.85f, 0.15f, 0.1f, 1});
    fill.fillMethod = engine::Image::Fill::Horizontal;
    h.healthFill = &fill;
}

// The normal panel (shown while not zoomed): cross-hair, pause button.
Object& buildNormalPanel(Scene& s, Object& controls, Hud& h) {
    Object& panel = ui::page(s, controls, "NormalPanel");
    ui::image(s, panel, "CrossHair", {{0.5f, 0.5f}, {0, 0}, {24, 24}}, Color{1, 1, 1, 0.8f}, "crosshair");
    h.pause = &ui::button(s, panel, "PauseButton", "暂停", {{1, 0}, {-80, 50}, {110, 50}});
    return panel;
}

// The scope overlay (shown while zoomed): eight styles, one switched on by the scope choice.
Object& buildScopePanel(Scene& s, Object& controls, Hud& h) {
    Object& panel = ui::page(s, controls, "ScopePanel");
    for (int i = 0; i < 8; i++) {
        Object& style = ui::page(s, panel, "Scope" + std::to_string(i));
        auto& img = style.add<engine::Image>();
        img.sprite = "scope" + std::to_string(i);
        img.raycastTarget = false;
        style.setActive(false);
        h.sniper.scopes.push_back(&style);
    }
    Object& lens = ui::page(s, panel, "GPScope");
    auto& img = lens.add<engine::Image>();
    img.sprite = "scope0";
    img.raycastTarget = false;
    h.sniper.gpScope = &img;
    panel.setActive(false);
    return panel;
}

// Child 2: the shooting controls. Its child 0 is the normal panel (the
// bullet camera finds it there), child 1 the scope overlay, then the zoom
// slider and bar and the fire button, which stay while zoomed.
void buildControls(Scene& s, Object& hud, Hud& h) {
    Object& controls = ui::page(s, hud, "Controls");
    h.sniper.noScopePanel = &buildNormalPanel(s, controls, h);
    h.sniper.scopePanel = &buildScopePanel(s, controls, h);
    auto& zoom = ui::slider(s, controls, "ZoomSlider", {{1, 0.42f}, {-60, 0}, {44, 320}});
    zoom.minValue = 5;
    zoom.maxValue = 30;
    zoom.wholeNumbers = true;
    zoom.setValueWithoutNotify(30);
    h.sniper.zoomSlide = &zoom;
    Object& zoomBar = ui::group(s, controls, "ZoomBar", {{1, 0.42f}, {-110, 0}, {14, 320}});
    ui::image(s, zoomBar, "ZoomBarBack", {{0.5f, 0.5f}, {0, 0}, {14, 320}}, ui::kDark);
    auto& filler = ui::image(s, zoomBar, "ZoomFiller", {{0.5f, 0.5f}, {0, 0}, {10, 316}}, kGold);
    filler.fillMethod = engine::Image::Fill::Vertical;
    filler.fillAmount = 0;
    h.sniper.zoomFiller = &filler;
    auto& fire = ui::button(s, controls, "FireButton", "开火", {{1, 1}, {-120, -110}, {150, 150}});
    fire.object().get<engine::Image>()->color = Color{0.8f, 0.12f, 0.1f, 0.9f};
    h.sniper.fireButton = &fire;
}

// Children 4 and 5: the head-shot banner and the blood overlay, both hidden.
void buildOverlays(Scene& s, Object& hud, Hud& h) {
    // The banner: a red ribbon with the word in bold gold.
    auto& banner = ui::image(s, hud, "HeadShotBanner", {{0.5f, 0.25f}, {0, 0}, {360, 84}},
                             Color{0.62f, 0.08f, 0.06f, 0.92f}, "panel");
    banner.raycastTarget = false;
    ui::text(s, banner.object(), "HeadShotText", "<b>爆头！</b>", {{0.5f, 0.5f}, {0, 0}, {340, 80}}, 52)
        .color = kGold;
    banner.object().setActive(false);
    h.headShot = &banner.object();
    Object& blood = ui::page(s, hud, "BloodOverlay");
    auto& img = blood.add<engine::Image>();
    img.color = Color{0.7f, 0, 0, 0.35f};
    img.raycastTarget = false;
    blood.setActive(false);
    h.blood = &blood;
}

// The warning line under the objective: a target about to escape, a bomb's fuse. Empty until then.
engine::Text& buildWarning(Scene& s, Object& hud) {
    auto& warning = ui::text(s, hud, "HudWarning", "", {{0.5f, 0}, {0, 84}, {700, 40}}, 28);
    warning.color = Color{1, 0.35f, 0.25f, 1};
    return warning;
}

// After the debug buttons: the hit marker and the miss's puff, which
// HitFeedback moves to where the shot landed, and the kill confirmation
// under the cross-hair, shown once the player's view is back.
void buildHitFeedback(Scene& s, Object& hud) {
    Object& o = ui::page(s, hud, "HitFeedback");
    auto& fb = o.add<game::HitFeedback>();
    auto& marker =
        ui::image(s, o, "HitMarker", {{0.5f, 0.5f}, {0, 0}, {56, 56}}, Color{1, 1, 1, 0.95f}, "hitmarker");
    marker.raycastTarget = false;
    // A miss: a ring of grey dots that opens round the landing and leaves the dust in it to be seen.
    Object& miss = ui::group(s, o, "MissMarker", {{0.5f, 0.5f}, {0, 0}, {32, 32}});
    for (int i = 0; i < game::HitFeedback::kMissDots; ++i)
        ui::image(s, miss, "MissDot" + std::to_string(i), {{0.5f, 0.5f}, {0, 0}, {5, 5}},
                  Color{0.78f, 0.78f, 0.76f, 0.85f}, "circle")
            .raycastTarget = false;
    fb.miss = &miss;
    auto& confirm = ui::image(s, o, "KillConfirm", {{0.5f, 0.5f}, {0, 70}, {200, 46}}, ui::kPanel, "panel");
    confirm.raycastTarget = false;
    ui::text(s, confirm.object(), "KillConfirmText", "<icon=target> 击毙", {{0.5f, 0.5f}, {0, 0}, {190, 44}},
             26)
        .color = engine::theme::kDanger;
    fb.marker = &marker.object();
    fb.confirm = &confirm.object();
}

// The rifle front end's cartridges, bottom left: magazine / reserve.
void buildAmmoCounter(Scene& s, Object& hud) {
    auto& back = ui::image(s, hud, "AmmoCounter", {{0, 1}, {130, -60}, {200, 56}}, ui::kPanel, "panel");
    back.raycastTarget = false;
    ui::image(s, back.object(), "AmmoIcon", {{0, 0.5f}, {34, 0}, {30, 30}}, kGold, "icon:ammo")
        .raycastTarget = false;
    auto& line = ui::text(s, back.object(), "AmmoText", "", {{0.5f, 0.5f}, {22, 0}, {140, 50}}, 26);
    back.object().add<game::AmmoCounter>().text = &line;
}

// The rifle in hand on a card of the theme: beside the cartridges in the
// rifle front end; in the sniper view over the zoom slider, under the pause
// button, where the scope's lens never reaches at any shape of window. Last of the HUD's children, so the
// ones found by number keep theirs.
void buildHeldRifleCard(Scene& s, Object& hud, bool rifleFrontEnd) {
    Object& holder = ui::page(s, hud, "HeldRifle");
    auto& held = holder.add<game::HeldRifleCard>();
    Place at = rifleFrontEnd ? Place{{0, 1}, {352, -60}, {220, 56}} : Place{{1, 0}, {-110, 98}, {200, 40}};
    // Light steel, as the armory's strip shows the rifles: their dark finish reads on it.
    auto& card = ui::image(s, holder, "HeldRifleCard", at, Color{0.52f, 0.58f, 0.66f, 0.92f}, "panel");
    card.raycastTarget = false;
    auto& picture =
        ui::image(s, card.object(), "HeldRiflePicture",
                  {{0.5f, 0.5f}, {0, 0}, {at.size.x - 10, at.size.y - 4}}, Color{1, 1, 1, 1}, "gun1");
    picture.raycastTarget = false;
    held.card = &card.object();
    held.picture = &picture;
}

// Debug buttons that jump to a mission, only with the debug keys on.
void buildDebugLevels(Scene& s, Object& hud) {
    if (!engine::settings().debugKeys) return;
    Object& group = ui::group(s, hud, "DebugLevels", {{0, 1}, {330, -30}, {640, 40}});
    auto& jump = group.add<game::TemporaryLevelScript>();
    for (int n = 1; n <= game::TemporaryLevelScript::kLevels; n++)
        ui::button(s, group, "Level" + std::to_string(n), std::to_string(n),
                   {{0, 0.5f}, {20.f + 42 * (n - 1), 0}, {38, 36}}, &jump, "Level" + std::to_string(n));
}

Hud buildHud(Scene& s, int mission) {
    Hud h;
    Object& hud = ui::canvas(s, "HUD", 0);  // tagged "canvas"
    h.canvas = &hud;
    h.sniper.canvas = &hud;
    buildTouchArea(s, hud, h);
    buildObjectiveHint(s, hud, mission);
    buildControls(s, hud, h);
    buildHealthBar(s, hud, h);
    buildOverlays(s, hud, h);
    buildDebugLevels(s, hud);
    h.warning = &buildWarning(s, hud);
    buildHitFeedback(s, hud);
    bool rifle = engine::settings().frontEnd == "rifle";
    if (rifle) buildAmmoCounter(s, hud);
    buildHeldRifleCard(s, hud, rifle);
    return h;
}

// --- the panels ----------------------------------------------------------------------------------

struct Panels {
    Object* canvas = nullptr;
    Object *missionPanel, *missionStart, *complete, *failed, *pause, *settings, *loading, *rateUs,
        *crossPromo;
    engine::Text *missionName, *missionDetails, *mainObjective;
    engine::Text *basicCash, *basicGold, *cashBonus, *goldBonus, *combinedCash, *combinedGold, *xpLevel;
    engine::Text* failReason = nullptr;
    std::vector<Object*> stars;
    game::ScreenFader* fader = nullptr;
};

Object& panel(Scene& s, Object& canvas, const char* name, Vec2 size) {
    auto& img = ui::image(s, canvas, name, {{0.5f, 0.5f}, {0, 0}, size}, ui::kPanel);
    img.object().setActive(false);
    return img.object();
}

// A modal panel: a full-screen dim cover that takes every press meant for the
// HUD below it (its button has no listener), with the panel's window in the
// middle. The cover, named `name`, is what the manager switches on and off;
// returns the window, where the content goes.
Object& modal(Scene& s, Object& canvas, const char* name, Vec2 size, Object*& cover) {
    Object& page = ui::page(s, canvas, name);
    page.add<engine::Image>().color = Color{0, 0, 0, 0.35f};
    page.add<engine::Button>();
    page.setActive(false);
    cover = &page;
    return ui::image(s, page, std::string(name) + "Window", {{0.5f, 0.5f}, {0, 0}, size}, ui::kPanel)
        .object();
}

void buildBriefing(Scene& s, Object& c, Panels& p, game::General& g) {
    Object& brief = panel(s, c, "MissionPanel", {760, 420});
    ui::text(s, brief, "BriefingTitle", "任务简报", {{0.5f, 0}, {0, 40}, {600, 40}}, 26).color = kGold;
    // The manager fills these from the mission's briefing; scene-data texts until then.
    p.missionName = &ui::text(s, brief, "MissionName", "任务", {{0.5f, 0}, {0, 95}, {700, 50}}, 38);
    p.missionDetails = &ui::text(s, brief, "MissionDetails", "", {{0.5f, 0.5f}, {0, -10}, {680, 120}}, 24);
    p.mainObjective = &ui::text(s, brief, "MainObjective", "", {{0.5f, 1}, {0, -70}, {680, 40}}, 26);
    p.mainObjective->color = kGold;
    p.missionPanel = &brief;
    auto& start = ui::button(s, c, "StartButton", "开始任务", {{0.5f, 0.5f}, {0, 260}, {260, 64}}, &g,
                             "OnStartMission");
    start.object().setActive(false);
    p.missionStart = &start.object();
}

engine::Text& rewardRow(Scene& s, Object& parent, const char* name, const char* label, float y) {
    ui::text(s, parent, std::string(name) + "Label", label, {{0.5f, 0}, {-120, y}, {220, 34}}, 22);
    auto& figure = ui::text(s, parent, name, "0", {{0.5f, 0}, {120, y}, {200, 34}}, 24);
    ui::countUp(s, figure);
    return figure;
}

void buildRateUs(Scene& s, Object& complete, Panels& p, game::General& g) {
    Object& rate = ui::group(s, complete, "RateUsPanel", {{0.5f, 1}, {0, -130}, {420, 60}});
    for (int i = 1; i <= 5; i++) {
        auto& b = ui::button(s, rate, "Star" + std::to_string(i), "",
                             {{0.5f, 0.5f}, {(i - 3) * 80.f, 0}, {60, 60}}, &g, "OnStar" + std::to_string(i));
        // An empty star's outline until pressed; the lit star fills it.
        auto* outline = b.object().get<engine::Image>();
        outline->sprite = "icon:star_empty";
        outline->color = kGold;
        auto& lit = ui::image(s, b.object(), "Lit", {{0.5f, 0.5f}, {0, 0}, {54, 54}}, kGold, "star");
        lit.object().setActive(false);
        p.stars.push_back(&lit.object());
    }
    p.rateUs = &rate;
}

void buildComplete(Scene& s, Object& c, Panels& p, game::General& g) {
    Object& done = modal(s, c, "CompletePanel", {760, 600}, p.complete);
    ui::text(s, done, "CompleteTitle", "任务完成", {{0.5f, 0}, {0, 45}, {600, 50}}, 40).color = kGold;
    p.basicCash = &rewardRow(s, done, "BasicCash", "任务现金", 110);
    p.basicGold = &rewardRow(s, done, "BasicGold", "任务金币", 150);
    p.cashBonus = &rewardRow(s, done, "CashBonus", "爆头现金奖励", 190);
    p.goldBonus = &rewardRow(s, done, "GoldBonus", "爆头金币奖励", 230);
    p.combinedCash = &rewardRow(s, done, "CombinedCash", "现金总计", 270);
    p.combinedGold = &rewardRow(s, done, "CombinedGold", "金币总计", 310);
    p.xpLevel = &ui::text(s, done, "XpLevel", "等级 0", {{0.5f, 0}, {0, 355}, {300, 34}}, 24);
    ui::button(s, done, "NextButton", "下一个任务", {{0.5f, 1}, {220, -50}, {200, 56}}, &g, "NextFunction");
    ui::button(s, done, "RestartButton", "重新开始", {{0.5f, 1}, {0, -50}, {200, 56}}, &g, "RestartFunction");
    ui::button(s, done, "MainMenuButton", "主菜单", {{0.5f, 1}, {-220, -50}, {200, 56}}, &g,
               "MainMenuScriptFunction");
    buildRateUs(s, done, p, g);
}

// What the failure panel says under its title: why the mission was lost
// (the manager writes it), or the mission's name when the game does not
// know why; then what the mission asked, so that the player knows what to
// do again.
class FailureSummary : public engine::Component {
    SNIPER_COMPONENT(FailureSummary)
public:
    engine::Ref<engine::Text> missionName, objective;
    void onEnable() override {
        const game::General::Briefing* b = game::General::briefing(engine::Prefs::getInt("currentmission"));
        bool known = game::MissionOutcome::reason() != game::FailReason::None;
        if (missionName) missionName->text = !known && b ? b->missionName : "";
        if (objective) objective->text = b ? b->mainObjective : "";
    }
};

void buildFailed(Scene& s, Object& c, Panels& p, game::General& g) {
    Object& failed = modal(s, c, "FailedPanel", {640, 360}, p.failed);
    ui::text(s, failed, "FailedTitle", "任务失败", {{0.5f, 0}, {0, 60}, {500, 60}}, 44).color =
        Color{0.95f, 0.3f, 0.25f, 1};
    p.failReason = &ui::text(s, failed, "FailReason", "", {{0.5f, 0}, {0, 130}, {560, 44}}, 30);
    auto& summary = p.failed->add<FailureSummary>();
    summary.missionName = &ui::text(s, failed, "FailMissionName", "", {{0.5f, 0}, {0, 130}, {560, 44}}, 30);
    summary.objective = &ui::text(s, failed, "FailObjective", "", {{0.5f, 0}, {0, 200}, {580, 70}}, 24);
    summary.objective->color = kGold;
    ui::button(s, failed, "FailedRestartButton", "重新开始", {{0.5f, 1}, {-200, -70}, {180, 56}}, &g,
               "RestartFunction");
    ui::button(s, failed, "ReplayButton", "再玩一次", {{0.5f, 1}, {0, -70}, {180, 56}}, &g,
               "StartNextMission");
    ui::button(s, failed, "FailedMainMenuButton", "主菜单", {{0.5f, 1}, {200, -70}, {180, 56}}, &g,
               "MainMenuScriptFunction");
}

void buildPause(Scene& s, Object& c, Panels& p, game::General& g) {
    Object& pause = modal(s, c, "PausePanel", {520, 440}, p.pause);
    ui::text(s, pause, "PauseTitle", "暂停", {{0.5f, 0}, {0, 50}, {400, 50}}, 40);
    ui::button(s, pause, "ResumeButton", "继续", {{0.5f, 0}, {0, 130}, {260, 56}}, &g, "Resumefunction");
    ui::button(s, pause, "SettingsButton", "设置", {{0.5f, 0}, {0, 200}, {260, 56}}, &g, "SettingsFunction");
    ui::button(s, pause, "PauseRestartButton", "重新开始", {{0.5f, 0}, {0, 270}, {260, 56}}, &g,
               "RestartFunction");
    ui::button(s, pause, "PauseMainMenuButton", "主菜单", {{0.5f, 0}, {0, 340}, {260, 56}}, &g,
               "MainMenuScriptFunction");
}

void buildSettings(Scene& s, Object& c, Panels& p, game::General& g) {
    Object& set = modal(s, c, "SettingsPanel", {600, 400}, p.settings);
    ui::text(s, set, "SettingsTitle", "设置", {{0.5f, 0}, {0, 45}, {400, 50}}, 36);
    ui::text(s, set, "QualityLabel", "画质", {{0.5f, 0}, {0, 105}, {300, 34}}, 24);
    ui::button(s, set, "LowQualityButton", "低", {{0.5f, 0}, {-170, 160}, {150, 50}}, &g, "LowQuality");
    ui::button(s, set, "MediumQualityButton", "中", {{0.5f, 0}, {0, 160}, {150, 50}}, &g, "MediumQuality");
    ui::button(s, set, "HighQualityButton", "高", {{0.5f, 0}, {170, 160}, {150, 50}}, &g, "HighQuality");
    ui::text(s, set, "VolumeLabel", "音量", {{0.5f, 0}, {0, 225}, {300, 34}}, 24);
    ui::button(s, set, "DecreaseVolumeButton", "－", {{0.5f, 0}, {-90, 280}, {120, 50}}, &g,
               "DecreaseVolume");
    ui::button(s, set, "IncreaseVolumeButton", "＋", {{0.5f, 0}, {90, 280}, {120, 50}}, &g, "IncreaseVolume");
    ui::button(s, set, "SettingsCloseButton", "关闭", {{0.5f, 1}, {0, -40}, {200, 50}}, &g, "SettingsClose");
    ui::languageButton(s, set, {{0, 0}, {115, 36}, {200, 44}});
}

void buildLoadingOverlay(Scene& s, Object& c, Panels& p) {
    Object& overlay = ui::page(s, c, "LoadingOverlay");
    overlay.add<engine::Image>().color = ui::kDark;
    overlay.add<engine::Button>();  // takes the presses meant for the HUD below
    ui::text(s, overlay, "LoadingText", "加载中…", {{0.5f, 0.5f}, {0, 60}, {400, 50}}, 32);
    auto& spin = ui::image(s, overlay, "Spinner", {{0.5f, 0.5f}, {0, -20}, {64, 64}}, kGold, "spinner");
    spin.object().add<game::RotateLoading>();
    overlay.setActive(false);
    p.loading = &overlay;
}

void buildCrossPromo(Scene& s, Object& c, Panels& p, game::General& g) {
    Object& promo = modal(s, c, "CrossPromoPanel", {600, 360}, p.crossPromo);
    ui::text(s, promo, "CrossPromoTitle", "更多游戏", {{0.5f, 0}, {0, 50}, {400, 50}}, 34);
    const char* apps[3][2] = {{"DrevnikAd", "Drevnik"}, {"TolmaroAd", "Tolmaro"}, {"VintrelAd", "Vintrel"}};
    for (int i = 0; i < 3; ++i)
        ui::button(s, promo, std::string(apps[i][0]) + "Button", apps[i][1],
                   {{0.5f, 0}, {-180.f + 180.f * i, 170}, {160, 90}}, &g, apps[i][0]);
    ui::button(s, promo, "ClosePromoButton", "关闭", {{0.5f, 1}, {0, -50}, {200, 50}}, &g, "OnClosePromo");
    // The pause panel opens it; its close button comes back to the pause.
    Object* pause = p.pause ? p.pause->child("PausePanelWindow") : nullptr;
    if (!pause) return;
    auto& more = ui::button(s, *pause, "PauseMoreGamesButton", "更多游戏", {{1, 1}, {-75, -32}, {130, 44}});
    more.addListener([cover = engine::Ref<Object>(p.crossPromo)] {
        if (cover) cover->setActive(true);
    });
}

void buildFader(Scene& s, Object& c, Panels& p) {
    Object& cover = ui::page(s, c, "FadeCover");
    auto& img = cover.add<engine::Image>();
    img.color = Color{0, 0, 0, 0};
    img.raycastTarget = false;
    cover.setActive(false);
    auto& fader = s.create("ScreenFader", &c).add<game::ScreenFader>();
    fader.image = &img;
    p.fader = &fader;
}

Panels buildPanels(Scene& s, game::General& g) {
    Panels p{};
    Object& c = ui::canvas(s, "Panels", 10);
    c.tag = "Untagged";  // only the HUD answers to "canvas"
    p.canvas = &c;
    buildFader(s, c, p);
    buildBriefing(s, c, p, g);
    buildComplete(s, c, p, g);
    buildFailed(s, c, p, g);
    buildPause(s, c, p, g);
    buildSettings(s, c, p, g);
    buildCrossPromo(s, c, p, g);
    buildLoadingOverlay(s, c, p);
    return p;
}

// --- the level of the mission ----------------------------------------------------------------------

Object& point(Scene& s, Object& parent, const std::string& name, Vec3 at) {
    Object& o = s.create(name, &parent);
    o.transform().setPosition(at);
    return o;
}

// A red arrow over a target's head, gone once the target runs or dies.
void addArrow(Scene& s, Object& person) {
    auto* c = person.get<game::CharacterGenericHandler>();
    if (!c) return;
    Object& arrow = s.create("Arrow", &person);
    arrow.transform().setLocalPosition({0, 2.4f, 0});
    arrow.transform().setLocalScale({0.35f, 0.35f, 0.35f});
    auto& m = arrow.add<engine::MeshRenderer>();
    m.shape = engine::MeshRenderer::Shape::Quad;
    m.unlit = true;
    m.color = Color{0.95f, 0.15f, 0.1f, 1};
    arrow.add<game::BillBoard>();
    arrow.add<game::Arrow>().thisChar = c;
}

struct LevelRefs {
    game::MissionCompletionScript* completion;
    game::General* general;
};

void buildPeople(Scene& s, const MissionSpec& m, Object& level, LevelRefs& r) {
    for (auto& data : m.people) {
        Object& person = buildPerson(s, data, &level);
        auto* c = person.get<game::CharacterGenericHandler>();
        if (auto* ref = r.completion->reference(data.name)) *ref = c;
        if (data.generalRef == "m25") r.general->m25 = c;
        if (data.generalRef == "m29_1") r.general->m29_1 = c;
        if (data.generalRef == "m29_2") r.general->m29_2 = c;
        if (data.marker) addArrow(s, person);
    }
}

void buildCivilians(Scene& s, const MissionSpec& m, Object& level) {
    for (auto& c : m.civilians) {
        PersonSpec figure;
        figure.name = c.name;
        figure.position = c.position;
        figure.yaw = c.yaw;
        figure.releventState = c.currentState == "hostage" ? "idle" : c.currentState;
        figure.look = c.look;
        figure.path = c.path;
        figure.hitTag = "pedestrian";
        figure.enemyController = false;
        figure.marker = false;
        figure.line = c.line;
        Object& person = buildPerson(s, figure, &level);
        auto& civ = person.add<game::DoNotKillCafcs>();
        civ.currentState = c.currentState;
        civ.ralaventRagdoll = std::string(kCivilianRagdollTemplate);
        if (c.destination) civ.destination = &point(s, level, c.name + "_SafePoint", *c.destination);
    }
}

Object& bagPart(Scene& s, Object& parent, const char* name, Vec3 at, Vec3 size, Color color) {
    Object& o = s.create(name, &parent);
    o.transform().setLocalPosition(at);
    o.transform().setLocalScale(size);
    auto& mesh = o.add<engine::MeshRenderer>();
    mesh.shape = engine::MeshRenderer::Shape::Box;
    mesh.color = color;
    return mesh.object();
}

// A bag strapped to the carrier's back, with the straps over his chest and a
// red lamp on top, so that a bomber reads as one from the roof whichever way
// he faces. It has no collider: a shot at his back meets him, not the bag.
Object& carriedBag(Scene& s, Object& carrier, const std::string& name, Vec3 size) {
    Object* spine = carrier.child(engine::humanoid::kSpine);
    Object& joint = spine ? *spine : carrier;
    const float back = -0.12f - size.z / 2, middle = 0.27f;
    Object& bag = s.create(name, &joint);
    bag.transform().setLocalPosition({0, middle, back});
    const Color cloth{0.3f, 0.3f, 0.17f, 1}, strap{0.1f, 0.1f, 0.08f, 1};
    bagPart(s, bag, "Pack", {0, 0, 0}, size, cloth);
    bagPart(s, bag, "Flap", {0, size.y * 0.3f, -size.z * 0.5f - 0.01f},
            {size.x * 0.9f, size.y * 0.35f, 0.02f}, Color{0.2f, 0.2f, 0.11f, 1});
    for (float x : {-0.1f, 0.1f})
        bagPart(s, bag, "Strap", {x, 0.03f, 0.125f - back}, {0.05f, 0.34f, 0.012f}, strap);
    Object& lamp = bagPart(s, bag, "Lamp", {size.x * 0.3f, size.y * 0.5f + 0.03f, 0}, Vec3(0.07f),
                           Color{1, 0.1f, 0.05f, 1});
    lamp.get<engine::MeshRenderer>()->unlit = true;
    return bag;
}

// The trigger in the hand of a carrier without a rifle, its button toward his thumb.
void detonatorInHand(Scene& s, Object& carrier) {
    Object* forearm = carrier.child(engine::humanoid::kLowerArmR);
    if (!forearm) return;
    Object& trigger = bagPart(s, *forearm, "Detonator", {0, -0.33f, 0.05f}, {0.05f, 0.11f, 0.045f},
                              Color{0.12f, 0.12f, 0.13f, 1});
    Object& button =
        bagPart(s, trigger, "Button", {0, 0.5f, 0}, {0.6f, 0.15f, 0.6f}, Color{1, 0.1f, 0.05f, 1});
    button.get<engine::MeshRenderer>()->unlit = true;
}

void buildBombs(Scene& s, const MissionSpec& m, Object& level) {
    for (size_t i = 0; i < m.bombs.size(); i++) {
        const BombSpec& b = m.bombs[i];
        const std::string n = std::to_string(i + 1);
        Object* carrier = level.child(b.carrier);
        if (b.carried && carrier) {
            // The blast comes where he stands, at his waist.
            Object& bomb = s.create("Bomb" + n, carrier);
            bomb.transform().setLocalPosition({0, 1, 0});
            auto& script = bomb.add<game::Mission4>();
            script.explosion = kExplosionTemplate;
            script.character = carrier->get<game::CharacterGenericHandler>();
            script.crate = &carriedBag(s, *carrier, "BombCrate" + n, b.crateSize);
            if (const PersonSpec* p = m.person(b.carrier); p && !p->rifle) detonatorInHand(s, *carrier);
            continue;
        }
        Object& bomb = point(s, level, "Bomb" + n, b.explosion);
        auto& script = bomb.add<game::Mission4>();
        script.explosion = kExplosionTemplate;
        if (carrier) script.character = carrier->get<game::CharacterGenericHandler>();
        PropSpec crate{"box", "BombCrate" + n, b.crate, b.crateSize, 0, Color{0.35f, 0.3f, 0.15f, 1}, b.line};
        script.crate = &buildProp(s, crate, level);
    }
}

void buildBossCar(Scene& s, const MissionSpec& m, Object& level) {
    if (!m.bossCar) return;
    const BossCarSpec& b = *m.bossCar;
    Object& car = s.create("BossCar", &level);
    car.transform().setPosition(b.position);
    car.transform().setEulerAngles({0, b.yaw, 0});
    buildCarBody(s, car, b.color, {1.9f, 1.5f, 4.8f});
    auto& agent = car.add<engine::NavMeshAgent>();
    agent.radius = 1;
    agent.acceleration = 6;
    auto& script = car.add<game::BossCarScript>();
    script.stop1 = &point(s, level, "BossCarStop", b.stop);
    script.target = level.child(b.target);
}

void buildEndCamera(Scene& s, const MissionSpec& m, Object& level) {
    if (!m.endCamera) return;
    Object& o = point(s, level, "EndCamera", m.endCamera->position);
    o.transform().lookAt(m.endCamera->lookAt);
    auto& cam = o.add<engine::Camera>();
    cam.depth = 20;         // over every other view, the bullet cameras of both front ends too
    cam.setEnabled(false);  // switched on at the end of the mission
    o.add<game::EndCameraHandler>().thisCamera = &cam;
}

void buildLevel(Scene& s, const MissionSpec& m, Object& level, LevelRefs& r) {
    if (m.bossCar || !m.wanderers.empty()) level.add<game::LevelNavigation>();
    buildSet(s, m, level);
    buildPeople(s, m, level, r);
    buildCivilians(s, m, level);
    for (auto& w : m.wanderers) buildWanderer(s, w, &level);
    buildBombs(s, m, level);
    buildBossCar(s, m, level);
    if (m.wtf) point(s, level, "WtfPoint", *m.wtf).tag = "wtf";
    buildEndCamera(s, m, level);
}

// --- poses and cinematics ----------------------------------------------------------------------------

Vec3 eyeOf(const PlayerPoseSpec& p) {
    return p.position + Vec3(0, 1.6f, 0);
}
Vec3 aheadOf(const PlayerPoseSpec& p) {
    return eyeOf(p) + engine::quatFromEuler({p.pitch, p.yaw, 0}) * Vec3(0, 0, 40);
}

void keyCamera(engine::AnimationClip& clip, const CameraKey& k) {
    Vec3 dir = k.lookAt - k.position;
    clip.move("CineCamera", k.time, k.position);
    clip.rotate("CineCamera", k.time, engine::lookRotation(glm::length(dir) > 1e-4f ? dir : Vec3(0, 0, 1)));
}

// The flight before the briefing: the data's keys, or a glide from high
// behind the player's post down to just behind it, always facing the street
// (keys facing opposite ways would roll the view on the way).
std::vector<CameraKey> introKeys(const MissionSpec& m) {
    if (!m.cinematic.keys.empty()) return m.cinematic.keys;
    Vec3 ahead = aheadOf(m.player);
    Vec3 forward = engine::quatFromEuler({0, m.player.yaw, 0}) * Vec3(0, 0, 1);
    return {{0, eyeOf(m.player) - forward * 30.f + Vec3(0, 30, 0), ahead + forward * 20.f},
            {m.cinematic.panelEvent, eyeOf(m.player) - forward * 8.f + Vec3(0, 4, 0), ahead}};
}

// The flight after the start button: the data's keys, or down to the player's eyes.
std::vector<CameraKey> outroKeys(const MissionSpec& m, const CameraKey& from) {
    if (!m.cinematic.outro.empty()) return m.cinematic.outro;
    return {{0, from.position, from.lookAt}, {m.cinematic.startEvent, eyeOf(m.player), aheadOf(m.player)}};
}

std::shared_ptr<engine::AnimatorController> cinematicController(const MissionSpec& m) {
    engine::AnimationClip intro("Intro", m.cinematic.panelEvent, engine::WrapMode::Once,
                                engine::Interpolation::Smooth);
    auto in = introKeys(m);
    for (auto& k : in) keyCamera(intro, k);
    intro.event(m.cinematic.panelEvent, "AnimComplete");
    engine::AnimationClip outro("Outro", m.cinematic.startEvent, engine::WrapMode::Once,
                                engine::Interpolation::Smooth);
    for (auto& k : outroKeys(m, in.back())) keyCamera(outro, k);
    outro.event(m.cinematic.startEvent, "AnimComplete2");
    auto c = std::make_shared<engine::AnimatorController>();
    c->addState("Intro", std::move(intro), 1, false);
    c->addState("Outro", std::move(outro), 1, false);
    c->addTransition("Intro", "Outro").ifTrue("switch").blend(0);
    return c;
}

// One cinematic slot: the animated root with the event relay, and its camera.
void buildCinematic(Scene& s, Object& root, int n, const MissionSpec* m, game::General& g) {
    Object& cine = s.create("Cinematic" + twoDigits(n), &root);
    Object& cam = s.create("CineCamera", &cine);
    auto& c = cam.add<engine::Camera>();
    c.fieldOfView = 50;
    c.farClipPlane = 2000;
    cine.add<game::CinematicsController>().generalController = &g;
    auto& anim = cine.add<engine::Animator>();
    anim.updateMode = engine::Animator::UpdateMode::UnscaledTime;
    if (m) anim.controller = cinematicController(*m);
    cine.setActive(false);
    g.cinematics[n - 1] = &cine;
    g.levelAnimator[n - 1] = &anim;
}

void buildSlots(Scene& s, const MissionSpec& m, game::General& g, LevelRefs& r) {
    Object& levels = s.create("Levels");
    Object& poses = s.create("PlayerPositions");
    Object& cines = s.create("Cinematics");
    for (int n = 1; n <= game::General::kMissions; n++) {
        Object& level = s.create("Level" + twoDigits(n), &levels);
        level.setActive(false);
        g.levels[n - 1] = &level;
        const MissionSpec* mine = n == m.number ? &m : nullptr;
        if (mine) {
            buildLevel(s, m, level, r);
            Object& pose = point(s, poses, "Position" + twoDigits(n), m.player.position);
            pose.transform().setEulerAngles({m.player.pitch, m.player.yaw, 0});
            g.positions[n - 1] = &pose;
        }
        buildCinematic(s, cines, n, mine, g);
    }
}

// --- the manager -----------------------------------------------------------------------------------

void wireGeneral(game::General& g, const Hud& h, const Panels& p, const Sounds& snd) {
    g.thisCanvas = h.canvas->get<engine::Canvas>();
    g.endAudio = snd.endAudio;
    g.completePanel = p.complete;
    g.pauseUi = p.pause;
    g.failedUi = p.failed;
    g.settingsUi = p.settings;
    g.headShot = h.headShot;
    g.basicCash = p.basicCash;
    g.basicGold = p.basicGold;
    g.cashBonus = p.cashBonus;
    g.goldBonus = p.goldBonus;
    g.combinedCash = p.combinedCash;
    g.combinedGold = p.combinedGold;
    g.xpLevel = p.xpLevel;
    g.heathFg = h.healthFill;
    g.completedClip = jingle("missionComplete", {523.25f, 659.25f, 783.99f});
    g.failedClip = jingle("missionFailed", {392.f, 329.63f, 261.63f});
    g.attackClip = engine::SoundBank::get("gunfire");
    g.damageClip = engine::SoundBank::get("hurt");
    g.shootingSound = snd.shooting;
    g.bgSoundCalm = snd.calm;
    g.bgSoundChaos = snd.chaos;
    g.bloodUi = h.blood;
    g.zoomSound = snd.zoom;
    g.zoomIn = engine::SoundBank::get("zoomIn");
    g.loadingUi = p.loading;
    g.rateUsPanel = p.rateUs;
    for (size_t i = 0; i < p.stars.size() && i < g.stars.size(); i++) g.stars[i] = p.stars[i];
    g.crossPromoPanel = p.crossPromo;
    g.missionPanel = p.missionPanel;
    g.missionStart = p.missionStart;
    g.mainObjective = p.mainObjective;
    g.missionDetails = p.missionDetails;
    g.missionName = p.missionName;
    g.playerFader = p.fader;
    g.failReasonLine = p.failReason;
    g.hudWarning = h.warning;
}

void buildWorld(Scene& s) {
    auto& env = s.system<engine::Environment>();
    env.fogDensity = 0.004f;
    Object& sun = s.create("Sun");
    sun.transform().setEulerAngles({50, -30, 0});
    sun.add<engine::Light>();
}

// --- the refusal ---------------------------------------------------------------------------------------

// Why a mission is not played: the full detail for the error log, and what
// the page tells the player in the game's own words, led by the file and
// line where the data goes wrong (what a bug report needs).
struct Refusal {
    std::string log;
    std::string shown;
};

// "file:line: what" from the mission parser: the place is kept, the English
// reason stays in the log.
std::string placeOf(const std::string& parserError, const std::string& file) {
    if (parserError.rfind(file + ":", 0) != 0) return file;
    size_t end = parserError.find(':', file.size() + 1);
    return end == std::string::npos ? file : parserError.substr(0, end + 1);
}

// A mission that cannot be built is not played: say what is wrong, offer the way back.
void buildRefusal(Scene& s, const Refusal& why) {
    engine::logError(why.log);
    game::EnergyManager::refundRefusedMission();
    Object& c = ui::canvas(s, "Canvas");
    ui::page(s, c, "Background").add<engine::Image>().color = ui::kDark;
    ui::text(s, c, "MissionDataError", "任务数据有误，无法开始任务", {{0.5f, 0.35f}, {0, 0}, {900, 60}}, 34);
    ui::text(s, c, "MissionDataErrorDetail", why.shown, {{0.5f, 0.5f}, {0, 0}, {1100, 120}}, 20);
    auto& back = ui::button(s, c, "BackToMenuButton", "返回主菜单", {{0.5f, 0.7f}, {0, 0}, {260, 60}});
    back.addListener([] {
        game::MainMenuScript::leveltoload = 2;
        engine::Runtime::current().scenes().loadScene(1);
    });
}

std::optional<MissionSpec> loadCurrentMission(Refusal& why) {
    int n = engine::Prefs::getInt("currentmission");
    const std::string number = std::to_string(n);
    if (n < 1 || n > game::General::kMissions) {
        why.log = "currentmission is " + number + "; missions are 1 to 30";
        why.shown = "没有第 " + number + " 号任务：任务编号只有 1 到 30";
        return std::nullopt;
    }
    std::string shown = "data/missions/" + twoDigits(n) + ".toml";
    std::ifstream in(missionFilePath(n), std::ios::binary);
    if (!in) {
        why.log = shown + ":0: there is no data file for mission " + number;
        why.shown = shown + ":0: 找不到第 " + number + " 号任务的数据文件";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto m = parseMission(text.str(), shown, error);
    if (!m) {
        why.log = error;
        why.shown = placeOf(error, shown) + " 任务数据的这一行写错了，详情已写入错误日志";
        return std::nullopt;
    }
    if (m->number != n) {
        why.log =
            shown + ":1: the file says number = " + std::to_string(m->number) + "; it must be " + number;
        why.shown =
            shown + ":1: 文件里写的是第 " + std::to_string(m->number) + " 号任务，应为第 " + number + " 号";
        return std::nullopt;
    }
    return m;
}

}  // namespace

// --- the builder -------------------------------------------------------------------------------------------

void buildMissionScene(Scene& s) {
    s.create("KeyboardShortcuts").add<game::KeyboardShortcuts>();  // Escape: pause and back
    registerLevelTemplates();
    registerPersonTemplates();
    Refusal why;
    auto mission = loadCurrentMission(why);
    if (!mission) return buildRefusal(s, why);
    game::EnergyManager::missionBuilt();

    buildWorld(s);
    applyWeather(s, mission->weather);
    Sounds snd = buildSounds(s);
    Hud hud = buildHud(s, mission->number);
    Object& manager = s.create("GameManager");
    auto& general = manager.add<game::General>();
    auto& completion = s.create("MissionCompletion").add<game::MissionCompletionScript>();
    Panels panels = buildPanels(s, general);
    wireGeneral(general, hud, panels, snd);
    hud.pause->bind(&general, "PauseFunction");
    manager.add<game::DamageFlash>().general = &general;
    manager.get<game::DamageFlash>()->bloodUi = hud.blood;

    LevelRefs refs{&completion, &general};
    buildSlots(s, *mission, general, refs);
    // The mission carries one of the two shooting front ends, as the
    // settings (or --front-end) choose.
    general.player = engine::settings().frontEnd == "rifle" ? &buildRiflePlayer(s, hud.sniper)
                                                            : &buildPlayer(s, hud.sniper);
    for (auto* ambience : s.findComponents<game::SetAmbience>(true)) ambience->set = mission->ambience;
}

}  // namespace scenes
