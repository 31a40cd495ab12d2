/*
 * Drives the purchase screen by redrawing it from shared state on each update. The arrows and a
 * dragged strip change selectedGun, and the next update brings the badges, stat bars, texts and
 * buttons into line with it. Ownership and the equipped rifle are read from the preferences each
 * time, so a purchase or an equip shows without further notice. Strip moves made by the screen
 * itself go through moveStrip, which keeps them from being taken for a drag. Short timed sequences
 * end the strip's travel.
 */
#include "game/armory/WeaponSelection.h"

#include <cmath>

#include "engine/app/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Object.h"
#include "engine/time/Time.h"
#include "game/armory/WeaponCatalogue.h"
#include "game/core/LoadWithProgress.h"
#include "game/menus/MainMenuScript.h"
#include "game/misc/Toast.h"

namespace game {

using engine::Prefs::getInt;
using engine::Prefs::setInt;

namespace {
void setActive(const engine::Ref<engine::Object>& o, bool on) {
    if (o) o->setActive(on);
}
float stripValue(const engine::Ref<engine::Scrollbar>& s) {
    return s ? s->value() : 0.f;
}

// Where the strip stops when it moves on from rifle N toward the next or the previous one.
float forwardTarget(int n) {
    // Each stop lies just past the next rifle's stripPosition, such as 0.108 against 0.107 for
    // rifle 2. The value -1 means there is nowhere to go, and callers test for it before moving.
    static const float t[9] = {0.108f, 0.223f, 0.341f, 0.441f, 0.563f, 0.668f, 0.774f, 0.889f, -1.f};
    return n >= 1 && n <= 9 ? t[n - 1] : -1.f;
}
float backwardTarget(int n) {
    // These stops lie just before the previous rifle's position, such as 0.106 against 0.107,
    // except rifle 1's, which is the strip's start at 0.
    static const float t[9] = {-1.f, 0.f, 0.106f, 0.219f, 0.339f, 0.439f, 0.561f, 0.666f, 0.772f};
    return n >= 1 && n <= 9 ? t[n - 1] : -1.f;
}
}  // namespace

bool WeaponSelection::owns(int id) {
    return getInt(gunKey(id)) == 1;
}

void WeaponSelection::start() {
    sG = 1;
    tempValue = 0;
    index = 0;
    timer = 2;
    smallIndex = 0;
    moveStrip(0);
    followDraggedStrip();
    // selectedGun is static and outlives the component, so a choice left from an earlier visit has
    // to be reset here.
    selectedGun = 1;
    stripFrom = 1;
    setInt("ingamescope", 1);
}

void WeaponSelection::update() {
    keepStripInRange();
    if (comingSoonImage && comingSoonImage->activeSelf()) setActive(buyGunButton, false);
    LockedImages();
    StatsCheck();
    GunsTransitionsOnButtons();
    SmoothingGunsRect();
    if (loadingImage) loadingImage->transform().rotate(engine::Vec3(0, 0, -5));
    ActivatingAndDeactiviatingGuns();
    // Runs after the other changes to the buy button, so for a rifle not owned its decision is the
    // one that stands at the end of the update.
    if (weaponPanel && weaponPanel->activeSelf()) CheckGunsLocks();
    closeRefusalWhenDue();
}

void WeaponSelection::moveStrip(float value) {
    if (!gunScroll) return;
    // The flag is up only while setValue runs, so a change handler called from inside it can tell
    // the screen's own move from a drag.
    movingStrip = true;
    gunScroll->setValue(value);
    movingStrip = false;
}

// A strip dragged by the player shows the rifle on sale nearest to its
// middle; the screen's own moves (arrows, jumps, the stop at the third rifle)
// leave the shown rifle to the arrows.
void WeaponSelection::followDraggedStrip() {
    if (!gunScroll) return;
    // The handler holds a Ref, not a bare pointer, so that it can find the screen gone and return
    // if the strip calls it later.
    engine::Ref<WeaponSelection> self(this);
    gunScroll->onValueChanged([self](float v) {
        WeaponSelection* ws = self.get();
        if (!ws || ws->movingStrip) return;
        int nearest = 1;
        // The comparison is strict, so a tie keeps the lower id. At 0.17 the distances are 0.17,
        // 0.063 and 0.05, which gives rifle 3.
        for (int id = 2; id <= 3; ++id)
            if (std::abs(stripPosition(id) - v) < std::abs(stripPosition(nearest) - v)) nearest = id;
        selectedGun = nearest;
        ws->stripFrom = nearest;
    });
}

// The strip cannot pass the third rifle, the last one on sale.
void WeaponSelection::keepStripInRange() {
    // The strip may overrun up to 0.3 before it is put back to 0.222, beside rifle 3's position of
    // 0.22.
    if (gunScroll && gunScroll->value() > 0.3f) moveStrip(0.222f);
}

// Exactly one of the three badges is on: equipped goes before owned, and locked is what remains.
void WeaponSelection::LockedImages() {
    int n = selectedGun;
    bool equipped = getInt("ingamesniper") == n;
    bool owned = owns(n);
    setActive(equippedImage, equipped);
    setActive(unlockedImage, !equipped && owned);
    setActive(lockedImage, !equipped && !owned);
    if (equipped && n == 1) setActive(buyGunButton, false);
}

void WeaponSelection::StatsCheck() {
    const GunRow* row = gunRow(selectedGun);
    if (!row) return;
    if (damage) damage->fillAmount = row->damage;
    if (range) range->fillAmount = row->range;
    if (stability) stability->fillAmount = row->stability;
    if (reloadtime) reloadtime->fillAmount = row->reloadTime;
}

// While an arrow's flag is up, each update moves the strip by 0.01 until it reaches or passes the
// target: from 0 toward 0.108 it takes eleven steps and stops near 0.11. The sequence started here
// lowers the flags, which also ends the travel if the target has not been reached.
void WeaponSelection::GunsTransitionsOnButtons() {
    if (!gunScroll) return;
    if (moveForward) {
        startSequence("NextLevelStupidShit", NextLevelStupidShit());
        float target = forwardTarget(stripFrom);
        if (target >= 0 && gunScroll->value() < target) moveStrip(gunScroll->value() + 0.01f);
    }
    if (moveBackward) {
        startSequence("NextLevelStupidShit", NextLevelStupidShit());
        float target = backwardTarget(stripFrom);
        if (target >= 0 && gunScroll->value() > target) moveStrip(gunScroll->value() - 0.01f);
    }
}

// A "weapon" preference of 1 to 9 asks for a jump to that rifle. Each update covers half of the
// remaining distance, so from 0 toward 0.22 the strip goes to 0.11, 0.165 and 0.1925. The jump
// moves only the strip and leaves selectedGun alone.
void WeaponSelection::SmoothingGunsRect() {
    int g = getInt("weapon");
    if (g < 1 || g > kGuns || !gunScroll) return;
    float v = gunScroll->value();
    moveStrip(v + (stripPosition(g) - v) * 0.5f);
    startSequence("ThisWholeGameIsStupid", ThisWholeGameIsStupid());
}

void WeaponSelection::ActivatingAndDeactiviatingGuns() {
    int n = selectedGun;
    if (n >= 1 && n <= 3) {
        setActive(comingSoonImage, false);
        setActive(gunNextButton, true);
        setActive(gunPreviousButton, n != 1);
        const GunRow* row = gunRow(n);
        if (name) name->text = row->name;
        if (tier) tier->text = row->tier;
    } else if (n >= 4 && n <= kGuns) {
        // Only the sign changes for these ids; the name, tier and arrow buttons keep what they
        // last showed.
        setActive(comingSoonImage, true);
    }
    for (int i = 0; i < static_cast<int>(guns.size()); ++i) setActive(guns[i], i + 1 == n);
}

// An owned rifle that is already equipped matches neither branch, so both buttons stay as they
// were. NextButton relies on this when it hides the equip button.
void WeaponSelection::CheckGunsLocks() {
    int n = selectedGun;
    if (owns(n) && getInt("ingamesniper") != n) {
        setActive(nextButton, true);
        setActive(buyGunButton, false);
    } else if (!owns(n)) {
        setActive(nextButton, false);
        setActive(buyGunButton, true);
    }
    // Locks are only taken off here, never put back.
    for (int k = 1; k <= kGuns; ++k)
        if (owns(k)) setActive(lock[k - 1], false);
}

void WeaponSelection::closeRefusalWhenDue() {
    if (!cantBuyPanel || !cantBuyPanel->activeSelf()) return;
    // Time runs only while the panel is up, and the reset to 2 prepares the next refusal.
    timer -= engine::Time::deltaTime();
    if (timer <= 0) {
        cantBuyPanel->setActive(false);
        timer = 2;
    }
}

// --- the buy dialog ---------------------------------------------------------------

void WeaponSelection::BuyGunGenericButton() {
    index = 1;
    int n = selectedGun;
    const GunRow* row = gunRow(n);
    // A non-null row also proves that n is 1 to 9, which keeps the gunSprite index below in range.
    if (!row || owns(n)) return;
    setActive(buyPanel, true);
    if (buyGunImage) buyGunImage->sprite = gunSprite[n - 1];
    if (buyGunName) buyGunName->text = row->name;
    if (buyGunPriceCash) buyGunPriceCash->text = std::to_string(row->cashPrice);
    if (buyGunPriceGold) buyGunPriceGold->text = std::to_string(row->goldPrice);
    if (levelRequired) levelRequired->text = row->levelText;
}

// The timer is not restarted here, so a second refusal while the panel is up changes the text but
// gets only the time that is left.
void WeaponSelection::refuse(const char* message) {
    setActive(cantBuyPanel, true);
    if (cantBuyText) cantBuyText->text = message;
}

// Only after the dialog was opened; a rifle already owned is never charged
// again, whatever the dialog shows.
void WeaponSelection::buy(bool withGold) {
    if (index != 1) return;
    // A purchase closes the dialog and a refusal leaves it open under the notice. If neither is
    // reported, nothing changes on screen.
    Purchase p = buyGun(selectedGun, withGold);
    if (p.bought) {
        setActive(buyPanel, false);
        Toast::say(messages::kRifleBought);
    } else if (p.refusal)
        refuse(p.refusal);
}

void WeaponSelection::BuyMainFunctionCash() {
    buy(false);
}
void WeaponSelection::BuyMainFunctionGold() {
    buy(true);
}

void WeaponSelection::NextButton() {
    if (!owns(selectedGun)) return;
    setInt("ingamesniper", selectedGun);
    setActive(nextButton, false);
}

void WeaponSelection::CloseRefusal() {
    setActive(cantBuyPanel, false);
    // closeRefusalWhenDue returns early once the panel is down, so the timer has to be refilled
    // here.
    timer = 2;
}

void WeaponSelection::BackFromBuy() {
    setActive(buyPanel, false);
}

void WeaponSelection::BackButton() {
    MainMenuScript::leveltoload = 0;
    startSequence("LoadAsync", LoadAsync(0));
}

void WeaponSelection::ShowroomButton() {
    startSequence("LoadAsync", LoadAsync(showroomScene));
}

// --- the strip arrows -----------------------------------------------------------------
// The shown rifle steps with the arrows among the rifles on sale (1 .. 3) at
// once, and the strip travels from the rifle shown before toward it.

void WeaponSelection::NextGunFunction() {
    tempValue = stripValue(gunScroll);
    moveForward = true;
    moveBackward = false;
    // Must be taken before selectedGun changes, because the targets are looked up by the rifle
    // being left. From rifle 2 the strip heads for 0.223 while rifle 3 is already shown; at rifle
    // 3 the shown rifle stays.
    stripFrom = selectedGun;
    if (selectedGun >= 1 && selectedGun < 3) selectedGun++;
}

void WeaponSelection::PreviousGunFunction() {
    tempValue = stripValue(gunScroll);
    moveBackward = true;
    // Clearing the opposite flag keeps the strip from being pulled both ways in one update.
    moveForward = false;
    stripFrom = selectedGun;
    if (selectedGun > 1 && selectedGun <= 3) selectedGun--;
}

// --- timed sequences ----------------------------------------------------------------------

engine::Sequence WeaponSelection::LoadAsync(int level) {
    return loadWithProgress(level, progress, loadingPanel, loadingImage);
}

engine::Sequence WeaponSelection::NextLevelStupidShit() {
    // With both flags down there is nothing to end, so the sequence finishes without waiting.
    if (!moveForward && !moveBackward) co_return;
    co_await engine::wait(0.25f);
    moveForward = false;
    moveBackward = false;
}

// Ends a jump half a second on by clearing the request that SmoothingGunsRect polls.
engine::Sequence WeaponSelection::ThisWholeGameIsStupid() {
    if (getInt("weapon") == 0) co_return;
    co_await engine::wait(0.5f);
    setInt("weapon", 0);
}

engine::Sequence WeaponSelection::ThisJustGotEvenStupider() {
    if (getInt("sc") == 0) co_return;
    co_await engine::wait(0.5f);
    setInt("sc", 0);
}

// --- by name ----------------------------------------------------------------------------

void WeaponSelection::reflect(engine::Members& m) {
    m.field("name", name);
    m.field("tier", tier);
    m.field("guns", guns);
    m.field("gunsMainTransform", gunsMainTransform);
    // Scene names count from 1 and the array from 0, so "lock1" fills lock[0]; the gun pictures
    // below follow the same rule.
    for (int i = 0; i < kGuns; ++i) m.field("lock" + std::to_string(i + 1), lock[i]);
    m.field("nextButton", nextButton);
    m.field("buyPanel", buyPanel);
    m.field("buyGunImage", buyGunImage);
    m.field("buyGunName", buyGunName);
    m.field("buyGunPriceCash", buyGunPriceCash);
    m.field("buyGunPriceGold", buyGunPriceGold);
    m.field("levelRequired", levelRequired);
    for (int i = 0; i < kGuns; ++i) m.field("gun" + std::to_string(i + 1), gunSprite[i]);
    m.field("buyGunButton", buyGunButton);
    m.field("cantBuyPanel", cantBuyPanel);
    m.field("cantBuyText", cantBuyText);
    m.field("index", index);
    m.field("timer", timer);
    m.field("damage", damage);
    m.field("range", range);
    m.field("stability", stability);
    m.field("reloadtime", reloadtime);
    m.field("smallIndex", smallIndex);
    m.field("loadingImage", loadingImage);
    m.field("progress", progress);
    m.field("gunScroll", gunScroll);
    m.field("gunNextButton", gunNextButton);
    m.field("gunPreviousButton", gunPreviousButton);
    m.field("moveForward", moveForward);
    m.field("moveBackward", moveBackward);
    m.field("tempValue", tempValue);
    m.field("weaponPanel", weaponPanel);
    m.field("loadingPanel", loadingPanel);
    m.field("check", check);
    m.field("lockedImage", lockedImage);
    m.field("unlockedImage", unlockedImage);
    m.field("equippedImage", equippedImage);
    m.field("comingSoonImage", comingSoonImage);
    m.field("showroomScene", showroomScene);
    m.field("stripFrom", stripFrom);

    m.op("BuyGunGenericButton", [this] { BuyGunGenericButton(); });
    m.op("BackFromBuy", [this] { BackFromBuy(); });
    m.op("CloseRefusal", [this] { CloseRefusal(); });
    m.op("BuyMainFunctionCash", [this] { BuyMainFunctionCash(); });
    m.op("BuyMainFunctionGold", [this] { BuyMainFunctionGold(); });
    m.op("NextButton", [this] { NextButton(); });
    m.op("BackButton", [this] { BackButton(); });
    m.op("NextGunFunction", [this] { NextGunFunction(); });
    m.op("PreviousGunFunction", [this] { PreviousGunFunction(); });
    m.op("ShowroomButton", [this] { ShowroomButton(); });
    m.opWithArg("LoadAsync", [this](const std::string& a) {
        // atoi turns text that does not start with a number into 0, so such an argument loads
        // scene 0.
        startSequence("LoadAsync", LoadAsync(std::atoi(a.c_str())));
    });
    m.op("ThisJustGotEvenStupider",
         [this] { startSequence("ThisJustGotEvenStupider", ThisJustGotEvenStupider()); });
}

}  // namespace game
