/*
 * Runs the rifle showroom by polling: the handlers mostly set selectedGun or a travel flag, and
 * update() then brings cameras, locks, balances, models and picture strip into line on every
 * frame. Ownership and money are read afresh from the stored preferences, so a purchase needs no
 * refresh call of its own. Inspect mode is shared with WeaponSelectionCameraRotate through its
 * static inspectBool, which the two animation handlers switch together with the travel flags.
 * Scene references may be left empty, as they are tested before use.
 */
#include "game/armory/WeaponSelectionSceneNew.h"

#include <cstdio>

#include "engine/app/Runtime.h"
#include "engine/core/Math.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Object.h"
#include "engine/time/Time.h"
#include "game/armory/WeaponCatalogue.h"
#include "game/armory/WeaponSelectionCameraRotate.h"

namespace game {

using engine::Prefs::getInt;

namespace {
void setActive(const engine::Ref<engine::Object>& o, bool on) {
    if (o) o->setActive(on);
}
// Indexed by gun id, hence the extra element; ids 0 and 1 stay blank because BuyButtonFunction
// turns them away.
const char* const kBuyTitles[WeaponSelectionSceneNew::kRifles + 1] = {
    "", "", "TAC330", "XM500", "CHEYATAM200", "DMR500", "DSR50"};
}  // namespace

// Gun ids start at 1 and the table at 0, so id 3 reads positions[2], which is 0.512. An id outside
// 1 to 6 yields 0, the same value as rifle 6.
float WeaponSelectionSceneNew::stripPosition(int id) {
    static const float positions[kRifles] = {0.85f, 0.675f, 0.512f, 0.342f, 0.174f, 0.f};
    return id >= 1 && id <= kRifles ? positions[id - 1] : 0.f;
}

bool WeaponSelectionSceneNew::owned(int id) {
    // The first test short-circuits, so rifle 1 needs no stored key; the others count as owned
    // only when their key holds exactly 1.
    return id == 1 || getInt(gunKey(id)) == 1;
}

// Puts the choice and the three travel flags back, so the showroom opens on rifle 1 with nothing
// moving, whatever the registered fields held before.
void WeaponSelectionSceneNew::start() {
    buttonPressed = false;
    moveToFocused = false;
    moveToInitial = false;
    selectedGun = 1;
}

void WeaponSelectionSceneNew::update() {
    inspectTravel();
    locks();
    balances();
    models();
    strip();
}

void WeaponSelectionSceneNew::inspectTravel() {
    // Scaled by frame time to give five units a second: a frame of 0.02 s allows a step of 0.1.
    float step = engine::Time::deltaTime() * 5;
    auto travel = [step](const engine::Ref<engine::Object>& mover, const engine::Ref<engine::Object>& to) {
        if (!mover || !to) return;
        mover->transform().setPosition(
            engine::moveTowards(mover->transform().position(), to->transform().position(), step));
    };
    // Neither travel flag is cleared on arrival, so the group and the camera are held at their
    // points until a handler switches the flags.
    if (moveToFocused) {
        travel(gunsAndAmbiance, cameraFocusedPoint);
        travel(initialCamera, focusedCamera);
    }
    if (moveToInitial) {
        travel(gunsAndAmbiance, cameraInitailPoint);
        travel(initialCamera, initcameraPoint);
        if (cameraRotatePoint && initcameraPoint) {
            engine::Vec3 from = cameraRotatePoint->transform().localEulerAngles();
            engine::Vec3 to = initcameraPoint->transform().localEulerAngles();
            float turn = engine::Time::deltaTime() * 200;
            // Each angle closes on its own target separately, by at most 200 degrees a second, or
            // 4 degrees in a frame of 0.02 s.
            engine::Vec3 e{engine::moveTowards(from.x, to.x, turn), engine::moveTowards(from.y, to.y, turn),
                           engine::moveTowards(from.z, to.z, turn)};
            cameraRotatePoint->transform().setLocalEulerAngles(e);
        }
    }
}

// Every strip picture shows its own lock; the action buttons follow the chosen rifle.
void WeaponSelectionSceneNew::locks() {
    // Starts at 2 because rifle 1 is always owned and has no lock.
    for (int n = 2; n <= kRifles; ++n) setActive(lock[n], !owned(n));
    bool have = owned(selectedGun);
    setActive(equipButton, have);
    setActive(upgradeButton, have);
    setActive(BuyButton, !have);
}

void WeaponSelectionSceneNew::balances() {
    if (cash) cash->text = std::to_string(getInt("cash"));
    if (gold) gold->text = std::to_string(getInt("gold"));
}

void WeaponSelectionSceneNew::models() {
    // Gun ids run one ahead of the list: choosing rifle 3 shows guns[2] and hides the others.
    for (int i = 0; i < static_cast<int>(guns.size()); ++i) setActive(guns[i], i == selectedGun - 1);
}

void WeaponSelectionSceneNew::strip() {
    // Outside a travel the strip's value is left alone; only a picked rifle sets it moving.
    if (!buttonPressed || !weaponScroll) return;
    // Read again on each frame, so a new pick in mid-travel redirects the strip. At 0.5 a second,
    // going from 0.85 (rifle 1) to 0.512 (rifle 3) takes about 0.68 s.
    float target = stripPosition(selectedGun);
    if (weaponScroll->value() != target)
        weaponScroll->setValue(
            engine::moveTowards(weaponScroll->value(), target, engine::Time::deltaTime() * 0.5f));
    // Tested after the move, so the frame that reaches the target also ends the travel. The
    // comparison is exact: a value merely close to the target keeps the strip moving.
    if (weaponScroll->value() == target) buttonPressed = false;
}

void WeaponSelectionSceneNew::GunButton(int id) {
    // An id out of range changes nothing, which keeps the choice within 1 to 6.
    if (id < 1 || id > kRifles) return;
    selectedGun = id;
    buttonPressed = true;
}

// The rifle list gives way to the upgrade panel; BackFromUpgrade undoes both steps.
void WeaponSelectionSceneNew::UpgradesButton() {
    if (upgradePanel) upgradePanel->show();
    setActive(weaponsPanel, false);
}

void WeaponSelectionSceneNew::BackFromUpgrade() {
    if (upgradePanel) upgradePanel->hide();
    setActive(weaponsPanel, true);
}

void WeaponSelectionSceneNew::AnimationButton() {
    if (mainPanel) mainPanel->hide();
    if (upgradePanel) upgradePanel->hide();
    setActive(animationCloseButton, true);
    setActive(animationButton, false);
    // The two flags are switched as a pair: with both on, inspectTravel would pull the same
    // objects both ways in one frame.
    moveToFocused = true;
    moveToInitial = false;
    WeaponSelectionCameraRotate::inspectBool = true;
}

void WeaponSelectionSceneNew::AnimationCloseFunction() {
    if (mainPanel) mainPanel->show();
    setActive(animationButton, true);
    moveToFocused = false;
    moveToInitial = true;
    WeaponSelectionCameraRotate::inspectBool = false;
}

// The buy panel shows the rifle's catalogue prices, the ones a purchase from
// here is charged.
void WeaponSelectionSceneNew::BuyButtonFunction() {
    int n = selectedGun;
    // Rifle 1 is owned from the start and has no title or picture, so it never opens the panel.
    if (n < 2 || n > kRifles) return;
    const GunRow* row = gunRow(n);
    if (buyPanel) buyPanel->show();
    if (buyImage) buyImage->sprite = gunImg[n];
    if (cashPrice) cashPrice->text = std::to_string(row->cashPrice);
    if (goldPrice) goldPrice->text = std::to_string(row->goldPrice);
    if (BuyTitleText) BuyTitleText->text = kBuyTitles[n];
    // A rifle not on sale still shows its prices, with a notice beside them; for one on sale, the
    // empty text wipes an earlier refusal.
    if (cantBuyText) cantBuyText->text = row->onSale ? "" : "即将推出";
}

// A purchase from the showroom follows the purchase screen's rules and prices.
void WeaponSelectionSceneNew::buy(bool withGold) {
    Purchase p = buyGun(selectedGun, withGold);
    // Success closes the panel and clears the message. A refusal keeps the panel open and shows
    // its reason; without a reason the old text stays.
    if (p.bought) {
        if (buyPanel) buyPanel->hide();
        if (cantBuyText) cantBuyText->text = "";
    } else if (p.refusal && cantBuyText) {
        cantBuyText->text = p.refusal;
    }
}
void WeaponSelectionSceneNew::BuyWithCash() {
    buy(false);
}
void WeaponSelectionSceneNew::BuyWithGold() {
    buy(true);
}

// Equipping makes the chosen rifle the one the missions hand out.
void WeaponSelectionSceneNew::EquipFunction() {
    // Repeats the ownership test that locks() applies to the button, so calling the handler for a
    // locked rifle stores nothing.
    if (owned(selectedGun)) engine::Prefs::setInt("ingamesniper", selectedGun);
}

void WeaponSelectionSceneNew::BackToMain() {
    engine::Runtime::current().scenes().loadScene(backScene);
}

engine::Sequence WeaponSelectionSceneNew::FocusedCameraToBeActive() {
    // The sequence is suspended here for a second before the cameras are swapped, without holding
    // up update().
    co_await engine::wait(1.f);
    setActive(initialCamera, false);
    setActive(focusedCamera, true);
}

void WeaponSelectionSceneNew::reflect(engine::Members& m) {
    m.field("cash", cash);
    m.field("gold", gold);
    m.field("guns", guns);
    m.field("selectedGunsImages", selectedGunsImages);
    m.field("weaponsPanel", weaponsPanel);
    m.field("upgradesPanel", upgradesPanel);
    m.field("selectedGun", selectedGun);
    m.field("weaponScroll", weaponScroll);
    m.field("buttonPressed", buttonPressed);
    m.field("upgradePanel", upgradePanel);
    m.field("mainPanel", mainPanel);
    m.field("buyPanel", buyPanel);
    m.field("animationCloseButton", animationCloseButton);
    m.field("animationButton", animationButton);
    m.field("cameraInitailPoint", cameraInitailPoint);
    m.field("cameraFocusedPoint", cameraFocusedPoint);
    m.field("gunsAndAmbiance", gunsAndAmbiance);
    m.field("initialCamera", initialCamera);
    m.field("focusedCamera", focusedCamera);
    m.field("initcameraPoint", initcameraPoint);
    // The names are built from the gun id, giving lock2 to lock6.
    for (int n = 2; n <= kRifles; ++n) m.field("lock" + std::to_string(n), lock[n]);
    m.field("equipButton", equipButton);
    m.field("upgradeButton", upgradeButton);
    m.field("BuyButton", BuyButton);
    for (int n = 2; n <= kRifles; ++n) m.field("gun" + std::to_string(n) + "Img", gunImg[n]);
    m.field("buyImage", buyImage);
    m.field("cashPrice", cashPrice);
    m.field("goldPrice", goldPrice);
    m.field("BuyTitleText", BuyTitleText);
    m.field("cantBuyText", cantBuyText);
    m.field("moveToFocused", moveToFocused);
    m.field("moveToInitial", moveToInitial);
    m.field("cameraRotatePoint", cameraRotatePoint);
    m.field("backScene", backScene);

    for (int id = 1; id <= kRifles; ++id) {
        char name[16];
        std::snprintf(name, sizeof name, "Gun%dButton", id);
        // The id is captured by value because the handler outlives the loop variable; each button
        // keeps its own number.
        m.op(name, [this, id] { GunButton(id); });
    }
    m.op("UpgradesButton", [this] { UpgradesButton(); });
    m.op("BackFromUpgrade", [this] { BackFromUpgrade(); });
    m.op("AnimationButton", [this] { AnimationButton(); });
    m.op("AnimationCloseFunction", [this] { AnimationCloseFunction(); });
    m.op("BuyButtonFunction", [this] { BuyButtonFunction(); });
    m.op("BackToMain", [this] { BackToMain(); });
    m.op("EquipFunction", [this] { EquipFunction(); });
    m.op("BuyWithCash", [this] { BuyWithCash(); });
    m.op("BuyWithGold", [this] { BuyWithGold(); });
    // Handed to startSequence rather than just called, since the function waits partway through.
    m.op("FocusedCameraToBeActive",
         [this] { startSequence("FocusedCameraToBeActive", FocusedCameraToBeActive()); });
}

}  // namespace game
