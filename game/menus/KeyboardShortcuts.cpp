#include "game/menus/KeyboardShortcuts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widgets.h"

namespace game {

using engine::Object;
using Back = KeyboardShortcuts::Back;

namespace {

// The start screen: Escape asks whether to leave the game, and again says no.
constexpr Back kStartGame[] = {
    {"Canvas", "QuitGameButton"},
    {"LeavePanel", "LeaveNoButton"},
};

// The main menu: its two pages, then the pop-ups over them.
constexpr Back kMainMenu[] = {
    {"MainPage", "BackButton"},  // opens the exit question
    {"LevelsPanel", "LevelsBackButton"},
    {"NoEnergyPanel", "EnergyBackButton"},
    {"WelcomePanel", nullptr},  // the gift is claimed, not dismissed
    {"RewardPanel", "RewardOkButton"},
    {"ExitPanel", "QuitNoButton"},
    {"EnergyShop", "EnergyShopClose"},
    {"SettingsPanel", "SettingsClose"},
    {"DailyBonusPanel", "DailyBonusClose"},
    {"BonusRewardPanel", "BonusRewardOk"},
    {"WheelPanel", "WheelClose"},
    {"CashReward_Panel", "WheelRewardOk"},
    {"StorePanel", "StoreClose"},
    {"NoInternetPanel", "OkButton"},
    {"TopBarEnergyShop", "TopBarEnergyClose"},
    {"LoadingPanel", nullptr},
};

// The mission: the HUD pauses; the pause and settings panels close; a
// result panel goes where its main-menu button goes.
constexpr Back kMission[] = {
    {"HUD", "General.PauseFunction"},
    {"MissionPanel", nullptr},  // the briefing is left with its start button
    {"CompletePanel", "MainMenuButton"},
    {"FailedPanel", "FailedMainMenuButton"},
    {"PausePanel", "ResumeButton"},
    {"SettingsPanel", "SettingsCloseButton"},
    {"CrossPromoPanel", "ClosePromoButton"},
    {"LoadingOverlay", nullptr},
    {"Background", "BackToMenuButton"},  // a mission that could not be built
};

constexpr Back kArmory[] = {
    {"WeaponPanel", "ArmoryBackButton"},       {"BuyPanel", "BackFromBuyButton"},
    {"CantBuyPanel", "CantBuyOkButton"},       {"TopBarEnergyShop", "TopBarEnergyClose"},
    {"TopBarSettings", "TopBarSettingsClose"}, {"LoadingPanel", nullptr},
};

constexpr Back kShowroom[] = {
    {"MainPanel", "ShowroomBackButton"},
    {"AnimationCloseButton", "AnimationCloseButton"},  // inspecting the rifle
    {"ShowroomBuyPanel", "ShowroomBuyClose"},
    {"UpgradePanel", "BackFromUpgradeButton"},
    {"TopBarEnergyShop", "TopBarEnergyClose"},
    {"TopBarSettings", "TopBarSettingsClose"},
};

constexpr Back kRegionLevels[] = {
    {"RegionCanvas", "RegionBackButton"},
    {"ErrorPanel", "CloseErrorButton"},
    {"InAppPanel", "CloseInappButton"},
    {"GetEnergyPanel", "CloseGetEnergyButton"},
    {"TopBarEnergyShop", "TopBarEnergyClose"},
    {"TopBarSettings", "TopBarSettingsClose"},
    {"LoadingPanel", nullptr},
};

struct Screen {
    std::string_view scene;
    std::span<const Back> table;
};
constexpr Screen kScreens[] = {
    {"StartGame", kStartGame}, {"UI_MainMenu", kMainMenu}, {"MissionScene", kMission},
    {"Armory", kArmory},       {"Showroom", kShowroom},    {"RegionLevels", kRegionLevels},
};

bool insideAnotherCanvas(const Object& o) {
    for (const engine::Transform* t = o.transform().parent(); t; t = t->parent())
        if (t->object().get<engine::Canvas>()) return true;
    return false;
}

// A pop-up on its way out (shrinking after a hide) no longer counts, nor
// does anything inside it. One that a scene shows from the start has never
// been shown by show(), but stands at full size.
bool closing(const Object& o) {
    const auto* p = o.get<engine::PopupPanel>();
    return p && !p->shown() && p->scale < 1;
}

// Depth first in the order the interface is drawn, so the last match is on top.
void walk(Object& o, std::span<const Back> table, const Back*& top, Object*& topObject) {
    if (!o.activeSelf() || closing(o)) return;
    for (const Back& b : table)
        if (o.name == b.panel) {
            top = &b;
            topObject = &o;
        }
    for (engine::Transform* child : o.transform().children()) walk(child->object(), table, top, topObject);
}

Object* findIn(Object& root, std::string_view name) {
    if (root.name == name) return &root;
    for (engine::Transform* child : root.transform().children())
        if (Object* o = findIn(child->object(), name)) return o;
    return nullptr;
}

}  // namespace

std::span<const Back> KeyboardShortcuts::backTable(std::string_view sceneName) {
    for (const Screen& s : kScreens)
        if (s.scene == sceneName) return s.table;
    return {};
}

void KeyboardShortcuts::update() {
    if (engine::Input::getKeyDown(engine::Key::Escape)) back();
}

const Back* KeyboardShortcuts::topmost(Object** panel) const {
    std::span<const Back> table = backTable(scene().name());
    if (table.empty()) return nullptr;
    // Canvases as the renderer orders them: enabled ones, by sorting order, ties in scene order.
    std::vector<engine::Canvas*> canvases;
    for (engine::Canvas* c : scene().findComponents<engine::Canvas>())
        if (c->enabled() && !insideAnotherCanvas(c->object())) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    const Back* top = nullptr;
    Object* topObject = nullptr;
    for (engine::Canvas* c : canvases) walk(c->object(), table, top, topObject);
    if (panel) *panel = topObject;
    return top;
}

bool KeyboardShortcuts::back() {
    Object* panel = nullptr;
    const Back* top = topmost(&panel);
    if (!top || !top->control || !panel) return false;
    return use(*top, *panel);
}

bool KeyboardShortcuts::use(const Back& entry, Object& panel) {
    std::string_view control = entry.control;
    if (auto dot = control.find('.'); dot != std::string_view::npos) {
        engine::Component* c = scene().findComponentByClass(control.substr(0, dot));
        const engine::OpInfo* op = c ? c->members().findOp(control.substr(dot + 1)) : nullptr;
        if (!op) return false;
        op->call("");
        return true;
    }
    Object* o = findIn(panel, control);
    if (!o) o = scene().find(control);
    auto* button = o ? o->get<engine::Button>() : nullptr;
    return button && button->click();
}

void KeyboardShortcuts::reflect(engine::Members& m) {
    m.op("back", [this] { back(); });
}

}  // namespace game
