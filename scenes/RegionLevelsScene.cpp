// The region level screen: the region's backdrop and title, fifteen level
// tiles with their selected, open and locked looks, the level's briefing and
// requirements, the step and start buttons, the error notice, the top bar
// with the energy meter, and the store and energy panels.
#include <string>

#include "engine/scene/Scene.h"
#include "game/core/EnergyManager.h"
#include "game/menus/KeyboardShortcuts.h"
#include "game/menus/LevelsHandler.h"
#include "game/menus/TopBar.h"
#include "game/rewards/Inapphandler.h"
#include "scenes/Builders.h"
#include "scenes/MenuUi.h"
#include "scenes/SceneList.h"
#include "scenes/StoreUi.h"
#include "scenes/TopBarUi.h"

namespace scenes {

using engine::Object;
using engine::Scene;
using engine::Vec2;
using game::LevelsHandler;
namespace ui = scenes::ui;

namespace {

// The tiles and the detail stand at 0.55 of the height: the pop-ups are
// placed from the same height (in the middle of a 1280 x 720 window), so
// that at every shape of window they cover the cards' edges by as much.
// The tall ones start above the detail card and so cover its title whole
// (the region's title too, for the store) instead of cutting through it.
const Vec2 kPopupMiddle{0.5f, 0.55f}, kPopupOffset{0, -36}, kTallPopupOffset{0, -56}, kStoreOffset{0, -51};

struct RegionParts {
    Scene& s;
    Object& canvas;
    LevelsHandler& levels;
    Object* topBar = nullptr;
};

void buildBackdrops(RegionParts& p) {
    LevelsHandler& l = p.levels;
    const char* names[4] = {"Area69", "City", "Desert", "Zombified"};
    const engine::Color colours[4] = {
        {0.35f, 0.3f, 0.25f, 1}, {0.2f, 0.3f, 0.4f, 1}, {0.6f, 0.5f, 0.3f, 1}, {0.25f, 0.3f, 0.2f, 1}};
    engine::Ref<Object>* slots[4] = {&l.area69, &l.city, &l.desert, &l.zombified};
    for (int i = 0; i < 4; ++i) {
        auto& img =
            ui::image(p.s, p.canvas, names[i], {{0.5f, 0.5f}, {0, 0}, {1280, 720}}, colours[i], names[i]);
        *slots[i] = &img.object();
        if (i > 0) img.object().setActive(false);  // the train yard shows until a region is chosen
    }
    l.regionTitleText = &ui::text(p.s, p.canvas, "RegionTitleText", "", {{0.5f, 0}, {0, 110}, {500, 50}}, 34);
}

void buildTopBar(RegionParts& p) {
    auto& bar = ui::group(p.s, p.canvas, "TopBar", {{0.5f, 0}, {0, 40}, {1260, 70}});
    auto& top = bar.add<game::TopBar>();
    top.experienceText = &ui::text(p.s, bar, "ExperienceText", "", {{0, 0.5f}, {90, 0}, {160, 40}});
    // A little shorter than the main menu's, to leave the energy and
    // settings buttons room for their English labels at full size.
    auto& back = ui::image(p.s, bar, "XpBarBack", {{0, 0.5f}, {268, 0}, {156, 18}}, ui::kDark);
    auto& xp =
        ui::image(p.s, back.object(), "XpBar", {{0.5f, 0.5f}, {0, 0}, {156, 18}}, {0.3f, 0.8f, 0.3f, 1});
    xp.fillMethod = engine::Image::Fill::Horizontal;
    top.xpBar = &xp;
    ui::image(p.s, bar, "GoldIcon", {{1, 0.5f}, {-330, 0}, {32, 32}}, {1, 1, 1, 1}, "gold");
    top.gold = &ui::text(p.s, bar, "GoldText", "", {{1, 0.5f}, {-250, 0}, {120, 40}});
    ui::image(p.s, bar, "CashIcon", {{1, 0.5f}, {-170, 0}, {32, 32}}, {1, 1, 1, 1}, "cash");
    top.cash = &ui::text(p.s, bar, "CashText", "", {{1, 0.5f}, {-80, 0}, {140, 40}});
    auto& energy = bar.add<game::EnergyManager>();
    energy.currentEnergyTextBox = &ui::text(p.s, bar, "EnergyText", "", {{0.5f, 0.5f}, {-40, 0}, {120, 34}});
    energy.energyTitle = &ui::text(p.s, bar, "EnergyTitle", "", {{0.5f, 0.5f}, {60, -12}, {110, 24}}, 16);
    energy.energyTimer = &ui::text(p.s, bar, "EnergyTimer", "", {{0.5f, 0.5f}, {60, 12}, {110, 24}}, 16);
    ui::button(p.s, bar, "GetEnergyButton", "+", {{0.5f, 0.5f}, {140, 0}, {40, 40}}, &p.levels,
               "GetEnergyButton");
    ui::button(p.s, bar, "InAppButton", "商店", {{1, 0.5f}, {-420, 0}, {90, 40}}, &p.levels, "InAppButton");
    p.topBar = &bar;
}

// Built last, so the pop-ups lie over the tiles and the detail.
void buildTopBarPanels(RegionParts& p) {
    game::TopBar& top = *p.topBar->get<game::TopBar>();
    addTopBarEnergyShop(p.s, p.canvas, *p.topBar, top, {{0, 0.5f}, {390, 0}, {80, 40}},
                        {kPopupMiddle, kTallPopupOffset, {560, 400}});
    addTopBarSettings(p.s, p.canvas, *p.topBar, top, {{0, 0.5f}, {480, 0}, {88, 40}},
                      {kPopupMiddle, kPopupOffset, {600, 440}});
}

void buildTiles(RegionParts& p) {
    LevelsHandler& l = p.levels;
    auto& grid =
        ui::image(p.s, p.canvas, "LevelTiles", {{0.28f, 0.55f}, {0, 0}, {620, 420}}, ui::kPanel).object();
    for (int n = 1; n <= LevelsHandler::kTiles; ++n) {
        int row = (n - 1) / 5, col = (n - 1) % 5;
        Vec2 at{0.1f + 0.2f * col, 0.17f + 0.33f * row};
        auto& tile = ui::button(p.s, grid, "LevelTile" + std::to_string(n), std::to_string(n),
                                {at, {0, 0}, {100, 100}}, &l, "Level" + std::to_string(n) + "Func");
        Object& t = tile.object();
        l.region1Selected[n - 1] =
            &ui::image(p.s, t, "Selected", {{0.5f, 1}, {0, 6}, {100, 6}}, {1, 1, 1, 1}).object();
        l.region1Unlocked[n - 1] =
            &ui::image(p.s, t, "Unlocked", {{0, 0}, {14, 14}, {20, 20}}, {0.3f, 0.8f, 0.3f, 1}).object();
        l.region1Locked[n - 1] = &ui::image(p.s, t, "Locked" + std::to_string(n),
                                            {{1, 0}, {-14, 14}, {26, 26}}, {0.2f, 0.2f, 0.2f, 1}, "lock")
                                      .object();
        for (auto* look : {&l.region1Selected[n - 1], &l.region1Unlocked[n - 1], &l.region1Locked[n - 1]})
            (*look)->setActive(false);
    }
}

void buildDetail(RegionParts& p) {
    LevelsHandler& l = p.levels;
    auto& d =
        ui::image(p.s, p.canvas, "LevelDetail", {{0.76f, 0.55f}, {0, 0}, {520, 500}}, ui::kPanel).object();
    l.numberOfLevels = &ui::text(p.s, d, "NumberOfLevels", "", {{0.85f, 0.06f}, {0, 0}, {120, 36}});
    l.missionText = &ui::text(p.s, d, "MissionText", "", {{0.45f, 0.06f}, {0, 0}, {360, 44}}, 28);
    l.descriptionText = &ui::text(p.s, d, "DescriptionText", "", {{0.5f, 0.28f}, {0, 0}, {480, 150}}, 20);
    l.mainObjective = &ui::text(p.s, d, "MainObjective", "", {{0.5f, 0.5f}, {0, 0}, {480, 40}});
    const char* names[5] = {"CashReward", "GoldReward", "EnergyRequired", "XpRequired", "WeaponRequired"};
    engine::Ref<engine::Text>* slots[5] = {&l.cashReward, &l.goldReward, &l.energyRequired, &l.xpRequired,
                                           &l.weaponRequired};
    const char* captions[5] = {"金钱", "黄金", "能量", "等级", "武器"};
    for (int i = 0; i < 5; ++i) {
        Vec2 at{i % 2 == 0 ? 0.3f : 0.76f, 0.6f + 0.08f * (i / 2)};
        ui::text(p.s, d, std::string(names[i]) + "Caption", captions[i], {at, {-110, 0}, {80, 36}}, 18);
        *slots[i] = &ui::text(p.s, d, names[i], "", {at, {0, 0}, {140, 36}});
    }
    l.nextButton =
        &ui::button(p.s, d, "StartLevelButton", "开始", {{0.5f, 0.9f}, {0, 0}, {220, 60}}, &l, "NextButton");
    l.lockedImage =
        &ui::image(p.s, d, "LockedImage", {{0.5f, 0.9f}, {150, 0}, {44, 44}}, {0.2f, 0.2f, 0.2f, 1}, "lock")
             .object();
    ui::button(p.s, d, "LevelPreviousButton", "<", {{0.1f, 0.9f}, {0, 0}, {56, 56}}, &l,
               "LevelPreviousButton");
    ui::button(p.s, d, "LevelNextButton", ">", {{0.9f, 0.9f}, {0, 0}, {56, 56}}, &l, "LevelNextButton");
    ui::button(p.s, p.canvas, "RegionBackButton", "返回", {{0, 1}, {80, -40}, {120, 50}}, &l, "backbutton");
}

void buildPanels(RegionParts& p) {
    LevelsHandler& l = p.levels;
    auto& error =
        ui::image(p.s, p.canvas, "ErrorPanel", {kPopupMiddle, kPopupOffset, {640, 280}}, ui::kPanel).object();
    l.errorText = &ui::text(p.s, error, "ErrorText", "", {{0.5f, 0.38f}, {0, 0}, {580, 120}}, 24);
    ui::button(p.s, error, "CloseErrorButton", "好", {{0.5f, 0.82f}, {0, 0}, {160, 54}}, &l, "CloseError");
    error.add<engine::PopupPanel>();  // covers the screen: holds every press while it shows
    error.setActive(false);
    l.errorPanel = &error;

    auto& store =
        ui::image(p.s, p.canvas, "InAppPanel", {kPopupMiddle, kStoreOffset, {820, 530}}, ui::kPanel).object();
    buildStoreTabs(p.s, store, {820, 530}, store.add<game::Inapphandler>());
    ui::button(p.s, store, "CloseInappButton", "X", {{1, 0}, {-30, 30}, {48, 48}}, &l, "CloseInappButton");
    store.add<engine::PopupPanel>();  // covers the screen: holds every press while it shows
    store.setActive(false);
    l.inAppPanel = &store;

    // The energy panel: the meter's second reading (the header has the
    // first) over the header's two offers.
    auto& energy =
        ui::image(p.s, p.canvas, "GetEnergyPanel", {kPopupMiddle, kTallPopupOffset, {560, 400}}, ui::kPanel)
            .object();
    ui::text(p.s, energy, "GetEnergyText", "能量", {{0.5f, 0}, {0, 56}, {400, 50}}, 30);
    ui::image(p.s, energy, "GetEnergyIcon", {{0.5f, 0}, {-70, 124}, {40, 40}}, {1, 1, 1, 1}, "energy");
    game::TopBar& top = *p.topBar->get<game::TopBar>();
    p.topBar->get<game::EnergyManager>()->regionEnergy = &ui::text(
        p.s, energy, "RegionEnergy", "", {{0.5f, 0}, {20, 124}, {120, 40}}, engine::theme::kHeading);
    addEnergyOffers(p.s, energy, "Region", top, 0.56f, 0.78f);
    ui::button(p.s, energy, "CloseGetEnergyButton", "X", {{1, 0}, {-30, 30}, {48, 48}}, &l,
               "CloseGetEnergyButton");
    energy.add<engine::PopupPanel>();  // covers the screen: holds every press while it shows
    energy.setActive(false);
    l.getEnergyPanel = &energy;

    auto& loading =
        ui::image(p.s, p.canvas, "LoadingPanel", {{0.5f, 0.5f}, {0, 0}, {1280, 720}}, ui::kDark).object();
    l.loadingImage =
        &ui::image(p.s, loading, "LoadingImage", {{0.5f, 0.5f}, {0, 0}, {80, 80}}, ui::kButton, "spinner")
             .object();
    loading.add<engine::PopupPanel>();  // covers the screen: holds every press while it shows
    loading.setActive(false);
    l.loadingPanel = &loading;
}

}  // namespace

void buildRegionLevels(Scene& scene) {
    Object& canvas = ui::canvas(scene, "RegionCanvas");
    auto& levels = canvas.add<LevelsHandler>();
    canvas.add<game::KeyboardShortcuts>();  // Escape: back
    levels.launchScene = kLoadingAgain;
    levels.backScene = kLoadingToMenu;
    RegionParts p{scene, canvas, levels};
    buildBackdrops(p);
    buildTopBar(p);
    buildTiles(p);
    buildDetail(p);
    buildPanels(p);
    buildTopBarPanels(p);
    ui::toast(scene);  // the top bar's energy shop answers here too
}

}  // namespace scenes
