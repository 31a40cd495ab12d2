// Every screen a player passes through, in the window, played the way the
// scripted sessions play: the start screen, the main menu and each of its
// pop-ups (settings, welcome gift, daily bonus, wheel, energy shop, store,
// the quit question, the message strip), the mission-select page, the
// armory and its buy dialog and refusal, the showroom and its panels, the
// region screen and its shops and energy panel, missions 1, 13 and 30 scoped out, scoped in on a target and
// during the bullet camera of the last shot, and a mission's pause, settings
// and failure panels. Each picture is saved to $SNIPER_SCREENSHOT_DIR and checked:
// not blank, and the glyphs of every visible text drawn where the text widget
// lays them out. Every tour is taken in Chinese and again in English (its
// pictures named with an "_en" suffix), where no visible text is left in
// Chinese.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include "engine/app/Runtime.h"
#include "engine/app/ScriptRunner.h"
#include "engine/core/Language.h"
#include "engine/core/Settings.h"
#include "engine/render/RichText.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UiLayout.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/WindowDriver.h"
#include "engine/scene/Object.h"
#include "engine/ui/Theme.h"
#include "scenes/ScriptHooks.h"

#include "tests/window/Pictures.h"

namespace {

using namespace engine;
using namespace windowtest;

bool hasChinese(const std::string& utf8) {
    for (char32_t c : render::decodeUtf8(utf8))
        if (c >= 0x4E00 && c <= 0x9FFF) return true;
    return false;
}

// The tour is taken at the size most players' desktops have.
constexpr int kWidth = 1920, kHeight = 1080;

// The language a tour is taken in, for as long as it lasts.
struct Tongue {
    Language lang;
    std::string suffix;  // of every picture's name: "" or "_en"
};
const Tongue kChinese{Language::Chinese, ""}, kEnglish{Language::English, "_en"};

class InLanguage {
public:
    explicit InLanguage(Language lang) { settings().language = languageCode(lang); }
    ~InLanguage() { settings().language = languageCode(Language::Chinese); }
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;
};

// `script` with every picture named for the language.
std::string named(std::string script, const Tongue& t) {
    if (t.suffix.empty()) return script;
    const std::string shot = "screenshot ";
    for (size_t at = script.find(shot); at != std::string::npos; at = script.find(shot, at)) {
        size_t end = script.find('\n', at);
        script.insert(end, t.suffix);
        at = end + t.suffix.size();
    }
    return script;
}

std::vector<std::string> named(std::vector<std::string> names, const Tongue& t) {
    for (auto& n : names) n += t.suffix;
    return names;
}

// A text as it was laid out in the frame a screenshot caught.
struct Label {
    std::string object, text, shown;  // the text as the game holds it, and as drawn
    Rect rect;
    std::vector<render::GlyphQuad> glyphs;
    std::string button;               // the button it labels, if any
    int pixels = 0, askedPixels = 0;  // its size as drawn, and as asked (set smaller to fit)
};

struct Shot {
    std::string name, path;
    std::vector<Label> labels;           // visible texts with Chinese in them
    std::map<std::string, Rect> popups;  // pop-up panels drawn, by object name
};

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// An image drawn later that hides or dims whatever lies under it: not faint, whole, and
// a plain, rounded or themed panel (the scope and vignette sprites are
// see-through in the middle).
bool hides(const render::UiNode& n) {
    const Image* img = n.object->get<Image>();
    if (!img || !img->enabled() || img->color.a < 0.3f) return false;
    if (img->fillMethod != Image::Fill::None && img->fillAmount < 1) return false;
    auto shape = render::spriteShapeFor(img->sprite).shape;
    return shape == render::SpriteShape::Rect || shape == render::SpriteShape::Rounded ||
           shape == render::SpriteShape::Panel || shape == render::SpriteShape::Bar;
}

// The window as a frame driver for the script runner: `screenshot NAME`
// saves NAME.png in the screenshot folder as the game stands at that line,
// and what that picture holds is remembered (its texts laid out again, its
// pop-ups' rectangles).
class RecordingDriver : public FrameDriver {
public:
    RecordingDriver(std::unique_ptr<WindowDriver> window, std::vector<Shot>& shots, render::Font& font)
        : window_(std::move(window)), shots_(shots), font_(font) {}

    void frame(Runtime& runtime, float seconds) override { window_->frame(runtime, seconds); }
    bool screenshot(const std::string& name) override {
        Shot s;
        s.name = name;
        s.path = shotDir() + "/" + name + ".png";
        bool saved = window_->screenshot(s.path);
        record(s);
        EXPECT_EQ(window_->lastScreenshotError(), "") << s.name;
        shots_.push_back(std::move(s));
        return saved;
    }
    bool draws() const override { return true; }
    bool quitRequested() const override { return window_->quitRequested(); }

private:
    void record(Shot& s) {
        const auto& nodes = window_->lastUi().nodes;
        const Rect screen{0, 0, window_->drawableSize().x, window_->drawableSize().y};
        for (size_t i = 0; i < nodes.size(); ++i) {
            const render::UiNode& n = nodes[i];
            if (n.object->get<PopupPanel>()) s.popups[n.object->name] = n.rect;
            const Text* t = n.object->get<Text>();
            if (!t || !t->enabled() || t->color.a < 0.9f || !hasChinese(t->text)) continue;
            if (n.rect.w <= 0 || n.rect.h <= 0 || !overlaps(n.rect, screen)) continue;
            // A disabled button's text is drawn faded into the button: not a colour to look for.
            if (const Button* b = n.object->getInParent<Button>(); b && !b->interactable) continue;
            Vec4 tint(1);
            Label l{n.object->name,
                    t->text,
                    localized(t->text),
                    n.rect,
                    render::layoutText(font_, render::parseRichText(t->text, t->richText), t->fontSize,
                                       t->color, t->alignment, n.rect, n.pixelsPerUnit, tint),
                    "",
                    0,
                    0};
            if (const Button* b = n.object->getInParent<Button>()) l.button = b->object().name;
            auto size = render::measureText(font_, render::parseRichText(t->text, t->richText), t->fontSize,
                                            t->alignment, n.rect, n.pixelsPerUnit);
            l.pixels = size.pixels;
            l.askedPixels = size.askedPixels;
            // Only the glyphs nothing later hides, and only text big enough to tell ink from edge.
            if (t->fontSize * n.pixelsPerUnit < 12) continue;
            std::erase_if(l.glyphs, [&](const render::GlyphQuad& g) {
                Vec2 c(g.rect.x + g.rect.w / 2, g.rect.y + g.rect.h / 2);
                for (size_t j = i + 1; j < nodes.size(); ++j)
                    if (hides(nodes[j]) && nodes[j].rect.contains(c)) return true;
                return !screen.contains(c);
            });
            if (!l.glyphs.empty()) s.labels.push_back(std::move(l));
        }
    }

    std::unique_ptr<WindowDriver> window_;
    std::vector<Shot>& shots_;
    render::Font& font_;
};

// How many of the label's glyphs show at least one pixel of their own colour
// inside their quad on the picture.
int inkedGlyphs(const Picture& p, const Label& l) {
    int n = 0;
    for (const auto& g : l.glyphs)
        if (countNear(p, g.rect, Vec3(g.color) * 255.f, 70) > 0) ++n;
    return n;
}

// Plays `script` in a window; returns the shots it took.
std::vector<Shot> play(const std::string& script, const std::string& name, const Tongue& tongue = kChinese) {
    InLanguage language(tongue.lang);
    std::vector<Shot> shots;
    render::Font font;
    std::string error;
    EXPECT_TRUE(font.loadGameFaces(&error)) << error;
    EXPECT_EQ(error, "") << "the game's faces are installed";
    ScriptHooks hooks = scenes::scriptHooks();
    bool opened = true;
    hooks.makeDriver = [&]() -> std::unique_ptr<FrameDriver> {
        auto w = openTestWindow(kWidth, kHeight);
        if (!w) {
            opened = false;
            return std::make_unique<HeadlessDriver>();
        }
        return std::make_unique<RecordingDriver>(std::move(w), shots, font);
    };
    ScriptOptions options;
    options.fps = 30;  // half the frames of a session: the same game time, less software drawing
    ScriptRunner runner(hooks, options);
    EXPECT_EQ(runner.runSource(named(script, tongue), name), 0)
        << name << ": " << runner.failed() << " expectations failed";
    EXPECT_TRUE(opened);
    return shots;
}

// Every picture: the window's size, many colours, and the glyphs of every
// visible text the game writes in Chinese where it was laid out; in English,
// none of them drawn in Chinese. Names as the Chinese tour has them.
void checkPictures(const std::vector<Shot>& shots, const std::vector<std::string>& expectedNames,
                   const Tongue& tongue, std::set<std::string> withoutText = {}) {
    std::vector<std::string> names;
    for (const Shot& s : shots) names.push_back(s.name);
    const auto expected = named(expectedNames, tongue);
    EXPECT_EQ(names, expected);
    withoutText = [&] {
        std::set<std::string> out;
        for (const auto& n : withoutText) out.insert(n + tongue.suffix);
        return out;
    }();
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.path);
        Picture p = load(s.path);
        ASSERT_EQ(p.w, kWidth);
        ASSERT_EQ(p.h, kHeight);
        EXPECT_GT(colourCount(p), 12) << "looks blank";
        EXPECT_NE(s.labels.empty(), !withoutText.count(s.name))
            << s.labels.size() << " Chinese texts on screen";
        for (const Label& l : s.labels) {
            EXPECT_FALSE(tongue.lang == Language::English && hasChinese(l.shown))
                << l.object << " \"" << l.shown << "\" is still in Chinese";
            int inked = inkedGlyphs(p, l);
            EXPECT_GE(inked * 2, static_cast<int>(l.glyphs.size()))
                << l.object << " \"" << l.text << "\": " << inked << " of " << l.glyphs.size()
                << " glyphs drawn";
        }
    }
}

const Shot* find(const std::vector<Shot>& shots, const std::string& name) {
    for (const Shot& s : shots)
        if (s.name == name) return &s;
    return nullptr;
}

void PrintTo(const Tongue& t, std::ostream* os) {
    *os << languageCode(t.lang);
}

std::string tongueName(const Tongue& t) {
    return t.lang == Language::English ? "English" : "Chinese";
}

class ScreensTour : public ::testing::TestWithParam<Tongue> {};

TEST_P(ScreensTour, MenusArmoryAndShowroom) {
    const Tongue& tongue = GetParam();
    const char* script = R"(
launch
pref set FirstTime int -1
pref set init int 1
pref set nextmission int 4
pref set mission2 int 1
pref set mission3 int 1
pref set mission4 int 1
pref set cash int 2500
pref set gold int 40
pref set energy int 10
frames 30
screenshot start_screen
frames 1
press StrtGameBtn
until scene UI_MainMenu 5
frames 20
screenshot main_menu
frames 1
# the settings pop-up grows in, stands, and shrinks out
press SettingsButton
frames 3
screenshot settings_opening
frames 1
wait 0.5
screenshot settings_open
frames 1
press SettingsClose
frames 3
screenshot settings_closing
frames 1
wait 0.5
expect active SettingsPanel false
press PlayButton
frames 20
expect active LevelsPanel true
screenshot mission_select
frames 1
quit
launch
frames 1
press StrtGameBtn
until scene UI_MainMenu 5
frames 1
press ArmoryButton
until scene Armory 5
frames 30
screenshot armory
frames 1
press ShowroomButton
until scene Showroom 5
frames 60
screenshot showroom
frames 1
)";
    auto shots = play(script, "menus", tongue);
    checkPictures(shots,
                  {"start_screen", "main_menu", "settings_opening", "settings_open", "settings_closing",
                   "mission_select", "armory", "showroom"},
                  tongue);

    // The settings pop-up is drawn smaller while it grows in and shrinks out.
    const Shot* opening = find(shots, "settings_opening" + tongue.suffix);
    const Shot* open = find(shots, "settings_open" + tongue.suffix);
    const Shot* closing = find(shots, "settings_closing" + tongue.suffix);
    ASSERT_TRUE(opening && open && closing);
    ASSERT_TRUE(open->popups.count("SettingsPanel"));
    float full = open->popups.at("SettingsPanel").w;
    EXPECT_GT(full, 600 * kHeight / 720.f);
    for (const Shot* s : {opening, closing}) {
        ASSERT_TRUE(s->popups.count("SettingsPanel")) << s->name;
        float w = s->popups.at("SettingsPanel").w;
        EXPECT_GT(w, 0) << s->name;
        EXPECT_LT(w, full * 0.8f) << s->name;
    }
    EXPECT_EQ(find(shots, "main_menu" + tongue.suffix)->popups.count("SettingsPanel"), 0u);

    // The top bars' buttons are wide enough for their labels at full size,
    // the English "Energy" and "Settings" too.
    for (const char* name : {"main_menu", "armory", "showroom"}) {
        const Shot* s = find(shots, name + tongue.suffix);
        ASSERT_TRUE(s) << name;
        int seen = 0;
        for (const Label& l : s->labels)
            if (l.button == "TopBarEnergyButton" || l.button == "TopBarSettingsButton") {
                ++seen;
                EXPECT_EQ(l.pixels, l.askedPixels) << name << ": \"" << l.shown << "\" set smaller to fit";
            }
        EXPECT_GT(seen, 0) << name << ": no top bar button";
    }
}

// The main menu's pop-ups, each as the player opens it: the welcome gift of a
// first visit, the daily bonus paid and then with its day claimed, the reward
// wheel before and after a spin, the energy shop and the strip that answers a
// purchase, the store and the question before leaving.
TEST_P(ScreensTour, MainMenuPopups) {
    const Tongue& tongue = GetParam();
    const char* script = R"(
launch
clock set 2026-03-02 09:00:00
pref set FirstTime int -1
pref set cash int 2500
pref set gold int 300
pref set energy int 5
frames 1
press StrtGameBtn
until scene UI_MainMenu 5
frames 20
expect active WelcomePanel true
screenshot welcome_gift
frames 1
quit
pref set init int 1
pref set nextmission int 4
pref set mission2 int 1
pref set mission3 int 1
pref set mission4 int 1
launch
frames 1
press StrtGameBtn
until scene UI_MainMenu 5
frames 1
press DailyBonusButton
wait 0.5
press ClaimBonusButton
wait 1.5
expect active BonusRewardPanel true
screenshot daily_bonus_paid
frames 1
press BonusRewardOk
wait 2.5
expect active Toast false
screenshot daily_bonus
frames 1
press DailyBonusClose
wait 0.5
press WheelButton
wait 0.5
screenshot wheel
frames 1
press FreeSpinButton
set field SpinningRewardSystem.timer 0.001
call SpinningRewardSystem.setAngle 350
frames 2
wait 1.5
expect active CashReward_Panel true
screenshot wheel_prize
frames 1
press WheelRewardOk
press WheelClose
wait 0.5
press GetEnergyButton
wait 0.5
screenshot energy_shop
frames 1
press EnergyOnGoldButton
frames 3
expect active Toast true
screenshot energy_bought
frames 1
press EnergyShopClose
wait 2.5
press StoreButton
wait 0.5
screenshot store
frames 1
press StoreClose
wait 0.5
press BackButton
wait 0.5
expect active ExitPanel true
screenshot quit_question
frames 1
)";
    auto shots = play(script, "popups", tongue);
    checkPictures(shots,
                  {"welcome_gift", "daily_bonus_paid", "daily_bonus", "wheel", "wheel_prize", "energy_shop",
                   "energy_bought", "store", "quit_question"},
                  tongue);
    for (const char* name : {"welcome_gift", "daily_bonus_paid", "wheel_prize", "quit_question"}) {
        const Shot* s = find(shots, name + tongue.suffix);
        ASSERT_TRUE(s) << name;
        EXPECT_FALSE(s->popups.empty()) << name << ": no pop-up drawn";
    }
}

// The screens beyond the main menu's page and their panels: the armory's buy
// dialog and its refusal, the showroom's upgrade and buy panels and its top
// bar's settings, and the region screen with a mission chosen, its energy
// shop, store and energy panel.
TEST_P(ScreensTour, ShopPanelsAndRegionScreen) {
    const Tongue& tongue = GetParam();
    const char* script = R"(
launch
pref set FirstTime int -1
pref set init int 1
pref set nextmission int 4
pref set cash int 2500
pref set gold int 40
pref set energy int 5
pref set gun2 int 1
frames 1
press StrtGameBtn
until scene UI_MainMenu 5
frames 1
press ArmoryButton
until scene Armory 5
frames 1
press BuyGunButton
wait 0.5
expect active BuyPanel true
screenshot armory_buy
frames 1
pref set gold int 10
press BuyGoldButton
wait 0.5
expect active CantBuyPanel true
screenshot armory_refusal
frames 1
press CantBuyOkButton
key Escape
wait 0.5
press ShowroomButton
until scene Showroom 5
frames 30
press UpgradeButton
wait 0.5
expect active UpgradePanel true
screenshot showroom_upgrade
frames 1
key Escape
wait 0.5
press Xm500_Unselected
frames 1
press BuyButton
wait 0.5
expect active ShowroomBuyPanel true
screenshot showroom_buy
frames 1
key Escape
wait 0.5
press TopBarSettingsButton
wait 0.5
screenshot showroom_settings
frames 1
quit
pref set selectedregion int 1
pref set xplevel int 3
launch
frames 1
press StrtGameBtn
until scene UI_MainMenu 5
frames 1
press BarracksButton
until scene RegionLevels 5
frames 1
press LevelTile3
frames 10
screenshot region
frames 1
press TopBarEnergyButton
wait 0.5
screenshot region_energy_shop
frames 1
key Escape
wait 0.5
press InAppButton
wait 0.5
screenshot region_store
frames 1
key Escape
wait 0.5
press GetEnergyButton
wait 0.5
screenshot region_energy_panel
frames 1
)";
    auto shots = play(script, "shops", tongue);
    checkPictures(shots,
                  {"armory_buy", "armory_refusal", "showroom_upgrade", "showroom_buy", "showroom_settings",
                   "region", "region_energy_shop", "region_store", "region_energy_panel"},
                  tongue);
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreensTour, ::testing::Values(kChinese, kEnglish),
                         [](const auto& info) { return tongueName(info.param); });

// A mission from the main menu's start to the mission panel closed.
std::string reachMission(int n) {
    return "launch\npref set FirstTime int -1\npref set energy int 10\npref set currentmission int " +
           std::to_string(n) +
           "\nframes 1\nset flag MainMenuScript.leveltoload 1\nset flag Loading.once false\npress "
           "StrtGameBtn\n"
           "until scene MissionScene 10\nuntil active General.missionPanel true 10\nframes 10\n"
           "screenshot m" +
           std::to_string(n) +
           "_briefing\nframes 1\n"
           "press General.missionStart\nuntil flag General.allowGameStart == true 5\nframes 5\n"
           "until field Player_Controller.ready == true 10\n";
}

struct MissionTour {
    int number;
    std::string beforeLast;  // script lines: everything up to the last target in view
    std::string last;        // the last target
    bool toTheEnd = false;   // on to the mission-complete panel
};

void PrintTo(const MissionTour& m, std::ostream* os) {
    *os << "mission " << m.number;
}

class MissionScreens : public ::testing::TestWithParam<std::tuple<MissionTour, Tongue>> {};

TEST_P(MissionScreens, ScopedOutScopedInAndTheBulletCamera) {
    const MissionTour& m = std::get<0>(GetParam());
    const Tongue& tongue = std::get<1>(GetParam());
    const std::string id = "m" + std::to_string(m.number);
    std::vector<Shot> shots;
    auto shot = [&](const std::string& name) { return find(shots, id + name + tongue.suffix); };
    std::string script = reachMission(m.number) + m.beforeLast +
                         "until field Player_Controller.ready == true 10\n"
                         "aim " +
                         m.last +
                         " body\nframes 20\n"
                         "expect field Player_Controller.zoomed == false\n"
                         "screenshot " +
                         id +
                         "_scoped_out\nframes 1\n"
                         "slider ZoomSlider 12\nwait 0.6\nexpect field Player_Controller.zoomed == true\n"
                         "expect aimed " +
                         m.last +
                         "\n"
                         "screenshot " +
                         id +
                         "_scoped_in\nframes 1\n"
                         "press FireButton\nuntil active Player_Controller.Camera false 5\nframes 20\n"
                         "expect timescale < 0.5\n"
                         "screenshot " +
                         id + "_bullet_camera\nframes 1\n";
    std::vector<std::string> expected{id + "_briefing", id + "_scoped_out", id + "_scoped_in",
                                      id + "_bullet_camera"};
    if (m.toTheEnd) {
        script +=
            "until flag Action_Bullet.trueHit == true 120\naim off\n"
            "until flag General.complete == true 10\n"
            "until active General.completePanel true 30\nframes 10\n"
            "screenshot " +
            id + "_complete\nframes 1\n";
        expected.push_back(id + "_complete");
    }
    shots = play(script, id, tongue);
    checkPictures(shots, expected, tongue,
                  {id + "_bullet_camera"});  // the bullet camera shows the flight alone, no HUD
    // Scoped in: the scope's black tube round the lens, the scene inside it.
    if (const Shot* s = shot("_scoped_in")) {
        Picture p = load(s->path);
        const Rect corner{0, kHeight - 100.f, 100, 100},
            lens{kWidth / 2 - 80.f, kHeight / 2 - 80.f, 160, 160};
        EXPECT_GT(countNear(p, corner, Vec3(0), 12), 100 * 100 * 9 / 10) << "no scope tube";
        EXPECT_LT(countNear(p, lens, Vec3(0), 12), 160 * 160 / 2) << "the lens is dark";
    }
    if (const Shot* s = shot("_scoped_out")) {
        Picture p = load(s->path);
        EXPECT_LT(countNear(p, Rect{0, kHeight - 100.f, 100, 100}, Vec3(0), 12), 100 * 100 / 2)
            << "a scope when not zoomed";
        // The glyph check tells drawn text from none: the HUD's texts are not
        // found on the bullet camera's picture, which shows no HUD.
        if (const Shot* flight = shot("_bullet_camera")) {
            Picture empty = load(flight->path);
            int found = 0;
            for (const Label& l : s->labels)
                found += inkedGlyphs(empty, l) * 2 >= static_cast<int>(l.glyphs.size());
            EXPECT_LT(found * 2, static_cast<int>(s->labels.size())) << "texts found where none were drawn";
        }
    }
}

// The mission HUD's panels: paused, its settings over the pause, and the
// mission failed.
TEST_P(ScreensTour, MissionPanels) {
    const Tongue& tongue = GetParam();
    std::string script = reachMission(2) +
                         "frames 10\n"
                         "press PauseButton\nframes 3\nexpect active General.pauseUi true\n"
                         "screenshot m2_pause\nframes 1\n"
                         "press SettingsButton\nframes 3\nexpect active General.settingsUi true\n"
                         "screenshot m2_settings\nframes 1\n"
                         "press SettingsCloseButton\npress ResumeButton\nframes 3\n"
                         "set flag General.fail true\nuntil active General.failedUi true 10\nframes 10\n"
                         "screenshot m2_failed\nframes 1\n";
    auto shots = play(script, "m2", tongue);
    checkPictures(shots, {"m2_briefing", "m2_pause", "m2_settings", "m2_failed"}, tongue);
}

std::string shootFirst(const std::vector<std::string>& targets) {
    std::string s;
    for (const auto& t : targets)
        s += "until field Player_Controller.ready == true 10\naim " + t +
             " body\nframes 3\npress FireButton\n"
             "until field " +
             t + "/CharacterGenericHandler.dead == true 3\n";
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Missions, MissionScreens,
    ::testing::Combine(
        ::testing::Values(
            MissionTour{1,
                        "call TutorialScript.DraggingStop\nwait 3.2\nslider ZoomSlider 20\n"
                        "call TutorialScript.ZoomingStop\nwait 0.5\nslider ZoomSlider 30\nwait 0.5\n",
                        "mission1Char"},
            MissionTour{13,
                        shootFirst({"mission13Char1", "mission13Char2"}) + "slider ZoomSlider 30\nwait 0.5\n",
                        "mission13Char3", true},
            MissionTour{30,
                        shootFirst({"mission30Char1", "mission30Char2", "mission30Char3", "mission30Char4"}) +
                            "until active mission30Char5 true 20\nslider ZoomSlider 30\nwait 0.5\n",
                        "mission30Char5"}),
        ::testing::Values(kChinese, kEnglish)),
    [](const auto& info) {
        const Tongue& t = std::get<1>(info.param);
        return "Mission" + std::to_string(std::get<0>(info.param).number) +
               (t.lang == Language::English ? tongueName(t) : "");
    });

// The nine rifle pictures are made ahead, one at the end of each drawn frame
// from the first on, so that no frame takes them all (the first armory visit
// once did); one drawn before its turn is made then, not shown empty.
TEST(RiflePictures, AreMadeAheadOneADrawnFrame) {
    ASSERT_TRUE(theme::rifleSceneBuilder()) << "the game lays the rifles' portraits";
    auto window = openTestWindow(640, 360);
    ASSERT_TRUE(window);
    render::UiFrame still;  // a frame with no rifle in it
    {
        render::UiRenderer r;
        std::string error;
        ASSERT_TRUE(r.init(&error)) << error;
        for (int frame = 1; frame <= 9; ++frame) {
            EXPECT_TRUE(r.riflePicturesPending());
            r.draw(still, {640, 360});
            EXPECT_EQ(r.riflePicturesMade(), frame) << "one a frame";
        }
        EXPECT_FALSE(r.riflePicturesPending());
        r.draw(still, {640, 360});
        EXPECT_EQ(r.riflePicturesMade(), 9);
    }
    Scene scene("Rifle", -1);
    Object& canvas = scene.create("Canvas");
    canvas.add<Canvas>();
    Object& card = scene.create("Card", &canvas);
    card.add<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {400, 100});
    card.add<Image>().sprite = "gun5";
    render::UiRenderer r;
    std::string error;
    ASSERT_TRUE(r.init(&error)) << error;
    r.draw(render::layoutUi({&scene}, {640, 360}), {640, 360});
    EXPECT_EQ(r.riflePicturesMade(), 2) << "the rifle drawn, and the first of the rest";
}

}  // namespace
