/*
 * Runs a spin from button to prize. A spin request only sets a flag; the physics step then turns
 * the wheel until the timer runs out, looks up the sector under the final angle, and either pays,
 * ends on a blank or spins again. The free-spin flag and the stored time of the last payout are
 * shared with the countdown component, which opens the next free spin. A fresh timer is drawn at
 * start and after each stop, so it is ready before the next request.
 */
#include "game/rewards/SpinningRewardSystem.h"

#include "engine/core/Random.h"
#include "engine/host/Clock.h"
#include "engine/host/StoredMoment.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Object.h"
#include "engine/time/Time.h"
#include "game/core/Balance.h"
#include "game/misc/Toast.h"
#include "game/rewards/WheelOfFortune.h"
#include "game/rewards/WheelSectors.h"

namespace game {

using engine::Prefs::getInt;
using engine::Prefs::setInt;

float SpinningRewardSystem::drawSpinTime() {
    // The upper bound is exclusive for whole numbers, so the draw is 4 to 11.
    return static_cast<float>(engine::Random::range(4, 12));
}

float SpinningRewardSystem::angle() const {
    // Wrapped because the sector table is searched with angles in 0 to 360.
    return engine::wrapAngle360(transform().localEulerAngles().z);
}

void SpinningRewardSystem::setAngle(float degrees) {
    transform().setLocalEulerAngles(engine::Vec3(0, 0, engine::wrapAngle360(degrees)));
}

void SpinningRewardSystem::start() {
    timer = drawSpinTime();
    rewardIndex = 0;
    re = false;
}

// The speed falls linearly to zero: each step turns by what is left of the timer.
void SpinningRewardSystem::fixedUpdate() {
    if (!spin) return;
    if (timer > 0) {
        timer -= engine::Time::deltaTime();
        // With 3 seconds left the step turns 4.5 degrees, with 1 second left 1.5. The amount is
        // per physics step, so changing the step length changes how far the wheel travels.
        setAngle(angle() + timer * 1.5f);
    }
    if (timer <= 0) stop();
}

void SpinningRewardSystem::stop() {
    const WheelSector* sector = wheelSectorAt(angle());
    // A null sector means a gap: neither branch clears spin, so the next step carries on with the
    // timer drawn below.
    if (sector && sector->payout != Payout::Nothing) {
        payOut(*sector);
    } else if (sector) {
        spin = false;  // a blank sector: nothing paid, the free spin stays as it was
        Toast::say(messages::kWheelBlank);
    }
    // In a gap the wheel turns on for another draw.
    timer = drawSpinTime();
}

void SpinningRewardSystem::payOut(const WheelSector& sector) {
    engine::Prefs::setFloat("spintimer", 250.f);
    spin = false;
    // Restarts the countdown that WheelOfFortune measures from this key.
    engine::storeNow("timeHr");
    WheelOfFortune::LetsSpin = false;
    if (CashReward_Panel) CashReward_Panel->setActive(true);
    if (rewardImage) rewardImage->sprite = pictureOf(sector);
    if (rewardText) rewardText->text = sector.title;
    // Must be set before GiveReward, which finds the sector again by this index.
    rewardIndex = sector.index;
    GiveReward();
}

const std::string& SpinningRewardSystem::pictureOf(const WheelSector& sector) const {
    std::string_view p = sector.picture;
    if (p == "gold") return goldRewardImage;
    if (p == "energy") return energyRewardImage;
    // Any picture name other than gold or energy falls back to the cash picture.
    return cashRewardImage;
}

void SpinningRewardSystem::GiveReward() {
    // Once a reward is paid, further calls do nothing until start clears the flag.
    if (re) return;
    const WheelSector* sector = nullptr;
    // Index 0 belongs to both blank sectors and is also the starting value, so the payout test
    // keeps a call made before any win from matching a blank.
    for (const WheelSector& s : kWheelSectorTable)
        if (s.index == rewardIndex && s.payout != Payout::Nothing) sector = &s;
    if (!sector) return;
    bool energy = sector->payout == Payout::EnergyTwo || sector->payout == Payout::EnergyOne;
    // This only tells the player; the switch still runs, adds nothing at 10 or more, and the
    // reward counts as given.
    if (energy && getInt("energy") >= 10) Toast::say(messages::kEnergyFull);  // the prize has no room
    switch (sector->payout) {
        case Payout::Cash:
            addToBalance("cash", sector->amount);
            break;
        case Payout::Gold:
            addToBalance("gold", sector->amount);
            break;
        case Payout::EnergyTwo:
            if (getInt("energy") <= 8) addToBalance("energy", 2);
            if (getInt("energy") == 9) setInt("energy", 10);
            break;
        case Payout::EnergyOne:
            if (getInt("energy") <= 9) addToBalance("energy", 1);
            break;
        case Payout::Nothing:
            break;
    }
    // Replaces the sector title that payOut put in the same text.
    if (rewardText) rewardText->text = sector->rewardLine;
    re = true;
}

// A spin that cannot start says why; the rules stay as they were.
void SpinningRewardSystem::SpinFunction() {
    if (!WheelOfFortune::LetsSpin) {
        Toast::say(messages::kFreeSpinNotReady);
        return;
    }
    spin = true;
    // Marks the first spin as used, which makes WheelOfFortune start checking the countdown.
    // LetsSpin stays set here and is cleared in payOut, so a blank leaves the free spin available.
    setInt("first", 1);
}

void SpinningRewardSystem::VipSpin() {
    // Having exactly 10 gold is enough and leaves 0. LetsSpin is not consulted, so this works
    // during the countdown.
    if (getInt("gold") < 10) {
        Toast::say(messages::kNotEnoughGold);
        return;
    }
    spin = true;
    setInt("gold", getInt("gold") - 10);
}

void SpinningRewardSystem::reflect(engine::Members& m) {
    m.field("timer", timer);
    m.field("spin", spin);
    m.field("CashReward_Panel", CashReward_Panel);
    m.field("cashRewardImage", cashRewardImage);
    m.field("goldRewardImage", goldRewardImage);
    m.field("energyRewardImage", energyRewardImage);
    m.field("rewardImage", rewardImage);
    m.field("rewardText", rewardText);
    m.field("rewardIndex", rewardIndex);
    m.field("re", re);
    m.op("SpinFunction", [this] { SpinFunction(); });
    m.op("VipSpin", [this] { VipSpin(); });
    m.op("GiveReward", [this] { GiveReward(); });
    m.opWithArg("setAngle", [this](const std::string& a) { setAngle(std::strtof(a.c_str(), nullptr)); });
}

}  // namespace game
