// The armory's purchase screen: the shown rifle with its name, tier, badge
// and stat bars, the strip of nine rifles with its arrows, the buy dialog,
// the refusal notice and the way on to the 3D showroom.
#include <string>

#include "engine/scene/Scene.h"
#include "game/armory/WeaponCatalogue.h"
#include "game/armory/WeaponSelection.h"
#include "game/menus/KeyboardShortcuts.h"
#include "scenes/Builders.h"
#include "scenes/MenuUi.h"
#include "scenes/SceneList.h"
#include "scenes/TopBarUi.h"

namespace scenes {

using engine::Object;
using engine::Scene;
using engine::Vec2;
using game::WeaponSelection;
namespace ui = scenes::ui;

namespace {

const engine::Color kStripCard{0.52f, 0.58f, 0.66f, 1};

// What the build steps share. It holds references only, so it must not outlive the scene, canvas
// and component it refers to.
struct ArmoryParts {
    Scene& s;
    Object& canvas;
    WeaponSelection& ws;
};

void buildShownRifle(ArmoryParts& p, Object& panel) {
    WeaponSelection& ws = p.ws;
    ws.name = &ui::text(p.s, panel, "GunName", "", {{0.5f, 0.1f}, {0, 0}, {500, 56}}, 36);
    ws.tier = &ui::text(p.s, panel, "GunTier", "", {{0.5f, 0.18f}, {0, 0}, {300, 40}});
    auto& display = ui::group(p.s, panel, "GunDisplay", {{0.35f, 0.45f}, {0, 0}, {560, 240}});
    // Ids run from 1 but the array from 0: Gun1Display with the picture "gun1" goes into guns[0].
    // The pictures are stacked on one spot, so two active at once would overlap.
    for (int id = 1; id <= WeaponSelection::kGuns; ++id)
        ws.guns[id - 1] =
            &ui::image(p.s, display, "Gun" + std::to_string(id) + "Display",
                       {{0.5f, 0.5f}, {0, 0}, {520, 200}}, {1, 1, 1, 1}, "gun" + std::to_string(id))
                 .object();
    // The three badges share one place and size, so they cover each other unless just one is
    // active.
    ws.lockedImage = &ui::image(p.s, panel, "LockedImage", {{0.35f, 0.7f}, {0, 0}, {160, 40}},
                                {0.6f, 0.1f, 0.1f, 1}, "locked")
                          .object();
    ws.unlockedImage = &ui::image(p.s, panel, "UnlockedImage", {{0.35f, 0.7f}, {0, 0}, {160, 40}},
                                  {0.2f, 0.6f, 0.2f, 1}, "unlocked")
                            .object();
    ws.equippedImage = &ui::image(p.s, panel, "EquippedImage", {{0.35f, 0.7f}, {0, 0}, {160, 40}},
                                  {0.9f, 0.7f, 0.1f, 1}, "equipped")
                            .object();
    const char* badgeTexts[3] = {"未解锁", "已拥有", "已装备"};
    // These point at the component's own references, which must be filled before the loop below:
    // it dereferences twice, once to reach the reference and once to reach the object.
    engine::Ref<Object>* badges[3] = {&ws.lockedImage, &ws.unlockedImage, &ws.equippedImage};
    for (int i = 0; i < 3; ++i)
        ui::text(p.s, **badges[i], "BadgeText", badgeTexts[i], {{0.5f, 0.5f}, {0, 0}, {160, 40}}, 22);
    // Centred on the same point as GunDisplay, 0.35 across and 0.45 down, so while active it lies
    // across the middle of the rifle's picture.
    auto& soon = ui::image(p.s, panel, "ComingSoonImage", {{0.35f, 0.45f}, {0, 0}, {300, 80}}, ui::kDark);
    ui::text(p.s, soon.object(), "ComingSoonText", "即将推出", {{0.5f, 0.5f}, {0, 0}, {300, 80}}, 32);
    ws.comingSoonImage = &soon.object();

    const char* stats[4] = {"Damage", "Range", "Stability", "ReloadTime"};
    const char* labels[4] = {"伤害", "射程", "稳定性", "装弹时间"};
    // Addresses of the component's fields, so the loop can store each bar in its own one. The
    // order must match stats and labels, or a bar would stand beside the wrong label.
    engine::Ref<engine::Image>* bars[4] = {&ws.damage, &ws.range, &ws.stability, &ws.reloadtime};
    for (int i = 0; i < 4; ++i) {
        // Rows lie a tenth of the panel apart: 0.35 for damage, then 0.45, 0.55 and 0.65 for
        // reload time.
        float y = 0.35f + 0.1f * i;
        ui::text(p.s, panel, std::string(stats[i]) + "Label", labels[i], {{0.72f, y}, {0, 0}, {140, 36}});
        auto& back = ui::image(p.s, panel, std::string(stats[i]) + "Back", {{0.86f, y}, {0, 0}, {200, 16}},
                               {0.3f, 0.3f, 0.33f, 1});
        auto& bar = ui::image(p.s, back.object(), std::string(stats[i]) + "Bar",
                              {{0.5f, 0.5f}, {0, 0}, {200, 16}}, ui::kButton);
        // With a horizontal fill the bar can show a part of its length while its rectangle stays
        // 200 wide; the grey back of the same size shows where it is not filled.
        bar.fillMethod = engine::Image::Fill::Horizontal;
        *bars[i] = &bar;
    }
}

void buildStrip(ArmoryParts& p, Object& panel) {
    WeaponSelection& ws = p.ws;
    auto& strip =
        ui::image(p.s, panel, "GunStrip", {{0.5f, 0.88f}, {0, 0}, {1100, 110}}, ui::kPanel).object();
    // Card centres step by 0.11 of the strip's width, from 0.06 for the first to 0.94 for the
    // ninth, so both ends keep the same margin. On a strip 1100 wide the step is 121, which leaves
    // 5 between cards 116 wide.
    for (int id = 1; id <= WeaponSelection::kGuns; ++id) {
        // Each rifle on a card of light steel, so its dark finish reads against the strip.
        auto& card = ui::image(p.s, strip, "StripCard" + std::to_string(id),
                               {{0.06f + 0.11f * (id - 1), 0.5f}, {0, 0}, {116, 92}}, kStripCard, "panel");
        card.raycastTarget = false;
        auto& pic = ui::image(p.s, card.object(), "StripGun" + std::to_string(id),
                              {{0.5f, 0.5f}, {0, 0}, {112, 88}}, {1, 1, 1, 1}, "gun" + std::to_string(id));
        // The lock is a child of its rifle's picture and is stored by slot, so each can be
        // switched without touching the picture. The offset of 12 is half its size, which tucks it
        // into the top right corner.
        ws.lock[id - 1] = &ui::image(p.s, pic.object(), "Lock" + std::to_string(id),
                                     {{1, 0}, {-12, 12}, {24, 24}}, {0.2f, 0.2f, 0.2f, 1}, "lock")
                               .object();
        ws.gunSprite[id - 1] = "gun" + std::to_string(id);
    }
    ws.gunScroll = &ui::scrollbar(p.s, panel, "GunScroll", {{0.5f, 0.97f}, {0, 0}, {1100, 14}});
    // Handlers are passed as text, here and for the buttons below, so renaming one in
    // WeaponSelection is not caught by the compiler.
    ws.gunPreviousButton = &ui::button(p.s, panel, "GunPreviousButton", "<",
                                       {{0.04f, 0.45f}, {0, 0}, {60, 90}}, &ws, "PreviousGunFunction")
                                .object();
    ws.gunNextButton = &ui::button(p.s, panel, "GunNextButton", ">", {{0.62f, 0.45f}, {0, 0}, {60, 90}}, &ws,
                                   "NextGunFunction")
                            .object();
}

// The buy and equip buttons share one place and size and would overlap if both were active. The
// component gets a reference to each, so it can choose between them.
void buildActions(ArmoryParts& p, Object& panel) {
    WeaponSelection& ws = p.ws;
    ws.buyGunButton = &ui::button(p.s, panel, "BuyGunButton", "购买", {{0.86f, 0.75f}, {0, 0}, {220, 64}},
                                  &ws, "BuyGunGenericButton")
                           .object();
    ws.nextButton =
        &ui::button(p.s, panel, "EquipButton", "装备", {{0.86f, 0.75f}, {0, 0}, {220, 64}}, &ws, "NextButton")
             .object();
    ui::button(p.s, panel, "ShowroomButton", "展厅", {{0.86f, 0.1f}, {0, 0}, {180, 56}}, &ws,
               "ShowroomButton");
    // A child of the canvas and not of the weapon panel, so switching that panel off does not take
    // the way back with it.
    ui::button(p.s, p.canvas, "ArmoryBackButton", "返回", {{0, 0}, {80, 40}, {120, 50}}, &ws, "BackButton");
}

void buildDialogs(ArmoryParts& p) {
    WeaponSelection& ws = p.ws;
    // The buy dialog and the refusal are pop-ups as the other screens' are:
    // while one shows, nothing beside it takes a press.
    auto& buy = ui::popup(p.s, p.canvas, "BuyPanel", {{0.5f, 0.5f}, {0, 0}, {640, 420}}).object();
    // The picture, name, level and prices start blank; the references stored here let the
    // component fill them for the rifle being bought.
    ws.buyGunImage = &ui::image(p.s, buy, "BuyGunImage", {{0.5f, 0.3f}, {0, 0}, {540, 130}}, {1, 1, 1, 1});
    ws.buyGunName = &ui::text(p.s, buy, "BuyGunName", "", {{0.5f, 0.08f}, {0, 0}, {400, 50}}, 32);
    ws.levelRequired = &ui::text(p.s, buy, "LevelRequired", "", {{0.5f, 0.52f}, {0, 0}, {400, 40}});
    // The button's own label is empty because the price text, laid over it at the same size, takes
    // its place and can be reached through its own reference.
    auto& cash = ui::button(p.s, buy, "BuyCashButton", "", {{0.3f, 0.75f}, {0, 0}, {220, 64}}, &ws,
                            "BuyMainFunctionCash");
    ws.buyGunPriceCash =
        &ui::text(p.s, cash.object(), "BuyGunPriceCash", "", {{0.5f, 0.5f}, {0, 0}, {220, 64}});
    auto& gold = ui::button(p.s, buy, "BuyGoldButton", "", {{0.7f, 0.75f}, {0, 0}, {220, 64}}, &ws,
                            "BuyMainFunctionGold");
    ws.buyGunPriceGold =
        &ui::text(p.s, gold.object(), "BuyGunPriceGold", "", {{0.5f, 0.5f}, {0, 0}, {220, 64}});
    ui::button(p.s, buy, "BackFromBuyButton", "X", {{1, 0}, {-30, 30}, {48, 48}}, &ws, "BackFromBuy");
    ws.buyPanel = &buy;

    // Over the dialog: why it would not sell, until it closes by itself or by its button.
    auto& cant = ui::popup(p.s, p.canvas, "CantBuyPanel", {{0.5f, 0.5f}, {0, 0}, {560, 300}}).object();
    ui::image(p.s, cant, "CantBuyIcon", {{0.5f, 0}, {0, 56}, {52, 52}}, engine::theme::kGold, "icon:warning")
        .raycastTarget = false;
    // Offsets count from the panel's top edge: the icon, centred at 56 and 52 high, ends at 82,
    // and this text, centred at 136 and 60 high, begins at 106.
    ws.cantBuyText = &ui::text(p.s, cant, "CantBuyText", "", {{0.5f, 0}, {0, 136}, {520, 60}}, 28);
    ui::button(p.s, cant, "CantBuyOkButton", "好", {{0.5f, 1}, {0, -54}, {160, 54}}, &ws, "CloseRefusal");
    ws.cantBuyPanel = &cant;

    auto& loading =
        ui::image(p.s, p.canvas, "LoadingPanel", {{0.5f, 0.5f}, {0, 0}, {1280, 720}}, ui::kDark).object();
    ws.loadingImage =
        &ui::image(p.s, loading, "LoadingImage", {{0.5f, 0.5f}, {0, 0}, {80, 80}}, ui::kButton, "spinner")
             .object();
    // This panel is a plain image of 1280 by 720 and would cover the screen from the start if it
    // were left active.
    loading.setActive(false);
    ws.loadingPanel = &loading;
}

}  // namespace

void buildArmory(Scene& scene) {
    Object& canvas = ui::canvas(scene, "ArmoryCanvas");
    ui::backdrop(scene, canvas);
    // The component has to exist before the build steps run, since they write their objects into
    // its fields and hand its address to the buttons.
    auto& ws = canvas.add<WeaponSelection>();
    canvas.add<game::KeyboardShortcuts>();  // Escape: back
    ws.showroomScene = kShowroom;
    ArmoryParts p{scene, canvas, ws};
    Object& panel = ui::page(scene, canvas, "WeaponPanel");
    ws.weaponPanel = &panel;
    buildShownRifle(p, panel);
    buildStrip(p, panel);
    buildActions(p, panel);
    buildCompactTopBar(scene, canvas, canvas, {{0.5f, 0}, {0, 26}, {640, 44}});
    buildDialogs(p);
    ui::toast(scene);
    ui::clickSounds(scene, canvas);
}

}  // namespace scenes
