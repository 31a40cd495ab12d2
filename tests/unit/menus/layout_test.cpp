// Layouts that hold: on every menu screen and each of its pop-ups, at the
// window sizes players have, in Chinese and in English:
// - no two controls the player can press overlap and none leaves the window;
// - every visible text fits its own rectangle, laid out as the renderer lays
//   it out (the real font, at the size drawn after any shrinking): its lines
//   neither spill past the rectangle nor leave the window. Nothing in our UI
//   clips its children, so a text inside its own rectangle is never cut;
// - the lines of two texts never cross, unless an opaque image drawn between
//   them hides the lower one there;
// - no image of another panel (another pop-up, page or canvas) drawn above a
//   control covers it where it would catch the press (a pop-up's solid back)
//   or hide the control from the eye (an opaque panel, plain or rounded
//   rectangle or bar). See-through sprites (the scope, vignettes, icons,
//   stars, coins) are allowed anywhere, and so are a panel's own images over
//   its own controls: the panel's design (a badge, a level bar) is its own.
//   The short message strip is held to the same: every screen is looked at
//   with a message showing, and the strip covers none of its controls.
// Only what belongs to the panel on top counts (what Escape would close), as
// what lies beneath it can neither be pressed nor read.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Language.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UiLayout.h"
#include "engine/render/UiRenderer.h"
#include "engine/time/Time.h"
#include "game/menus/KeyboardShortcuts.h"
#include "game/misc/Toast.h"
#include "game/mission/General.h"
#include "scenes/MenuUi.h"
#include "tests/unit/menus/MenuFixture.h"
#include "tests/unit/support/GameFont.h"

using namespace menutest;
using engine::Object;

namespace {

const engine::Vec2 kSizes[] = {{1280, 720}, {1920, 1080}, {2560, 1440}, {1280, 1024}, {2560, 1080}};
const engine::Language kLanguages[] = {engine::Language::Chinese, engine::Language::English};

bool inside(const Object& o, const Object& root) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (&t->object() == &root) return true;
    return false;
}

bool overlap(const engine::Rect& a, const engine::Rect& b) {
    // A shared edge (or a rounding pixel) is not an overlap.
    const float e = 0.5f;
    return a.x + e < b.x + b.w && b.x + e < a.x + a.w && a.y + e < b.y + b.h && b.y + e < a.y + a.h;
}

bool contains(const engine::Rect& outer, const engine::Rect& inner) {
    const float e = 0.5f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.x + inner.w <= outer.x + outer.w + e &&
           inner.y + inner.h <= outer.y + outer.h + e;
}

engine::Rect intersection(const engine::Rect& a, const engine::Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

std::string describe(const engine::Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.0f,%.0f %.0fx%.0f]", r.x, r.y, r.w, r.h);
    return buf;
}

using testsupport::gameFont;

// An image that hides what lies under it: visible, whole, and a plain,
// rounded or themed panel (the scope and vignette sprites are see-through
// in the middle; icons, stars and coins are small marks).
bool hides(const engine::Image& img) {
    if (!img.enabled() || img.color.a < 0.3f) return false;
    if (img.fillMethod != engine::Image::Fill::None && img.fillAmount < 1) return false;
    using engine::render::SpriteShape;
    auto shape = engine::render::spriteShapeFor(img.sprite).shape;
    return shape == SpriteShape::Rect || shape == SpriteShape::Rounded || shape == SpriteShape::Panel ||
           shape == SpriteShape::Bar;
}

// A pop-up's solid back: the pointer stops there (see PointerRouter).
bool catchesPresses(const Object& o) {
    const auto* panel = o.get<engine::PopupPanel>();
    const auto* img = o.get<engine::Image>();
    return panel && panel->isActiveAndEnabled() && img && img->enabled() && img->raycastTarget &&
           img->color.a > 0;
}

// The panel an object belongs to: its nearest pop-up, or else the page of
// its canvas it lies on (the canvas's child it descends from).
const Object* panelOf(const Object& o) {
    const Object* page = &o;
    for (const engine::Transform* t = &o.transform(); t; t = t->parent()) {
        const Object& at = t->object();
        if (at.get<engine::PopupPanel>()) return &at;
        if (at.get<engine::Canvas>()) return page;
        page = &at;
    }
    return page;
}

struct TextAt {
    size_t node;
    engine::render::TextLines lines;
};

// Where the lines of `lower` and `upper` (drawn later) cross with both in
// view: no opaque image drawn after the lower one, up to the upper one's
// own node, hides the crossing.
std::optional<engine::Rect> crossing(const engine::render::UiFrame& ui, const TextAt& lower,
                                     const TextAt& upper) {
    for (const auto& p : lower.lines.lines)
        for (const auto& q : upper.lines.lines) {
            if (p.w <= 0 || q.w <= 0 || !overlap(p, q)) continue;
            engine::Rect cross = intersection(p, q);
            bool hidden = false;
            for (size_t k = lower.node + 1; k <= upper.node && !hidden; ++k) {
                const auto* img = ui.nodes[k].object->get<engine::Image>();
                hidden = img && hides(*img) && contains(ui.nodes[k].rect, cross);
            }
            if (!hidden) return cross;
        }
    return std::nullopt;
}

// What is looked at: everything, or only what lies in the panel on top
// (and `also`, a control of that panel that does not lie inside it).
struct Scope {
    const Object* top = nullptr;
    const char* also = nullptr;
    bool counts(const Object& o) const { return !top || inside(o, *top) || (also && o.name == also); }
};

// The top bar's buttons and its settings' steps hold one short word each in
// a narrow button, beside others like them: each keeps its label at the size
// asked, so that no word of the row is set smaller than its neighbours.
bool keepsFullSize(const Object& label) {
    const auto* b = label.getInParent<engine::Button>();
    return b && b->object().name.starts_with("TopBar");
}

// Texts in the language in force: each inside its rectangle and the
// window, no two crossing where both show; the top bar's labels at full size.
std::vector<std::string> textProblems(const engine::render::UiFrame& ui, const engine::Rect& window,
                                      const Scope& scope, const std::string& at) {
    std::vector<std::string> out;
    std::vector<TextAt> texts;
    for (size_t i = 0; i < ui.nodes.size(); ++i) {
        const auto& n = ui.nodes[i];
        const auto* t = n.object->get<engine::Text>();
        if (!t || !t->enabled() || t->color.a < 0.05f || !n.object->activeInHierarchy()) continue;
        if (!scope.counts(*n.object)) continue;
        auto runs = engine::render::parseRichText(t->text, t->richText);
        auto lines =
            engine::render::measureText(gameFont(), runs, t->fontSize, t->alignment, n.rect, n.pixelsPerUnit);
        if (lines.lines.empty()) continue;
        std::string what = n.object->name + " \"" + engine::localized(t->text) + "\" at " +
                           std::to_string(lines.pixels) + "px";
        if (!lines.inside(n.rect))
            out.push_back(at + what + " " + describe(lines.bounds()) + " spills past its rect " +
                          describe(n.rect));
        else if (!contains(window, lines.bounds()))
            out.push_back(at + what + " " + describe(lines.bounds()) + " leaves the window");
        if (keepsFullSize(*n.object) && lines.pixels < lines.askedPixels)
            out.push_back(at + what + " is set smaller than the " + std::to_string(lines.askedPixels) +
                          "px asked, to fit " + describe(n.rect));
        texts.push_back({i, std::move(lines)});
    }
    for (size_t a = 0; a < texts.size(); ++a)
        for (size_t b = a + 1; b < texts.size(); ++b)
            if (auto cross = crossing(ui, texts[a], texts[b]))
                out.push_back(at + ui.nodes[texts[a].node].object->name + " and " +
                              ui.nodes[texts[b].node].object->name + " cross at " + describe(*cross));
    return out;
}

// What a pop-up leaves of the cards beneath it: each raised card of the
// page beneath is either well clear of the pop-up's edges or well inside them.
// A sliver of a card's border just beyond an edge reads as a second, faint
// outline round the pop-up. `kSliver` reference pixels is what counts as
// just beyond.
constexpr float kSliver = 24;

bool raisedCard(const engine::Image& img) {
    auto look = engine::render::spriteShapeFor(img.sprite);
    return img.enabled() && img.color.a >= 0.3f && look.shape == engine::render::SpriteShape::Panel &&
           look.variant == engine::render::kRaised;
}

std::vector<std::string> coverProblems(const engine::render::UiFrame& ui, const Scope& scope,
                                       const std::string& at) {
    std::vector<std::string> out;
    size_t top = ui.nodes.size();
    for (size_t i = 0; i < ui.nodes.size(); ++i)
        if (scope.top && ui.nodes[i].object == scope.top && catchesPresses(*scope.top)) top = i;
    if (top == ui.nodes.size()) return out;
    const engine::Rect& pop = ui.nodes[top].rect;
    for (size_t i = 0; i < top; ++i) {
        const auto& n = ui.nodes[i];
        const auto* img = n.object->get<engine::Image>();
        if (!img || !raisedCard(*img) || !n.object->activeInHierarchy()) continue;
        if (!overlap(n.rect, pop) || contains(pop, n.rect)) continue;
        // A card wholly under another pop-up (the one this pop-up stands on) does not show.
        bool hidden = false;
        for (size_t j = i + 1; j < top && !hidden; ++j)
            hidden = catchesPresses(*ui.nodes[j].object) && contains(ui.nodes[j].rect, n.rect);
        if (hidden) continue;
        const engine::Rect& r = n.rect;
        float beyond[4] = {pop.y - r.y, (r.y + r.h) - (pop.y + pop.h), pop.x - r.x,
                           (r.x + r.w) - (pop.x + pop.w)};
        for (float b : beyond)
            if (b > 0.5f && b < kSliver * n.pixelsPerUnit) {
                out.push_back(at + n.object->name + " " + describe(r) + " shows " + std::to_string(int(b)) +
                              "px beyond the edge of " + scope.top->name + " " + describe(pop));
                break;
            }
    }
    return out;
}

// The problems of one laid-out frame of `size`; `counted` grows by the controls looked at.
std::vector<std::string> frameProblems(const engine::render::UiFrame& ui, engine::Vec2 size,
                                       const Scope& scope, const std::string& state,
                                       size_t* counted = nullptr) {
    std::vector<std::string> out;
    const engine::Rect window{0, 0, size.x, size.y};
    std::vector<size_t> controls;  // node indices
    for (size_t i = 0; i < ui.nodes.size(); ++i) {
        const auto& n = ui.nodes[i];
        // A cover over the whole window hides every control drawn before it.
        const auto* img = n.object->get<engine::Image>();
        bool blocks = n.object->get<engine::Button>() || (img && img->raycastTarget);
        if (blocks && n.rect.w >= size.x - 1 && n.rect.h >= size.y - 1 && !scope.top) controls.clear();
        auto* b = n.object->get<engine::Button>();
        if (!b || !b->interactable || !n.object->activeInHierarchy()) continue;
        if (!scope.counts(*n.object)) continue;
        // A cover that takes every press meant for what lies below is no control.
        if (n.rect.w >= size.x - 1 && n.rect.h >= size.y - 1) continue;
        controls.push_back(i);
    }
    if (counted) *counted += controls.size();
    std::string at = state + " at " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)) + ": ";
    for (size_t i = 0; i < controls.size(); ++i) {
        const auto& c = ui.nodes[controls[i]];
        const auto& r = c.rect;
        if (!contains(window, r))
            out.push_back(at + c.object->name + " " + describe(r) + " leaves the window");
        for (size_t j = i + 1; j < controls.size(); ++j)
            if (overlap(r, ui.nodes[controls[j]].rect))
                out.push_back(at + c.object->name + " " + describe(r) + " overlaps " +
                              ui.nodes[controls[j]].object->name + " " +
                              describe(ui.nodes[controls[j]].rect));
        // Images of other panels drawn above it.
        for (size_t k = controls[i] + 1; k < ui.nodes.size(); ++k) {
            const auto& n = ui.nodes[k];
            const auto* img = n.object->get<engine::Image>();
            if (!img || n.object->get<engine::Button>() || panelOf(*n.object) == panelOf(*c.object)) continue;
            if (!n.object->activeInHierarchy() || !overlap(n.rect, r)) continue;
            if (catchesPresses(*n.object))
                out.push_back(at + n.object->name + " " + describe(n.rect) + " takes the presses of " +
                              c.object->name + " " + describe(r));
            else if (hides(*img))
                out.push_back(at + n.object->name + " " + describe(n.rect) + " hides " + c.object->name +
                              " " + describe(r));
        }
    }
    auto covered = coverProblems(ui, scope, at);
    out.insert(out.end(), covered.begin(), covered.end());
    const std::string kept = engine::settings().language;
    for (engine::Language lang : kLanguages) {
        engine::settings().language = engine::languageCode(lang);
        auto t = textProblems(ui, window, scope, at + engine::languageCode(lang) + ": ");
        out.insert(out.end(), t.begin(), t.end());
    }
    engine::settings().language = kept;
    return out;
}

struct Layouts : MenuFixture {
    // The problems of the screen as it stands, at every size.
    // `also`: a control that belongs to the panel on top without lying inside it.
    std::vector<std::string> problems(const std::string& state, const char* panel, const char* also) {
        std::vector<std::string> out;
        // Over a pop-up only its own controls count; on a screen's page (the
        // first panel of its Escape table) every control of the screen does.
        auto* keys = scene().findComponent<game::KeyboardShortcuts>(true);
        Object* top = nullptr;
        const auto* entry = keys ? keys->topmost(&top) : nullptr;
        auto table = game::KeyboardShortcuts::backTable(scene().name());
        if (panel) {
            EXPECT_TRUE(top && top->name == panel)
                << state << ": " << panel << " is not on top but " << (top ? top->name : "nothing");
        }
        if (entry && !table.empty() && entry == &table.front()) top = nullptr;
        size_t counted = 0;
        for (engine::Vec2 size : kSizes) {
            engine::Screen::setCurrent(static_cast<int>(size.x), static_cast<int>(size.y), false);
            // The strip finds its place again in the next frame, as after a resize.
            if (auto* toast = scene().findComponent<game::Toast>(true)) toast->place();
            auto ui = engine::render::layoutUi(rt.scenes().liveScenes(), size);
            auto p = frameProblems(ui, size, Scope{top, also}, state, &counted);
            out.insert(out.end(), p.begin(), p.end());
        }
        engine::Screen::setCurrent(1280, 720, false);
        EXPECT_GT(counted, 0u) << state << ": no control to look at";
        return out;
    }

    std::vector<std::string> all;
    // Every state is looked at with the message strip showing (on the screens
    // that carry one): a message may answer any press there.
    void check(const std::string& state, const char* panel = nullptr, const char* also = nullptr) {
        game::Toast::say(game::messages::kFreeSpinNotReady);
        auto p = problems(state, panel, also);
        all.insert(all.end(), p.begin(), p.end());
    }
    void report() {
        for (const auto& p : all) ADD_FAILURE() << p;
    }
    void openMenu() {
        setPref("init", 1);
        setPref("FirstTime", -1);
        open(scenes::kMainMenu);
        frames(2);
    }
    // Mission `n`'s briefing, with energy to play it; `start` presses its
    // start button and waits until the mission is under way.
    bool openMission(int n, bool start = true) {
        setPref("FirstTime", -1);
        setPref("energy", 10);
        setPref("currentmission", n);
        open(scenes::kMission);
        game::General& g = live<game::General>();
        if (!until([&] { return g.missionStart->activeInHierarchy(); }, 1200)) return false;
        return !start || startMission();
    }
    bool startMission() {
        return press("StartButton") && until([] { return game::General::allowGameStart; }, 600);
    }
    // Opens the pop-up `panel` by its button, checks it, closes it by Escape.
    void popup(const char* opener, const char* panel) {
        ASSERT_TRUE(press(opener)) << opener;
        seconds(0.5f);
        check(panel, panel);
        engine::Input::queueKeyTap(engine::Key::Escape);
        frames(1);
        seconds(0.5f);
    }
};

}  // namespace

TEST_F(Layouts, MainMenuAndItsPopups) {
    openMenu();
    check("main page");
    popup("SettingsButton", "SettingsPanel");
    popup("GetEnergyButton", "EnergyShop");
    popup("TopBarEnergyButton", "TopBarEnergyShop");
    popup("DailyBonusButton", "DailyBonusPanel");
    popup("WheelButton", "WheelPanel");
    popup("StoreButton", "StorePanel");
    popup("BackButton", "ExitPanel");
    ASSERT_TRUE(press("PlayButton"));
    frames(2);
    check("mission select", "LevelsPanel");
    report();
}

TEST_F(Layouts, TheMainMenuAnswers) {
    // The short messages in the strip, a claimed bonus and a spun wheel's prize.
    openMenu();
    for (const char* message : {game::messages::kNotSoldHere, game::messages::kWheelBlank,
                                game::messages::kEnergyFull, game::messages::kRifleBought}) {
        game::Toast::say(message);
        frames(1);
        ASSERT_TRUE(object("Toast").activeInHierarchy());
        check(std::string("message ") + message);
    }
    seconds(game::Toast::kShowTime + 0.5f);
    ASSERT_TRUE(press("DailyBonusButton"));
    seconds(0.5f);
    ASSERT_TRUE(press("ClaimBonusButton"));
    seconds(1);
    check("bonus claimed", "BonusRewardPanel");
    engine::Input::queueKeyTap(engine::Key::Escape);
    seconds(0.5f);
    ASSERT_TRUE(press("WheelButton"));
    seconds(0.5f);
    ASSERT_TRUE(press("FreeSpinButton"));
    ASSERT_TRUE(until([&] { return object("CashReward_Panel").activeSelf(); }, 60 * 20));
    seconds(1);
    check("wheel prize", "CashReward_Panel");
    report();
}

TEST_F(Layouts, WelcomeGift) {
    setPref("FirstTime", -1);
    open(scenes::kMainMenu);
    frames(2);
    check("welcome gift", "WelcomePanel");
    ASSERT_TRUE(press("ClaimRewardButton"));
    seconds(0.5f);
    check("welcome gift claimed", "RewardPanel");
    engine::Input::queueKeyTap(engine::Key::Escape);
    seconds(0.5f);
    ASSERT_TRUE(press("MoreButton"));  // offline: the notice says so
    seconds(0.5f);
    check("no connection", "NoInternetPanel");
    report();
}

TEST_F(Layouts, StartScreen) {
    open(scenes::kStartGame);
    frames(2);
    check("start screen");
    ASSERT_TRUE(press("QuitGameButton"));
    seconds(0.5f);
    check("leave question", "LeavePanel");
    report();
}

TEST_F(Layouts, ArmoryShowroomAndRegionScreen) {
    setPref("FirstTime", -1);
    open(scenes::kArmory);
    frames(2);
    check("armory");
    popup("TopBarSettingsButton", "TopBarSettings");
    popup("BuyGunButton", "BuyPanel");
    ASSERT_TRUE(press("BuyGunButton"));  // and its refusal: no gold for the rifle
    seconds(0.5f);
    ASSERT_TRUE(press("BuyGoldButton"));
    seconds(0.5f);
    check("refusal", "CantBuyPanel");
    ASSERT_TRUE(press("CantBuyOkButton"));
    ASSERT_TRUE(press("BackFromBuyButton"));
    frames(1);
    open(scenes::kShowroom);
    frames(2);
    check("showroom");
    popup("UpgradeButton", "UpgradePanel");
    ASSERT_TRUE(press("Xm500_Unselected"));  // a locked rifle: it can be bought
    frames(1);
    popup("BuyButton", "ShowroomBuyPanel");
    popup("TopBarSettingsButton", "TopBarSettings");
    open(scenes::kRegionLevels);
    frames(2);
    check("region screen");
    popup("TopBarEnergyButton", "TopBarEnergyShop");
    popup("TopBarSettingsButton", "TopBarSettings");
    popup("InAppButton", "InAppPanel");
    popup("GetEnergyButton", "GetEnergyPanel");
    report();
}

TEST_F(Layouts, MissionHudAndPanels) {
    using game::General;
    ASSERT_TRUE(openMission(2, false));
    General& g = live<General>();
    check("briefing", "MissionPanel", "StartButton");
    ASSERT_TRUE(startMission());
    frames(5);
    // The HUD as the player sees it once the mission's fade from black is over.
    ASSERT_TRUE(until([&] { return !object("FadeCover").activeSelf(); }, 600));
    check("mission HUD", "HUD");
    ASSERT_TRUE(press("PauseButton"));
    frames(2);
    check("pause", "PausePanel");
    ASSERT_TRUE(press("SettingsButton"));
    frames(2);
    check("mission settings", "SettingsPanel");
    ASSERT_TRUE(press("SettingsCloseButton"));
    ASSERT_TRUE(press("PauseMoreGamesButton"));
    frames(2);
    check("promotion", "CrossPromoPanel");
    ASSERT_TRUE(press("ClosePromoButton"));
    ASSERT_TRUE(press("ResumeButton"));
    frames(2);
    General::complete = true;
    ASSERT_TRUE(until([&] { return g.completePanel->activeInHierarchy(); }, 600));
    frames(2);
    check("mission complete", "CompletePanel");
    report();
}

TEST_F(Layouts, TheFirstMissionsHints) {
    // Each hint of the tutorial over the HUD, as its step shows it.
    ASSERT_TRUE(openMission(1));
    ASSERT_TRUE(until([&] { return !object("FadeCover").activeSelf(); }, 600));
    ASSERT_TRUE(object("DragHint").activeInHierarchy());
    check("drag hint", "HUD");
    const char* hints[] = {"DragHint", "ZoomHint", "AimHint", "ShootHint"};
    object("DragButton").setActive(false);
    for (const char* shown : hints) {
        for (const char* h : hints) object(h).setActive(h == shown);
        check(shown, "HUD");
    }
    report();
}

TEST_F(Layouts, TheRifleHud) {
    // The rifle front end's HUD (ammunition, its own buttons), from the hip and at the eye.
    engine::Settings rifle;
    rifle.frontEnd = "rifle";
    engine::setSettings(rifle);
    ASSERT_TRUE(openMission(2));
    ASSERT_TRUE(until([&] { return !object("FadeCover").activeSelf(); }, 600));
    check("rifle HUD", "HUD");
    ASSERT_TRUE(press("ScopeButton"));
    seconds(1);
    check("rifle HUD at the eye", "HUD");
    report();
}

TEST_F(Layouts, MissionFailed) {
    using game::General;
    ASSERT_TRUE(openMission(2));
    General& g = live<General>();
    frames(5);
    General::fail = true;
    ASSERT_TRUE(until([&] { return g.failedUi->activeInHierarchy(); }, 600));
    frames(2);
    check("mission failed", "FailedPanel");
    report();
}

// Under its title the failure panel says why the mission was lost, or,
// when the game does not know, the mission's name; then its objective. Each
// way it is laid out as the others.
TEST_F(Layouts, TheFailurePanelSaysWhatWasLost) {
    using game::General;
    struct Case {
        bool reasonKnown;
        const char *reason, *name;
    } cases[] = {{false, "", "锅炉爆炸"}, {true, "平民被击中", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reasonKnown ? "reason known" : "no reason");
        SetUp();
        ASSERT_TRUE(openMission(4));
        General& g = live<General>();
        frames(5);
        if (c.reasonKnown)
            game::MissionOutcome::lose(game::FailReason::CivilianShot);
        else
            General::fail = true;
        ASSERT_TRUE(until([&] { return g.failedUi->activeInHierarchy(); }, 600));
        frames(2);
        auto text = [&](const char* name) { return object(name).get<engine::Text>()->text; };
        EXPECT_EQ(text("FailReason"), c.reason);
        EXPECT_EQ(engine::localized(text("FailMissionName")), engine::localized(c.name));
        EXPECT_EQ(text("FailObjective"), General::briefing(4)->mainObjective);
        EXPECT_NE(text("FailObjective"), "");
        check(c.reasonKnown ? "mission lost, reason known" : "mission lost", "FailedPanel");
        engine::Time::setTimeScale(1);
    }
    report();
}

// The check itself, on small screens built to show one fault each (and the
// looks it must let pass): what it says, or nothing.
TEST(LayoutCheck, FindsEachFaultAndPassesWhatIsRight) {
    namespace ui = scenes::ui;
    using B = std::function<void(engine::Scene&, Object&)>;
    struct Case {
        const char* what;
        B build;
        const char* says;  // a part of the one problem expected; empty: none
    } cases[] = {
        {"a word wider than its rect, even at the smallest size",
         [](engine::Scene& s, Object& page) {
             ui::text(s, page, "Long", "Incomprehensibilities", {{0.5f, 0.5f}, {0, 0}, {90, 40}});
         },
         "Long \"Incomprehensibilities\" at 17px"},
        {"a word that fits once set a little smaller",
         [](engine::Scene& s, Object& page) {
             ui::text(s, page, "Fits", "Settings", {{0.5f, 0.5f}, {0, 0}, {84, 40}});
         },
         ""},
        {"more lines than the rect holds",
         [](engine::Scene& s, Object& page) {
             ui::text(s, page, "Tall", "one two three four five six", {{0.5f, 0.5f}, {0, 0}, {80, 30}});
         },
         "spills past its rect"},
        {"a text whose rect leaves the window",
         [](engine::Scene& s, Object& page) {
             ui::text(s, page, "Off", "Off", {{1, 0.5f}, {20, 0}, {80, 40}});
         },
         "leaves the window"},
        {"two texts crossing",
         [](engine::Scene& s, Object& page) {
             ui::text(s, page, "Lower", "Lower", {{0.5f, 0.5f}, {0, 0}, {200, 40}});
             ui::text(s, page, "Upper", "Upper", {{0.5f, 0.5f}, {30, 10}, {200, 40}});
         },
         "Lower and Upper cross"},
        {"two texts crossing under a panel that hides the lower one",
         [](engine::Scene& s, Object& page) {
             ui::text(s, page, "Lower", "Lower", {{0.5f, 0.5f}, {0, 0}, {200, 40}});
             auto& card = ui::image(s, page, "Card", {{0.5f, 0.5f}, {30, 10}, {240, 80}}, ui::kPanel);
             ui::text(s, card.object(), "Upper", "Upper", {{0.5f, 0.5f}, {0, 0}, {200, 40}});
         },
         ""},
        {"an opaque image of another page over a button",
         [](engine::Scene& s, Object& page) {
             ui::button(s, page, "Press", "", {{0.5f, 0.5f}, {0, 0}, {120, 50}});
             Object& other = ui::page(s, page.transform().parent()->object(), "Other");
             ui::image(s, other, "Cover", {{0.5f, 0.5f}, {40, 0}, {100, 60}}, ui::kPanel);
         },
         "Cover [630,330 100x60] hides Press"},
        {"a pop-up's solid back over a button of the page beneath",
         [](engine::Scene& s, Object& page) {
             ui::button(s, page, "Press", "", {{0.5f, 0.5f}, {0, 0}, {120, 50}});
             ui::popup(s, page.transform().parent()->object(), "Pop", {{0.5f, 0.5f}, {0, 60}, {300, 100}},
                       true);
         },
         "takes the presses of Press"},
        {"a page's own level bar over its button, and a coin over a button of another page",
         [](engine::Scene& s, Object& page) {
             ui::button(s, page, "Press", "", {{0.5f, 0.5f}, {0, 0}, {120, 50}});
             ui::image(s, page, "Pip", {{0.5f, 0.5f}, {55, 20}, {24, 12}}, {0.35f, 0.35f, 0.38f, 1});
             Object& other = ui::page(s, page.transform().parent()->object(), "Other");
             ui::image(s, other, "Coin", {{0.5f, 0.5f}, {-50, 0}, {30, 30}}, {1, 1, 1, 1}, "gold");
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Scene scene("Check", -1);
        Object& canvas = ui::canvas(scene, "Canvas");
        c.build(scene, ui::page(scene, canvas, "Page"));
        const engine::Vec2 size{1280, 720};
        auto problems = frameProblems(engine::render::layoutUi({&scene}, size), size, Scope{}, "case");
        if (!*c.says) {
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        EXPECT_FALSE(problems.empty()) << "not seen";
        for (const auto& p : problems) EXPECT_NE(p.find(c.says), std::string::npos) << p;
    }
}
