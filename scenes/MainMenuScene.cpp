// The main menu scene "UI_MainMenu": the main page and the mission-select
// page, with the pop-up panels they open (welcome gift, reward, exit, energy
// shop, settings, no-internet notice, loading overlay).
#include <algorithm>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundBank.h"
#include "engine/scene/Scene.h"
#include "game/ads/VideoBannerHandler.h"
#include "game/core/EnergyManager.h"
#include "game/menus/KeyboardShortcuts.h"
#include "game/menus/MainMenuScript.h"
#include "game/menus/RegionSelection.h"
#include "game/misc/Toast.h"
#include "game/rewards/DailyBonus.h"
#include "game/rewards/Inapphandler.h"
#include "game/rewards/SpinningRewardSystem.h"
#include "game/rewards/WheelFace.h"
#include "game/rewards/WheelOfFortune.h"
#include "game/rewards/WheelSectors.h"
#include "scenes/Builders.h"
#include "scenes/LanguageButton.h"
#include "scenes/MenuUi.h"
#include "scenes/SceneList.h"
#include "scenes/StoreUi.h"
#include "scenes/TopBarUi.h"

namespace scenes {

using engine::Object;
using engine::Scene;
using engine::Vec2;
using game::MainMenuScript;
using game::RegionSelection;
namespace ui = scenes::ui;

namespace {

// A notice that covers the page (no connection, no energy, a prize, the
// loading cover): made a pop-up, it holds every press and the keyboard focus
// while it shows, as the pop-ups opened by buttons do.
Object& modal(Object& panel) {
    panel.add<engine::PopupPanel>();
    return panel;
}

struct MainMenuParts {
    Scene& s;
    Object& canvas;
    MainMenuScript& menu;
    Object* topBar = nullptr;
};

void buildTopBar(MainMenuParts& p, Object& page) {
    auto& bar = ui::group(p.s, page, "TopBar", {{0.5f, 0}, {0, 40}, {1260, 70}});
    p.topBar = &bar;
    p.menu.experienceText = &ui::text(p.s, bar, "ExperienceText", "等级 0", {{0, 0.5f}, {90, 0}, {160, 40}});
    auto& xpBack = ui::image(p.s, bar, "XpBarBack", {{0, 0.5f}, {290, 0}, {200, 18}}, ui::kDark);
    auto& xpBar =
        ui::image(p.s, xpBack.object(), "XpBar", {{0.5f, 0.5f}, {0, 0}, {200, 18}}, {0.3f, 0.8f, 0.3f, 1});
    xpBar.fillMethod = engine::Image::Fill::Horizontal;
    p.menu.xpBar = &xpBar;
    ui::image(p.s, bar, "GoldIcon", {{1, 0.5f}, {-330, 0}, {32, 32}}, {1, 1, 1, 1}, "gold");
    p.menu.gold = &ui::text(p.s, bar, "GoldText", "0", {{1, 0.5f}, {-250, 0}, {120, 40}});
    ui::image(p.s, bar, "CashIcon", {{1, 0.5f}, {-170, 0}, {32, 32}}, {1, 1, 1, 1}, "cash");
    p.menu.cash = &ui::text(p.s, bar, "CashText", "0", {{1, 0.5f}, {-80, 0}, {140, 40}});
}

// The shared header's own part: it draws the same level, bar and balances
// (the menu's step settles the levels) and adds its 2-energy shop. The menu's
// own settings panel stands for its settings here: the menu's sliders set
// volume and sensitivity every frame, so the bar's buttons would not hold.
void buildTopBarShop(MainMenuParts& p) {
    auto& top = p.topBar->add<game::TopBar>();
    top.settlesLevels = false;
    top.experienceText = p.menu.experienceText;
    top.xpBar = p.menu.xpBar;
    top.gold = p.menu.gold;
    top.cash = p.menu.cash;
    addTopBarEnergyShop(p.s, p.canvas, *p.topBar, top, {{0, 0.5f}, {428, 0}, {72, 40}},
                        {{0.5f, 0.45f}, {0, 0}, {560, 330}});
}

void buildMissionCard(MainMenuParts& p, Object& page) {
    auto& card =
        ui::image(p.s, page, "MissionCard", {{0.5f, 0.45f}, {0, 0}, {520, 300}}, ui::kPanel).object();
    p.menu.primaryTitle = &ui::text(p.s, card, "PrimaryTitle", "", {{0.5f, 0}, {0, 40}, {480, 44}}, 30);
    p.menu.missionNumber = &ui::text(p.s, card, "MissionNumber", "", {{1, 0}, {-60, 40}, {100, 40}});
    p.menu.ObjectiveText = &ui::text(p.s, card, "ObjectiveText", "", {{0.5f, 0.4f}, {0, 0}, {480, 60}});
    p.menu.cashReward = &ui::text(p.s, card, "CashReward", "", {{0.3f, 0.65f}, {0, 0}, {140, 40}});
    p.menu.goldReward = &ui::text(p.s, card, "GoldReward", "", {{0.7f, 0.65f}, {0, 0}, {140, 40}});
    // The rewards with their currencies.
    ui::image(p.s, card, "CashRewardIcon", {{0.3f, 0.65f}, {-58, 0}, {30, 30}}, {1, 1, 1, 1}, "cash");
    ui::image(p.s, card, "GoldRewardIcon", {{0.7f, 0.65f}, {-58, 0}, {30, 30}}, {1, 1, 1, 1}, "gold");
    auto& barBack = ui::image(p.s, card, "MissionBarBack", {{0.5f, 0.85f}, {0, 0}, {460, 16}}, ui::kDark);
    auto& bar =
        ui::image(p.s, barBack.object(), "MissionBar", {{0.5f, 0.5f}, {0, 0}, {460, 16}}, ui::kButton);
    bar.fillMethod = engine::Image::Fill::Horizontal;
    p.menu.missionBar = &bar;
}

void buildMainButtons(MainMenuParts& p, Object& page) {
    MainMenuScript* m = &p.menu;
    ui::button(p.s, page, "PlayButton", "开始", {{0.5f, 0.8f}, {0, 0}, {260, 70}}, m, "PlayFunction");
    // Below the left column of pop-up buttons, with room between.
    ui::button(p.s, page, "ArmoryButton", "军械库", {{0.15f, 0.6f}, {0, 0}, {200, 60}}, m, "ArmoryFunction");
    ui::button(p.s, page, "BarracksButton", "区域", {{0.15f, 0.72f}, {0, 0}, {200, 60}}, m,
               "BarracksFunction");
    ui::button(p.s, page, "BackButton", "退出", {{0, 1}, {80, -40}, {120, 50}}, m, "Backbutton");
    ui::button(p.s, page, "MoreButton", "更多", {{1, 1}, {-80, -40}, {120, 50}}, m, "MoreFunction");
    ui::button(p.s, page, "PrivacyButton", "隐私", {{1, 1}, {-210, -40}, {120, 50}}, m, "PrivacyButton");
    ui::button(p.s, page, "RateButton", "评分", {{1, 1}, {-340, -40}, {120, 50}}, m, "RateUsFunction");
    ui::button(p.s, page, "PellicorButton", "Pellicor", {{0.86f, 0.3f}, {0, 0}, {120, 80}}, m, "PellicorAd");
    ui::button(p.s, page, "SkarnetButton", "Skarnet", {{0.86f, 0.44f}, {0, 0}, {120, 80}}, m, "Skarnet");
    ui::button(p.s, page, "DrevnikButton", "Drevnik", {{0.86f, 0.58f}, {0, 0}, {120, 80}}, m, "Drevnik");
    ui::button(p.s, page, "BannerButton", "广告", {{0, 0}, {60, 350}, {100, 44}}, m, "ShowBanner");
}

// The welcome gift offer, the reward confirmation and the exit confirmation.
// The pop-ups over the mission card stand from its height and cover it
// whole: one that covered it in part cut through its title or left a sliver
// of its border round the pop-up.
void buildPopups(MainMenuParts& p) {
    MainMenuScript* m = &p.menu;
    // Short enough to leave the start button below it clear.
    auto& welcome = ui::popup(p.s, p.canvas, "WelcomePanel", {{0.5f, 0.45f}, {0, 0}, {600, 340}}, true);
    ui::text(p.s, welcome.object(), "WelcomeText", "欢迎礼物", {{0.5f, 0.25f}, {0, 0}, {500, 60}}, 34);
    ui::button(p.s, welcome.object(), "ClaimRewardButton", "领取", {{0.5f, 0.8f}, {0, 0}, {220, 64}}, m,
               "claimRewardFunction");
    m->welcomePanel = &welcome;

    auto& reward = ui::popup(p.s, p.canvas, "RewardPanel", {{0.5f, 0.45f}, {0, 0}, {560, 360}});
    m->rewardTitle =
        &ui::text(p.s, reward.object(), "RewardTitle", "", {{0.5f, 0.15f}, {0, 0}, {500, 50}}, 32);
    m->rewardImg =
        &ui::image(p.s, reward.object(), "RewardImage", {{0.5f, 0.45f}, {0, 0}, {120, 120}}, {1, 1, 1, 1});
    m->rewardtext = &ui::text(p.s, reward.object(), "RewardText", "", {{0.5f, 0.68f}, {0, 0}, {500, 44}});
    ui::button(p.s, reward.object(), "RewardOkButton", "好", {{0.5f, 0.87f}, {0, 0}, {180, 56}}, &reward,
               "hide");
    m->rewardPanel = &reward;

    auto& exit = ui::popup(p.s, p.canvas, "ExitPanel", {{0.5f, 0.45f}, {0, 0}, {560, 320}});
    ui::text(p.s, exit.object(), "ExitText", "退出游戏?", {{0.5f, 0.3f}, {0, 0}, {460, 60}}, 30);
    ui::button(p.s, exit.object(), "QuitYesButton", "是", {{0.3f, 0.75f}, {0, 0}, {160, 60}}, m,
               "QuitYesbutton");
    ui::button(p.s, exit.object(), "QuitNoButton", "否", {{0.7f, 0.75f}, {0, 0}, {160, 60}}, &exit, "hide");
    m->exitUi = &exit;
}

void buildEnergyShop(MainMenuParts& p, Object& page) {
    MainMenuScript* m = &p.menu;
    // Over the mission card, from the card's own height, and tall enough to
    // cover it: the card's top edge once showed just above the shop's, a
    // second faint outline.
    auto& shop = ui::popup(p.s, p.canvas, "EnergyShop", {{0.5f, 0.45f}, {0, 0}, {640, 390}});
    ui::text(p.s, shop.object(), "EnergyShopTitle", "能量", {{0.5f, 0.12f}, {0, 0}, {400, 50}}, 32);
    ui::button(p.s, shop.object(), "EnergyOnCashButton", "+5 能量  1500 金钱",
               {{0.5f, 0.36f}, {0, 0}, {420, 60}}, m, "EnergyOnCash");
    ui::button(p.s, shop.object(), "EnergyOnGoldButton", "+5 能量  200 黄金",
               {{0.5f, 0.57f}, {0, 0}, {420, 60}}, m, "EnergyOnGold");
    ui::button(p.s, shop.object(), "EnergyVideoButton", "观看视频", {{0.5f, 0.78f}, {0, 0}, {420, 60}}, m,
               "ADEngnry");
    ui::button(p.s, shop.object(), "EnergyShopClose", "X", {{1, 0}, {-30, 30}, {48, 48}}, &shop, "hide");
    auto& get =
        ui::button(p.s, page, "GetEnergyButton", "+", {{0.5f, 0}, {140, 40}, {48, 48}}, &shop, "show");
    m->getEnergyButton = &get;
}

void buildSettings(MainMenuParts& p, Object& page) {
    MainMenuScript* m = &p.menu;
    auto& settings = ui::popup(p.s, p.canvas, "SettingsPanel", {{0.5f, 0.5f}, {0, 0}, {700, 460}});
    Object& o = settings.object();
    ui::text(p.s, o, "QualityTitle", "画质", {{0.5f, 0.1f}, {0, 0}, {300, 40}}, 28);
    const char* names[3] = {"LowQuality", "MediumQuality", "HighQuality"};
    const char* labels[3] = {"低", "中", "高"};
    engine::Ref<engine::Image>* highlights[3] = {&m->qualityLevel1, &m->qualityLevel2, &m->qualityLevel3};
    for (int i = 0; i < 3; ++i) {
        Vec2 at{0.25f + 0.25f * i, 0.25f};
        auto& b = ui::button(p.s, o, std::string(names[i]) + "Button", labels[i], {at, {0, 0}, {150, 56}}, m,
                             names[i]);
        *highlights[i] = &ui::image(p.s, b.object(), "QualityLevel" + std::to_string(i + 1),
                                    {{0.5f, 1}, {0, 8}, {150, 6}}, {1, 1, 1, 1});
        (*highlights[i])->setEnabled(false);  // only the level in force is lit
    }
    ui::text(p.s, o, "VolumeTitle", "音量", {{0.15f, 0.45f}, {0, 0}, {120, 40}});
    m->volumeBar = &ui::slider(p.s, o, "VolumeSlider", {{0.5f, 0.45f}, {0, 0}, {320, 24}});
    // The keys move the sliders as the step buttons beside them would, only finer for the volume.
    m->volumeBar->keyStep = 0.05f;
    ui::sliderValue(p.s, *m->volumeBar, true);
    ui::button(p.s, o, "DecreaseVolumeButton", "-", {{0.8f, 0.45f}, {0, 0}, {44, 44}}, m, "DecreaseVolume");
    ui::button(p.s, o, "IncreaseVolumeButton", "+", {{0.9f, 0.45f}, {0, 0}, {44, 44}}, m, "IncreaseVolume");
    ui::text(p.s, o, "SensitivityTitle", "灵敏度", {{0.15f, 0.62f}, {0, 0}, {120, 40}});
    auto& sens = ui::slider(p.s, o, "SensitivitySlider", {{0.5f, 0.62f}, {0, 0}, {320, 24}});
    sens.minValue = 0.5f;
    sens.maxValue = 10;
    sens.keyStep = 0.5f;
    m->sensitivitybar = &sens;
    ui::sliderValue(p.s, sens, false);
    ui::button(p.s, o, "SensitivityDownButton", "-", {{0.8f, 0.62f}, {0, 0}, {44, 44}}, m, "SensitivityDown");
    ui::button(p.s, o, "SensitivityUpButton", "+", {{0.9f, 0.62f}, {0, 0}, {44, 44}}, m, "SensitivityUp");
    auto& nameField = ui::group(p.s, o, "NameInput", {{0.5f, 0.8f}, {0, 0}, {320, 44}});
    nameField.add<engine::Image>().color = ui::kDark;
    nameField.add<engine::InputField>().onEndEdit([m](const std::string& t) { m->GetInput(t); });
    ui::button(p.s, o, "SettingsClose", "X", {{1, 0}, {-30, 30}, {48, 48}}, &settings, "hide");
    ui::languageButton(p.s, o, {{0, 0}, {115, 34}, {200, 44}});
    ui::button(p.s, page, "SettingsButton", "设置", {{0, 0}, {60, 110}, {100, 44}}, &settings, "show");
}

void buildNotices(MainMenuParts& p) {
    MainMenuScript* m = &p.menu;
    auto& offline =
        ui::image(p.s, p.canvas, "NoInternetPanel", {{0.5f, 0.45f}, {0, 0}, {560, 320}}, ui::kPanel).object();
    ui::text(p.s, offline, "NoInternetText", "没有网络连接", {{0.5f, 0.35f}, {0, 0}, {460, 60}}, 30);
    ui::button(p.s, offline, "OkButton", "好", {{0.5f, 0.78f}, {0, 0}, {180, 56}}, m, "OkButton");
    modal(offline).setActive(false);
    m->noInternetPanel = &offline;

    auto& loading =
        ui::image(p.s, p.canvas, "LoadingPanel", {{0.5f, 0.5f}, {0, 0}, {1280, 720}}, ui::kDark).object();
    auto& spinner =
        ui::image(p.s, loading, "LoadingImage", {{0.5f, 0.5f}, {0, 0}, {80, 80}}, ui::kButton, "spinner");
    modal(loading).setActive(false);
    m->loadingPanel = &loading;
    m->loadingImge = &spinner.object();
}

// The mission-select page: 30 tiles in six rows of five, each with a lock
// badge; the detail area on the right; the start button and the no-energy notice.
void buildMissionSelect(MainMenuParts& p, Object& levels) {
    auto& rs = levels.add<RegionSelection>();
    rs.levelsObject = &levels;
    rs.mainObject = p.menu.mainObject;
    auto& list =
        ui::image(p.s, levels, "MissionList", {{0.3f, 0.55f}, {0, 0}, {700, 560}}, ui::kPanel).object();
    for (int i = 1; i <= RegionSelection::kMissions; ++i) {
        int row = (i - 1) / 5, col = (i - 1) % 5;
        Vec2 at{0.1f + 0.2f * col, 0.08f + 0.168f * row};
        auto& tile = ui::button(p.s, list, "MissionTile" + std::to_string(i), std::to_string(i),
                                {at, {0, 0}, {110, 80}});
        char op[16];
        std::snprintf(op, sizeof op, "Mission%02d", i);
        tile.bind(&rs, op);
        rs.mission[i - 1] = tile.object().get<engine::Image>();
        // The tile's tint is white when selected: a dark number reads on both tints.
        tile.object().child("Label")->get<engine::Text>()->color = {0.1f, 0.1f, 0.1f, 1};
        if (i >= 2)
            rs.lock[i] = &ui::image(p.s, tile.object(), "Lock" + std::to_string(i),
                                    {{1, 0}, {-14, 14}, {26, 26}}, {0.2f, 0.2f, 0.2f, 1}, "lock")
                              .object();
    }
    rs.chutiyapa = &ui::scrollbar(p.s, levels, "MissionScroll", {{0.3f, 0.55f}, {365, 0}, {20, 560}});
    rs.chutiyapa->topToBottom = true;  // mission 1 at the top of the list
    rs.chutiyapa->content = &list;     // and it follows the keyboard through the tiles

    auto& detail =
        ui::image(p.s, levels, "MissionDetail", {{0.78f, 0.5f}, {0, 0}, {480, 520}}, ui::kPanel).object();
    rs.missionName = &ui::text(p.s, detail, "MissionName", "", {{0.5f, 0.08f}, {0, 0}, {440, 50}}, 30);
    rs.missionDetails = &ui::text(p.s, detail, "MissionDetails", "", {{0.5f, 0.3f}, {0, 0}, {440, 140}}, 22);
    rs.mainObjective = &ui::text(p.s, detail, "MainObjective", "", {{0.5f, 0.52f}, {0, 0}, {440, 50}});
    struct Figure {
        engine::Ref<engine::Text>* slot;
        const char* name;
        const char* caption;
        Vec2 at;
    };
    const Figure figures[4] = {{&rs.cashReward, "MissionCashReward", "金钱", {0.3f, 0.65f}},
                               {&rs.goldReward, "MissionGoldReward", "黄金", {0.78f, 0.65f}},
                               {&rs.energyRequired, "EnergyRequired", "能量", {0.3f, 0.75f}},
                               {&rs.weaponRequired, "WeaponRequired", "武器", {0.78f, 0.75f}}};
    for (const Figure& f : figures) {
        ui::text(p.s, detail, std::string(f.name) + "Caption", f.caption, {f.at, {-110, 0}, {80, 36}}, 18);
        *f.slot = &ui::text(p.s, detail, f.name, "", {f.at, {0, 0}, {160, 40}});
    }
    rs.startMissionButton = &ui::button(p.s, detail, "StartMissionButton", "开始任务",
                                        {{0.5f, 0.9f}, {0, 0}, {260, 64}}, &rs, "StartMissionButton");
    // Top left, as on the other screens: at the bottom it lay over tile 26.
    ui::button(p.s, levels, "LevelsBackButton", "返回", {{0, 0}, {80, 40}, {120, 50}}, &rs, "Backbutton");

    auto& noEnergy =
        ui::image(p.s, levels, "NoEnergyPanel", {{0.5f, 0.5f}, {0, 0}, {520, 260}}, ui::kPanel).object();
    ui::text(p.s, noEnergy, "NoEnergyText", "能量不足", {{0.5f, 0.35f}, {0, 0}, {460, 60}}, 30);
    ui::button(p.s, noEnergy, "EnergyBackButton", "好", {{0.5f, 0.78f}, {0, 0}, {180, 56}}, &rs,
               "EnergyBack");
    modal(noEnergy).setActive(false);
    rs.noEnergyPanel = &noEnergy;
    auto& reload = levels.add<engine::AudioSource>();
    rs.reloadSource = &reload;
    rs.reloadSound = engine::SoundBank::get("boltReload");
    rs.loadingPanel = p.menu.loadingPanel;
    rs.loadingImge = p.menu.loadingImge;
}

// The energy meter beside the balances: "N / 10", its title, countdown and bar.
// It keeps a clear gap from the top bar's energy button on its left, and the
// "+" of the energy shop keeps one from it on its right.
void buildEnergyPanel(MainMenuParts& p, Object& page) {
    auto& panel = ui::image(p.s, page, "EnergyPanel", {{0.5f, 0}, {-40, 40}, {240, 64}}, ui::kDark).object();
    auto& energy = panel.add<game::EnergyManager>();
    energy.currentEnergyTextBox = &ui::text(p.s, panel, "EnergyText", "", {{0.3f, 0.35f}, {0, 0}, {120, 30}});
    energy.energyTitle = &ui::text(p.s, panel, "EnergyTitle", "", {{0.75f, 0.35f}, {0, 0}, {110, 30}}, 18);
    energy.energyTimer = &ui::text(p.s, panel, "EnergyTimer", "", {{0.75f, 0.8f}, {0, 0}, {110, 24}}, 16);
    auto& back = ui::image(p.s, panel, "EnergyBarBack", {{0.3f, 0.8f}, {0, 0}, {120, 10}}, ui::kPanel);
    auto& bar =
        ui::image(p.s, back.object(), "EnergyBar", {{0.5f, 0.5f}, {0, 0}, {120, 10}}, {0.3f, 0.7f, 1, 1});
    bar.fillMethod = engine::Image::Fill::Horizontal;
    energy.energyBar = &bar;
}

// Five days in a row, each with its highlight and tick mark, and the claim button.
void buildDailyBonus(MainMenuParts& p, Object& page) {
    auto& panel = ui::popup(p.s, p.canvas, "DailyBonusPanel", {{0.5f, 0.5f}, {0, 0}, {900, 420}});
    Object& o = panel.object();
    auto& bonus = o.add<game::DailyBonus>();
    ui::text(p.s, o, "DailyBonusTitle", "每日奖励", {{0.5f, 0.1f}, {0, 0}, {400, 50}}, 32);
    for (int i = 0; i < game::kBonusDays; ++i) {
        const game::BonusDay& d = game::kBonusCycle[i];
        Vec2 at{0.12f + 0.19f * i, 0.48f};
        auto& day = ui::image(p.s, o, "BonusDay" + std::to_string(i + 1), {at, {0, 0}, {150, 190}}, ui::kDark)
                        .object();
        bonus.glow[i] = &ui::image(p.s, day, "Glow" + std::to_string(i + 1),
                                   {{0.5f, 0.5f}, {0, 0}, {166, 206}}, {1, 0.8f, 0.2f, 0.6f})
                             .object();
        ui::text(p.s, day, "DayLabel", "第" + std::to_string(i + 1) + "天",
                 {{0.5f, 0.12f}, {0, 0}, {140, 34}});
        std::string currency = d.currency;
        ui::image(p.s, day, "DayPicture", {{0.5f, 0.5f}, {0, 0}, {70, 70}}, {1, 1, 1, 1}, currency);
        ui::text(p.s, day, "DayAmount", std::to_string(d.amount), {{0.5f, 0.85f}, {0, 0}, {140, 34}});
        bonus.checkmarks[i] = &ui::image(p.s, day, "Check" + std::to_string(i + 1),
                                         {{1, 0}, {-20, 20}, {34, 34}}, {0.2f, 0.9f, 0.2f, 1}, "check")
                                   .object();
        bonus.checkmarks[i]->setActive(false);
    }
    bonus.claimButton = &ui::button(p.s, o, "ClaimBonusButton", "领取", {{0.5f, 0.88f}, {0, 0}, {220, 60}},
                                    &bonus, "ClaimButton")
                             .object();
    ui::button(p.s, o, "DailyBonusClose", "X", {{1, 0}, {-30, 30}, {48, 48}}, &panel, "hide");

    auto& reward = ui::popup(p.s, p.canvas, "BonusRewardPanel", {{0.5f, 0.5f}, {0, 0}, {520, 320}});
    bonus.rewardTitle =
        &ui::text(p.s, reward.object(), "BonusRewardTitle", "", {{0.5f, 0.15f}, {0, 0}, {460, 50}}, 32);
    bonus.rewardImg = &ui::image(p.s, reward.object(), "BonusRewardImage",
                                 {{0.5f, 0.45f}, {0, 0}, {110, 110}}, {1, 1, 1, 1});
    bonus.rewardText =
        &ui::text(p.s, reward.object(), "BonusRewardText", "", {{0.5f, 0.7f}, {0, 0}, {460, 44}});
    ui::countUp(p.s, *bonus.rewardText);
    ui::button(p.s, reward.object(), "BonusRewardOk", "好", {{0.5f, 0.88f}, {0, 0}, {160, 50}}, &reward,
               "hide");
    bonus.rewardPanel = &reward;
    ui::button(p.s, page, "DailyBonusButton", "每日奖励", {{0, 0}, {60, 170}, {100, 44}}, &panel, "show");
}

// The wheel's wedges take the theme's two colours in turn.
const engine::Color kWedgeBrass{0.96f, 0.70f, 0.22f, 1};
const engine::Color kWedgeDusk{0.16f, 0.29f, 0.50f, 1};
const engine::Color kWedgeSlate{0.27f, 0.30f, 0.36f, 1};  // the stretch where the wheel turns on

// The wheel: eight wedges at their sectors' angles, brass and dusk blue in
// turn, on a disc that turns, each with its prize's coin and amount; a rim, a
// hub, a fixed pointer at the top, the two spin buttons and the countdown.

void buildWheel(MainMenuParts& p, Object& page) {
    auto& panel = ui::popup(p.s, p.canvas, "WheelPanel", {{0.5f, 0.5f}, {0, 0}, {820, 620}});
    Object& o = panel.object();
    // The timer lives on the main page: the countdown beside the wheel button runs with the panel closed.
    auto& timer = page.add<game::WheelOfFortune>();
    timer.inPanelTime = &ui::text(p.s, o, "InPanelTime", "", {{0.82f, 0.2f}, {0, 0}, {220, 44}}, 26);
    timer.hrstime = &ui::text(p.s, page, "WheelTime", "", {{0, 0}, {180, 230}, {160, 34}}, 18);

    // The disc behind the wedges shows in the gaps between them: the dividers.
    auto& wheel =
        ui::image(p.s, o, "Wheel", {{0.38f, 0.5f}, {0, 0}, {500, 500}}, {0.55f, 0.36f, 0.1f, 1}, "circle")
            .object();
    auto& spinner = wheel.add<game::SpinningRewardSystem>();
    auto& face = wheel.add<game::WheelFace>();
    face.radius = 150;
    // Sector k lies under the pointer while the wheel's angle is within its
    // range: its wedge runs clockwise from `from` to `to` on the resting
    // wheel. Angles are read from 0 to 360, so the last sector ends at 360,
    // and the stretch from 0 to the first sector pays nothing and turns the
    // wheel on: it is drawn as a wedge of its own with the spin-again arrow.
    const float firstFrom = game::kWheelSectorTable[0].from;
    auto addWedge = [&](std::string name, float from, float to, engine::Color c) {
        auto& wedge = ui::image(p.s, wheel, std::move(name), {{0.5f, 0.5f}, {0, 0}, {464, 464}}, c, "wedge");
        wedge.fillAmount = (to - from) / 360.f;
        wedge.raycastTarget = false;
        wedge.object().transform().setLocalEulerAngles(engine::Vec3(0, 0, -from));
    };
    addWedge("WheelSpinAgain", 0, firstFrom, kWedgeSlate);
    for (const game::WheelSector& sector : game::kWheelSectorTable)
        addWedge("Wedge" + std::to_string(sector.number), sector.from, std::min(sector.to, 360.f),
                 sector.number % 2 == 1 ? kWedgeBrass : kWedgeDusk);
    ui::image(p.s, wheel, "WheelRim", {{0.5f, 0.5f}, {0, 0}, {500, 500}}, {0.93f, 0.68f, 0.26f, 1},
              "wheelrim")
        .raycastTarget = false;
    // Each prize's coin and amount, upright on its wedge (WheelFace keeps them there).
    for (const game::WheelSector& sector : game::kWheelSectorTable) {
        bool brass = sector.number % 2 == 1, blank = sector.payout == game::Payout::Nothing;
        // The last wedge is half as wide: its coin is smaller and further out.
        float to = std::min(sector.to, 360.f);
        bool narrow = to - sector.from < 30;
        float side = narrow ? 40.f : 56.f;
        auto& slice = ui::group(p.s, wheel, "Sector" + std::to_string(sector.number),
                                {{0.5f, 0.5f}, {0, 0}, {110, side + 44}});
        std::string coin = blank ? std::string("icon:close") : std::string(sector.picture);
        engine::Color ink = brass ? engine::Color{0.25f, 0.13f, 0.02f, 1} : ui::kWhiteText;
        auto& icon =
            ui::image(p.s, slice, "SliceIcon", {{0.5f, 0}, {0, side / 2}, {side, side}},
                      blank ? engine::Color{ink.r, ink.g, ink.b, 0.55f} : engine::Color{1, 1, 1, 1}, coin);
        icon.raycastTarget = false;
        if (!blank) {
            auto& amount = ui::text(p.s, slice, "SliceText", std::to_string(sector.amount),
                                    {{0.5f, 1}, {0, -18}, {110, 32}},
                                    narrow ? engine::theme::kBody : engine::theme::kHeading);
            amount.text = "<b>" + amount.text + "</b>";
            amount.color = ink;
        }
        face.slices.push_back(&slice);
        face.middles.push_back(0.5f * (sector.from + to));
        face.radii.push_back(narrow ? 168.f : 0.f);
    }
    auto& again = ui::group(p.s, wheel, "SpinAgain", {{0.5f, 0.5f}, {0, 0}, {60, 60}});
    ui::image(p.s, again, "SpinAgainIcon", {{0.5f, 0.5f}, {0, 0}, {40, 40}}, ui::kWhiteText, "icon:refresh")
        .raycastTarget = false;
    face.slices.push_back(&again);
    face.middles.push_back(0.5f * firstFrom);
    face.radii.push_back(175.f);
    ui::image(p.s, wheel, "WheelHub", {{0.5f, 0.5f}, {0, 0}, {84, 84}}, {0.93f, 0.68f, 0.26f, 1}, "wheelhub")
        .raycastTarget = false;
    ui::image(p.s, o, "WheelPointer", {{0.38f, 0.5f}, {0, -255}, {46, 58}}, engine::theme::kDanger,
              "pointer");
    ui::button(p.s, o, "FreeSpinButton", "免费转动", {{0.82f, 0.4f}, {0, 0}, {220, 60}}, &spinner,
               "SpinFunction");
    ui::button(p.s, o, "VipSpinButton", "10 黄金", {{0.82f, 0.55f}, {0, 0}, {220, 60}}, &spinner, "VipSpin");
    ui::button(p.s, o, "WheelClose", "X", {{1, 0}, {-30, 30}, {48, 48}}, &panel, "hide");

    auto& reward =
        ui::image(p.s, o, "CashReward_Panel", {{0.5f, 0.5f}, {0, 0}, {480, 300}}, ui::kPanel).object();
    spinner.rewardImage =
        &ui::image(p.s, reward, "WheelRewardImage", {{0.5f, 0.35f}, {0, 0}, {100, 100}}, {1, 1, 1, 1});
    spinner.rewardText = &ui::text(p.s, reward, "WheelRewardText", "", {{0.5f, 0.68f}, {0, 0}, {440, 44}});
    ui::countUp(p.s, *spinner.rewardText);
    auto& ok = ui::button(p.s, reward, "WheelRewardOk", "好", {{0.5f, 0.88f}, {0, 0}, {160, 50}});
    ok.addListener([r = engine::Ref<Object>(&reward)] {
        if (r) r->setActive(false);
    });
    modal(reward).setActive(false);
    spinner.CashReward_Panel = &reward;
    ui::button(p.s, page, "WheelButton", "幸运转盘", {{0, 0}, {60, 230}, {100, 44}}, &panel, "show");
}

// The store: a cash tab and a gold tab over their pack lists.
void buildStore(MainMenuParts& p, Object& page) {
    auto& panel = ui::popup(p.s, p.canvas, "StorePanel", {{0.5f, 0.5f}, {0, 0}, {900, 520}});
    Object& o = panel.object();
    buildStoreTabs(p.s, o, {900, 520}, o.add<game::Inapphandler>());
    ui::button(p.s, o, "StoreClose", "X", {{1, 0}, {-30, 30}, {48, 48}}, &panel, "hide");
    ui::button(p.s, page, "StoreButton", "商店", {{0, 0}, {60, 290}, {100, 44}}, &panel, "show");
}

// The promotion banner along the bottom: one of the three sister apps at a time.
void buildBanner(MainMenuParts& p, Object& page) {
    auto& bannerRoot = ui::group(p.s, page, "PromotionBanner", {{0.5f, 1}, {0, -40}, {460, 60}});
    auto& banner = bannerRoot.add<game::VideoBannerHandler>();
    const char* names[3] = {"TolmaroBanner", "PellicorBanner", "SkarnetBanner"};
    const char* ops[3] = {"Tolmaro", "Pellicor", "Skarnet"};
    engine::Ref<Object>* slots[3] = {&banner.tolmaro, &banner.pellicor, &banner.skarnet};
    for (int i = 0; i < 3; ++i) {
        auto& b =
            ui::button(p.s, bannerRoot, names[i], ops[i], {{0.5f, 0.5f}, {0, 0}, {460, 60}}, &banner, ops[i]);
        *slots[i] = &b.object();
        if (i > 0) b.object().setActive(false);
    }
}

}  // namespace

void buildMainMenu(Scene& scene) {
    Object& canvas = ui::canvas(scene, "MainMenuCanvas");
    ui::backdrop(scene, canvas);
    auto& menu = canvas.add<MainMenuScript>();
    canvas.add<game::KeyboardShortcuts>();  // Escape: back
    canvas.add<engine::AudioListener>();
    auto& click = canvas.add<engine::AudioSource>();
    click.clip = engine::SoundBank::get("buttonClick");
    menu.buttonSound = &click;
    Object& music = scene.create("MenuMusic");
    auto& tune = music.add<engine::AudioSource>();
    tune.clip = engine::SoundBank::get("menuMusic");
    tune.loop = true;
    tune.volume = 0.45f;
    tune.playOnAwake = true;
    menu.armoryScene = kArmory;
    menu.barracksScene = kRegionLevels;
    MainMenuParts p{scene, canvas, menu};

    Object& main = ui::page(scene, canvas, "MainPage");
    Object& levels = ui::page(scene, canvas, "LevelsPanel");
    menu.mainObject = &main;
    menu.levelsPanel = &levels;

    buildTopBar(p, main);
    buildMissionCard(p, main);
    buildMainButtons(p, main);
    buildEnergyShop(p, main);
    buildSettings(p, main);
    buildEnergyPanel(p, main);
    buildDailyBonus(p, main);
    buildWheel(p, main);
    buildStore(p, main);
    buildBanner(p, main);
    buildTopBarShop(p);
    buildPopups(p);
    buildNotices(p);
    buildMissionSelect(p, levels);
    levels.setActive(false);
    ui::toast(scene);

    // Every button of the menu clicks.
    engine::Ref<MainMenuScript> clicker(&menu);
    for (auto* b : scene.findComponents<engine::Button>(true))
        b->addListener([clicker] {
            if (clicker) clicker->PlayButtonSound();
        });
}

}  // namespace scenes
