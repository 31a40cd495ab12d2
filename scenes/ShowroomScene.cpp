// The 3D showroom: six rifles on a lit stand, the camera that slides in for
// inspection, the picture strip, the action buttons, the buy panel and the
// upgrade panel.
#include <string>

#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Visuals.h"
#include "engine/ui/TouchArea.h"
#include "game/armory/UpgradeColliderCheck.h"
#include "game/armory/WeaponCatalogue.h"
#include "game/armory/WeaponColliderCheck.h"
#include "game/armory/WeaponSelectionCameraRotate.h"
#include "game/armory/WeaponSelectionSceneNew.h"
#include "game/armory/WeaponsUpgrasHandler.h"
#include "game/armory/rotatinGuns.h"
#include "game/menus/KeyboardShortcuts.h"
#include "scenes/Builders.h"
#include "scenes/MenuUi.h"
#include "scenes/SceneList.h"
#include "scenes/TopBarUi.h"

namespace scenes {

using engine::Color;
using engine::MeshRenderer;
using engine::Object;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;
using game::WeaponSelectionSceneNew;
using game::WeaponsUpgrasHandler;
namespace ui = scenes::ui;

namespace {

// Makes one primitive as its own object under the parent. Position, size and turn are all local,
// and the size goes on the part alone, so a parent such as a rifle or the pivot keeps unit scale
// and does not stretch its other children.
Object& part(Scene& s, Object& parent, const char* name, MeshRenderer::Shape shape, Vec3 at, Vec3 size,
             Color c, Vec3 euler = Vec3(0)) {
    Object& o = s.create(name, &parent);
    o.transform().setLocalPosition(at);
    o.transform().setLocalScale(size);
    o.transform().setLocalEulerAngles(euler);
    auto& m = o.add<MeshRenderer>();
    m.shape = shape;
    m.color = c;
    return o;
}

// A rifle lying along x: stock, body, barrel, scope and magazine. Longer,
// darker and heavier with each gun id.
Object& rifle(Scene& s, Object& parent, int id) {
    Object& r = s.create("Rifle" + std::to_string(id), &parent);
    // One body colour per rifle, read with id - 1, so ids must stay within 1 to 6. A further rifle
    // needs an entry here first, or the lookup runs past the end of the array.
    const Color bodies[6] = {{0.25f, 0.27f, 0.22f, 1}, {0.2f, 0.2f, 0.22f, 1}, {0.35f, 0.3f, 0.2f, 1},
                             {0.15f, 0.17f, 0.15f, 1}, {0.3f, 0.32f, 0.3f, 1}, {0.12f, 0.12f, 0.14f, 1}};
    const Color metal{0.1f, 0.1f, 0.11f, 1};
    // Gives 1.08 for rifle 1 and 1.48 for rifle 6. The factor spreads the parts along x and
    // stretches the barrel, while the other parts keep their size: the stock's centre moves from
    // about -0.59 to -0.81.
    float length = 1.0f + 0.08f * id;
    Color body = bodies[id - 1];
    using Shape = MeshRenderer::Shape;
    part(s, r, "Stock", Shape::Box, {-0.55f * length, -0.03f, 0}, {0.35f, 0.14f, 0.06f}, body);
    part(s, r, "Body", Shape::Box, {-0.1f * length, 0, 0}, {0.55f, 0.12f, 0.07f}, body);
    // The cylinder's length runs along its own y axis, which is why the stretched value is the
    // middle one. The quarter turn about z then lays it along the rifle's x axis, as it does for
    // the scope.
    part(s, r, "Barrel", Shape::Cylinder, {0.45f * length, 0.02f, 0}, {0.03f, 0.35f * length, 0.03f}, metal,
         {0, 0, 90});
    part(s, r, "Scope", Shape::Cylinder, {-0.05f * length, 0.11f, 0}, {0.05f, 0.17f, 0.05f}, metal,
         {0, 0, 90});
    part(s, r, "Magazine", Shape::Box, {-0.05f * length, -0.12f, 0}, {0.08f, 0.14f, 0.05f}, metal,
         {0, 0, -10});
    return r;
}

// Bundles what the build steps share. It holds references only, so it must not outlive the scene,
// canvas and controller it was made from. The steps leave their results in the fields of `show`.
struct ShowroomParts {
    Scene& s;
    Object& canvas;
    WeaponSelectionSceneNew& show;
};

// Builds the 3D half of the scene and links it to the controller. The sun, cameras and camera
// points stand at the top of the scene, while the stand, lamps, emblem and rifles go under one
// group, so that switching or moving the group leaves the cameras alone.
void buildWorld(ShowroomParts& p) {
    Scene& s = p.s;
    WeaponSelectionSceneNew& show = p.show;
    Object& sun = s.create("Sun");
    sun.transform().setEulerAngles({50, 30, 0});
    sun.add<engine::Light>();

    Object& camera = s.create("ShowroomCamera");
    camera.tag = "MainCamera";
    camera.transform().setPosition({0, 1.4f, -3.2f});
    camera.transform().setEulerAngles({12, 0, 0});
    camera.add<engine::Camera>().background = {0.08f, 0.09f, 0.11f, 1};
    show.initialCamera = &camera;
    // A separate marker keeps the starting position, so it is still known after the camera itself
    // has moved. Only the position is copied; the camera's 12 degree tilt is not.
    Object& rest = s.create("InitCameraPoint");
    rest.transform().setPosition(camera.transform().position());
    show.initcameraPoint = &rest;
    Object& close = s.create("FocusedCamera");
    close.transform().setPosition({0, 1.15f, -1.6f});
    close.transform().setEulerAngles({10, 0, 0});
    // The close camera stands at half the distance, z -1.6 against -3.2. It copies the first
    // camera's background so that the backdrop keeps its colour when the view changes from one to
    // the other.
    close.add<engine::Camera>().background = camera.get<engine::Camera>()->background;
    // Starts inactive, so the scene opens with the tagged main camera as its only active one.
    close.setActive(false);
    show.focusedCamera = &close;

    // Left without a position, so this point is the origin. The focused point lies 0.1 higher and
    // 0.4 nearer the cameras, which look along +z from negative z.
    Object& initialPoint = s.create("CameraInitailPoint");
    Object& focusedPoint = s.create("CameraFocusedPoint");
    focusedPoint.transform().setPosition({0, 0.1f, -0.4f});
    show.cameraInitailPoint = &initialPoint;
    show.cameraFocusedPoint = &focusedPoint;

    Object& group = s.create("GunsAndAmbiance");
    show.gunsAndAmbiance = &group;
    using Shape = MeshRenderer::Shape;
    part(s, group, "Floor", Shape::Plane, {0, 0, 0}, {8, 1, 8}, {0.18f, 0.18f, 0.2f, 1});
    part(s, group, "Stand", Shape::Cylinder, {0, 0.35f, 0}, {0.9f, 0.35f, 0.9f}, {0.3f, 0.3f, 0.33f, 1});
    // The two point lights mirror each other at x -1.5 and 1.5, in front of the stand and above
    // it, and add to the sun's light.
    for (int i = 0; i < 2; ++i) {
        Object& lamp = s.create(i == 0 ? "LampLeft" : "LampRight", &group);
        lamp.transform().setLocalPosition({i == 0 ? -1.5f : 1.5f, 2.2f, -0.8f});
        auto& l = lamp.add<engine::Light>();
        l.kind = engine::Light::Kind::Point;
        l.range = 6;
        l.intensity = 1.4f;
    }
    // A cylinder only 0.02 thick, tipped a quarter turn about x so that its round face looks
    // towards the cameras instead of up. It hangs behind the stand at z 2.5.
    Object& emblem = part(s, group, "Emblem", Shape::Cylinder, {0, 1.6f, 2.5f}, {0.6f, 0.02f, 0.6f},
                          {0.85f, 0.55f, 0.1f, 1}, {90, 0, 0});
    emblem.add<game::rotatinGuns>();

    // The rifles hang from this pivot, so turning it turns whichever rifle is shown about the
    // middle of the stand. The group is at the origin, so the local height of 0.95 is also the
    // height in the world.
    Object& pivot = s.create("CameraRotatePoint", &group);
    pivot.transform().setLocalPosition({0, 0.95f, 0});
    pivot.add<game::WeaponSelectionCameraRotate>();
    show.cameraRotatePoint = &pivot;
    // Ids count from 1 but `guns` counts from 0. The rifles all share the pivot's position and
    // none is deactivated here, so they overlap until the others are switched off.
    for (int id = 1; id <= WeaponSelectionSceneNew::kRifles; ++id) show.guns[id - 1] = &rifle(s, pivot, id);
}

// Lays out the six picture buttons. Each sends the controller a message named after its id,
// Gun1Button to Gun6Button, so these strings must stay in step with the names the controller
// answers to.
void buildStrip(ShowroomParts& p, Object& mainPanel) {
    WeaponSelectionSceneNew& show = p.show;
    Object& list =
        ui::image(p.s, mainPanel, "WeaponsPanel", {{0.5f, 1}, {0, -90}, {1100, 130}}, ui::kPanel).object();
    show.weaponsPanel = &list;
    const char* names[6] = {"Xm109_Unselected",       "Tac330_Unselected", "Xm500_Unselected",
                            "Cheyatam200_Unselected", "Dmr25_Unselected",  "Dsr50_Unselected"};
    for (int id = 1; id <= 6; ++id) {
        // Spreads the centres evenly from 0.09 to 0.91 of the panel's width. On 1100 units the
        // step is about 180, which leaves some 20 between buttons 160 wide. Another button would
        // need a smaller step.
        Vec2 at{0.09f + 0.164f * (id - 1), 0.45f};
        auto& b = ui::button(p.s, list, names[id - 1], "", {at, {0, 0}, {160, 96}}, &show,
                             "Gun" + std::to_string(id) + "Button");
        // A light steel face, so the rifle's dark finish reads on it.
        b.object().get<engine::Image>()->color = engine::Color{0.52f, 0.58f, 0.66f, 1};
        ui::image(p.s, b.object(), "Picture", {{0.5f, 0.5f}, {0, 0}, {154, 84}}, {1, 1, 1, 1},
                  "gun" + std::to_string(id));
        show.selectedGunsImages[id - 1] =
            &ui::image(p.s, b.object(), "Selected", {{0.5f, 1}, {0, 6}, {160, 6}}, {1, 1, 1, 1}).object();
        // Only rifle 1 starts marked, in agreement with the scroll position set below for the same
        // rifle.
        show.selectedGunsImages[id - 1]->setActive(id == 1);
        // Rifle 1 gets no lock. Note the two ways of indexing: `lock` and `gunImg` use the id
        // itself, leaving elements 0 and 1 unset here, while `guns` and `selectedGunsImages` use
        // id - 1.
        if (id >= 2) {
            show.lock[id] = &ui::image(p.s, b.object(), "Lock" + std::to_string(id),
                                       {{1, 0}, {-14, 14}, {26, 26}}, {0.2f, 0.2f, 0.2f, 1}, "lock")
                                 .object();
            show.gunImg[id] = "gun" + std::to_string(id);
        }
    }
    show.weaponScroll = &ui::scrollbar(p.s, list, "WeaponScroll", {{0.5f, 1}, {0, -8}, {1080, 12}});
    show.weaponScroll->setValue(WeaponSelectionSceneNew::stripPosition(1));
    show.weaponScroll->content = &list;  // follows the keyboard focus along the rifles
    // The collider is a trigger, so it reports overlaps without pushing anything. It has to be
    // added before the check is given it, because the check's reference is looked up on this same
    // object.
    auto& centre = p.s.create("StripCentre", &list);
    centre.add<engine::BoxCollider>().isTrigger = true;
    auto& check = centre.add<game::WeaponColliderCheck>();
    check.weaponScript = &show;
    check.thisCollider = centre.get<engine::BoxCollider>();
}

// Equip and buy are placed at exactly the same spot and both start active, so one of them must be
// hidden for the other to be usable. Upgrade sits 0.11 of the 720 high panel lower, about 79
// units, which clears their height of 60.
void buildActions(ShowroomParts& p, Object& mainPanel) {
    WeaponSelectionSceneNew& show = p.show;
    // The theme's coins, as every other balance shows them.
    ui::image(p.s, mainPanel, "GoldIcon", {{1, 0}, {-330, 40}, {32, 32}}, {1, 1, 1, 1}, "gold");
    show.gold = &ui::text(p.s, mainPanel, "GoldText", "0", {{1, 0}, {-250, 40}, {120, 40}});
    ui::image(p.s, mainPanel, "CashIcon", {{1, 0}, {-170, 40}, {32, 32}}, {1, 1, 1, 1}, "cash");
    show.cash = &ui::text(p.s, mainPanel, "CashText", "0", {{1, 0}, {-80, 40}, {140, 40}});
    show.equipButton = &ui::button(p.s, mainPanel, "EquipButton", "装备", {{0.85f, 0.45f}, {0, 0}, {200, 60}},
                                   &show, "EquipFunction")
                            .object();
    show.upgradeButton = &ui::button(p.s, mainPanel, "UpgradeButton", "升级",
                                     {{0.85f, 0.56f}, {0, 0}, {200, 60}}, &show, "UpgradesButton")
                              .object();
    show.BuyButton = &ui::button(p.s, mainPanel, "BuyButton", "购买", {{0.85f, 0.45f}, {0, 0}, {200, 60}},
                                 &show, "BuyButtonFunction")
                          .object();
    show.animationButton = &ui::button(p.s, mainPanel, "AnimationButton", "查看",
                                       {{0.15f, 0.5f}, {0, 0}, {160, 56}}, &show, "AnimationButton")
                                .object();
    ui::button(p.s, mainPanel, "ShowroomBackButton", "返回", {{0, 0}, {80, 40}, {120, 50}}, &show,
               "BackToMain");
    // Hangs from the canvas, unlike the other buttons here, so that it can be shown while the main
    // panel is hidden. It starts inactive because no inspection is under way when the scene opens.
    show.animationCloseButton = &ui::button(p.s, p.canvas, "AnimationCloseButton", "X",
                                            {{1, 0}, {-50, 50}, {60, 60}}, &show, "AnimationCloseFunction")
                                     .object();
    show.animationCloseButton->setActive(false);
}

// Makes an empty form: title, picture, prices and the refusal text carry no content yet, and the
// controller gets references to fill them for the chosen rifle.
void buildBuyPanel(ShowroomParts& p) {
    WeaponSelectionSceneNew& show = p.show;
    auto& panel = ui::popup(p.s, p.canvas, "ShowroomBuyPanel", {{0.5f, 0.5f}, {0, 0}, {640, 420}});
    Object& o = panel.object();
    show.BuyTitleText = &ui::text(p.s, o, "BuyTitleText", "", {{0.5f, 0.08f}, {0, 0}, {400, 50}}, 32);
    show.buyImage = &ui::image(p.s, o, "BuyImage", {{0.5f, 0.32f}, {0, 0}, {360, 120}}, {1, 1, 1, 1});
    // The button's own label stays empty. The price is a separate text of the same size laid over
    // it, which gives the controller something to rewrite, and the gold button works the same way.
    auto& cash =
        ui::button(p.s, o, "ShowroomBuyCash", "", {{0.3f, 0.7f}, {0, 0}, {220, 64}}, &show, "BuyWithCash");
    show.cashPrice = &ui::text(p.s, cash.object(), "CashPrice", "", {{0.5f, 0.5f}, {0, 0}, {220, 64}});
    auto& gold =
        ui::button(p.s, o, "ShowroomBuyGold", "", {{0.7f, 0.7f}, {0, 0}, {220, 64}}, &show, "BuyWithGold");
    show.goldPrice = &ui::text(p.s, gold.object(), "GoldPrice", "", {{0.5f, 0.5f}, {0, 0}, {220, 64}});
    show.cantBuyText = &ui::text(p.s, o, "ShowroomCantBuyText", "", {{0.5f, 0.88f}, {0, 0}, {560, 40}});
    // Closing is sent to the popup itself, not to the controller, so no controller method runs
    // when the player backs out of a purchase.
    ui::button(p.s, o, "ShowroomBuyClose", "X", {{1, 0}, {-30, 30}, {48, 48}}, &panel, "hide");
    show.buyPanel = &panel;
}

// Four attribute rows, each with its button, highlight, texts and five bar
// segments, and the selection box that slides between the rows' points.
void buildUpgradePanel(ShowroomParts& p) {
    auto& panel = ui::popup(p.s, p.canvas, "UpgradePanel", {{0.5f, 0.5f}, {0, 0}, {820, 520}});
    Object& o = panel.object();
    auto& up = o.add<WeaponsUpgrasHandler>();
    up.speed = 600;
    // Starts on the first row, at that row's anchor and offset. At 230 by 86 it shows a margin of
    // 5 on each side around a button of 220 by 76.
    auto& box = ui::image(p.s, o, "SelectionBox", {{0.3f, 0.2f}, {0, 0}, {230, 86}}, {1, 0.8f, 0.2f, 0.5f});
    up.selectionBox = &box.object();
    const char* names[4] = {"Damage", "Range", "Stability", "Zoom"};
    const char* labels[4] = {"伤害", "射程", "稳定性", "变焦"};
    const char* triggers[4] = {"DamageUpgradeUnselected", "rangeUpgradeUnselected",
                               "StabilityUpgradeUnselected", "ZoomUpgradeUnselected"};
    // These tables hold the addresses of the handler's fields, so that one loop can fill them all.
    // Element i must mean the same attribute in every table, in the order damage, range,
    // stability, zoom; swapping entries in one alone would wire a row to another row's texts or
    // bars.
    engine::Ref<Object>* marks[4] = {&up.damageSelected, &up.rangeSelected, &up.stabilitySelected,
                                     &up.zoomSelected};
    engine::Ref<Object>* points[4] = {&up.firstPoint, &up.secondPoint, &up.thirdPoint, &up.fourthPoint};
    engine::Ref<engine::Text>* current[4] = {&up.currentDamage, &up.currentRange, &up.currentStability,
                                             &up.currentZoom};
    engine::Ref<engine::Text>* increased[4] = {&up.increasedDamage, &up.increasedRange,
                                               &up.increasedStability, &up.increasedZoom};
    WeaponsUpgrasHandler::Segments* bars[4] = {&up.damageImages, &up.rangeImages, &up.stabilityImages,
                                               &up.zoomImages};
    const char* increases[4] = {"+5 伤害", "+10 射程", "+5 稳定性", "+1 变焦"};
    for (int i = 0; i < 4; ++i) {
        // Every row sits at the same anchor as the box, one row lower each, so
        // that the box reaches a row by its layout offset alone.
        Vec2 offset{0, 100.f * i};
        auto& b = ui::button(p.s, o, triggers[i], labels[i], {{0.3f, 0.2f}, offset, {220, 76}}, &up,
                             std::string(names[i]) + "Button");
        Object& point = ui::group(p.s, o, std::string(names[i]) + "Point", {{0.3f, 0.2f}, offset, {1, 1}});
        *points[i] = &point;
        *marks[i] = &ui::image(p.s, b.object(), std::string(names[i]) + "Selected",
                               {{0, 0.5f}, {-8, 0}, {8, 70}}, {1, 1, 1, 1})
                         .object();
        (*marks[i])->setActive(i == 0);
        *current[i] =
            &ui::text(p.s, o, "Current" + std::string(names[i]), "当前", {{0.55f, 0.2f}, offset, {160, 36}});
        *increased[i] = &ui::text(p.s, o, "Increased" + std::string(names[i]), increases[i],
                                  {{0.85f, 0.2f}, offset, {160, 36}});
        (*increased[i])->setEnabled(i == 0);
        // With five segments the offsets are -60, -30, 0, 30 and 60, so the bar is centred on its
        // anchor with gaps of 6 between pieces 24 wide. The -60 assumes that count and must change
        // with it.
        for (int k = 0; k < WeaponsUpgrasHandler::kSegments; ++k) {
            // An empty slot under each segment, so that a low level reads as a short bar.
            Vec2 at = offset + Vec2(30.f * k - 60, 30);
            ui::image(p.s, o, std::string(names[i]) + "Slot" + std::to_string(k + 1),
                      {{0.5f, 0.2f}, at, {24, 12}}, {0.35f, 0.35f, 0.38f, 1});
            (*bars[i])[k] = &ui::image(p.s, o, std::string(names[i]) + "Segment" + std::to_string(k + 1),
                                       {{0.5f, 0.2f}, at, {24, 12}}, ui::kButton)
                                 .object();
        }
        // The touch object is a child of the row's button and so moves with it. Its trigger
        // collider gives the check something to compare without acting as a solid body.
        auto& touch = p.s.create(std::string(names[i]) + "Touch", &b.object());
        touch.add<engine::BoxCollider>().isTrigger = true;
        auto& check = touch.add<game::UpgradeColliderCheck>();
        check.upgradeScript = &up;
        check.thisCollider = touch.get<engine::BoxCollider>();
    }
    // Goes to the showroom controller, not to the upgrade handler on this panel, since the
    // controller is the one that holds the panel's reference.
    ui::button(p.s, o, "BackFromUpgradeButton", "返回", {{1, 0}, {-70, 40}, {120, 50}}, &p.show,
               "BackFromUpgrade");
    p.show.upgradePanel = &panel;
}

}  // namespace

// The controller is created first because the later steps store references in it and name it as
// the target of their buttons. The world and the interface are then built around that one object.
void buildShowroom(Scene& scene) {
    Object& root = scene.create("Showroom");
    auto& show = root.add<WeaponSelectionSceneNew>();
    show.backScene = kMainMenu;
    Object& canvas = ui::canvas(scene, "ShowroomCanvas");
    canvas.add<game::KeyboardShortcuts>();  // Escape: back
    ShowroomParts p{scene, canvas, show};
    buildWorld(p);
    // Drags on the empty screen turn the rifle on its stand (read while inspecting).
    ui::page(scene, canvas, "RotateArea").add<engine::TouchArea>().areaName = "rot";
    auto& main = ui::popup(scene, canvas, "MainPanel", {{0.5f, 0.5f}, {0, 0}, {1280, 720}}, true);
    // Fully transparent, because this panel covers the whole 1280 by 720 layout and would
    // otherwise hide the rifle behind it.
    main.object().get<engine::Image>()->color = {0, 0, 0, 0};
    show.mainPanel = &main;
    buildStrip(p, main.object());
    // Must come before the top bar, which is handed the gold and cash texts created in this step;
    // in the other order it would get empty references.
    buildActions(p, main.object());
    // Narrower than elsewhere: the showroom's own balances stand at the right.
    buildCompactTopBar(scene, canvas, main.object(), {{0.5f, 0}, {-40, 26}, {400, 44}}, show.gold.get(),
                       show.cash.get());
    buildBuyPanel(p);
    buildUpgradePanel(p);
    ui::toast(scene);  // the top bar's energy shop answers here too
}

}  // namespace scenes
