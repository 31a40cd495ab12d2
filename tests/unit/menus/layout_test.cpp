// Layouts that hold: on every menu screen and each of its pop-ups, at the
// window sizes players have, no two controls the player can press overlap and
// none leaves the window. Only the controls of the panel on top count (what
// Escape would close), as those beneath it cannot be pressed.
#include <string>
#include <vector>

#include "engine/render/UiLayout.h"
#include "engine/time/Time.h"
#include "game/menus/KeyboardShortcuts.h"
#include "game/mission/General.h"
#include "tests/unit/menus/MenuFixture.h"

using namespace menutest;
using engine::Object;

namespace {

const engine::Vec2 kSizes[] = {{1280, 720}, {1920, 1080}, {2560, 1440}, {1280, 1024}, {2560, 1080}};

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

std::string describe(const engine::Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.0f,%.0f %.0fx%.0f]", r.x, r.y, r.w, r.h);
    return buf;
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
            EXPECT_TRUE(top && top->name == panel) << state << ": " << panel << " is not on top";
        }
        if (entry && !table.empty() && entry == &table.front()) top = nullptr;
        size_t counted = 0;
        for (engine::Vec2 size : kSizes) {
            engine::Screen::setCurrent(static_cast<int>(size.x), static_cast<int>(size.y), false);
            auto ui = engine::render::layoutUi(rt.scenes().liveScenes(), size);
            std::vector<const engine::render::UiNode*> controls;
            for (const auto& n : ui.nodes) {
                // A cover over the whole window hides every control drawn before it.
                const auto* img = n.object->get<engine::Image>();
                bool blocks = n.object->get<engine::Button>() || (img && img->raycastTarget);
                if (blocks && n.rect.w >= size.x - 1 && n.rect.h >= size.y - 1 && !top) controls.clear();
                auto* b = n.object->get<engine::Button>();
                if (!b || !b->interactable || !n.object->activeInHierarchy()) continue;
                if (top && !inside(*n.object, *top) && !(also && n.object->name == also)) continue;
                // A cover that takes every press meant for what lies below is no control.
                if (n.rect.w >= size.x - 1 && n.rect.h >= size.y - 1) continue;
                controls.push_back(&n);
            }
            counted += controls.size();
            std::string at =
                state + " at " + std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)) + ": ";
            for (size_t i = 0; i < controls.size(); ++i) {
                const auto& r = controls[i]->rect;
                if (r.x < -0.5f || r.y < -0.5f || r.x + r.w > size.x + 0.5f || r.y + r.h > size.y + 0.5f)
                    out.push_back(at + controls[i]->object->name + " " + describe(r) + " leaves the window");
                for (size_t j = i + 1; j < controls.size(); ++j)
                    if (overlap(r, controls[j]->rect))
                        out.push_back(at + controls[i]->object->name + " " + describe(r) + " overlaps " +
                                      controls[j]->object->name + " " + describe(controls[j]->rect));
            }
        }
        engine::Screen::setCurrent(1280, 720, false);
        EXPECT_GT(counted, 0u) << state << ": no control to look at";
        return out;
    }
    std::vector<std::string> all;
    void check(const std::string& state, const char* panel = nullptr, const char* also = nullptr) {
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

TEST_F(Layouts, WelcomeGift) {
    setPref("FirstTime", -1);
    open(scenes::kMainMenu);
    frames(2);
    check("welcome gift", "WelcomePanel");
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
    setPref("FirstTime", -1);
    setPref("energy", 10);
    setPref("currentmission", 2);
    open(scenes::kMission);
    General& g = live<General>();
    ASSERT_TRUE(until([&] { return g.missionStart->activeInHierarchy(); }, 1200));
    check("briefing", "MissionPanel", "StartButton");
    ASSERT_TRUE(press("StartButton"));
    ASSERT_TRUE(until([] { return General::allowGameStart; }, 600));
    frames(5);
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

TEST_F(Layouts, MissionFailed) {
    using game::General;
    setPref("FirstTime", -1);
    setPref("energy", 10);
    setPref("currentmission", 2);
    open(scenes::kMission);
    General& g = live<General>();
    ASSERT_TRUE(until([&] { return g.missionStart->activeInHierarchy(); }, 1200));
    ASSERT_TRUE(press("StartButton"));
    ASSERT_TRUE(until([] { return General::allowGameStart; }, 600));
    frames(5);
    General::fail = true;
    ASSERT_TRUE(until([&] { return g.failedUi->activeInHierarchy(); }, 600));
    frames(2);
    check("mission failed", "FailedPanel");
    report();
}
