#include "game/rewards/DailyBonus.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/host/Clock.h"
#include "engine/host/DateText.h"
#include "engine/host/StoredMoment.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Object.h"
#include "game/core/Balance.h"
#include "game/misc/Toast.h"

namespace game {

using engine::Prefs::getInt;
using engine::Prefs::setInt;

const BonusDay kBonusCycle[kBonusDays] = {
    {"cash", 1000, "新手包"}, {"cash", 2000, "额外奖励"}, {"cash", 3000, "可观的存款"},
    {"gold", 100, "小堆"},    {"gold", 200, "黄金雨"},
};

void DailyBonus::start() {
    if (getInt("firstbonus") != 1) {
        engine::Prefs::setString("DailyBonus", kSeedDate);
        setInt("firstbonus", 1);
    }
    DayCheck();
}

// Tick marks of the days claimed in this cycle.
void DailyBonus::update() {
    if (answerOpening_) {
        answerOpening_ = false;
        sayWhyNoClaim();
    }
    int n = getInt("bonustaken");
    if (n < 0 || n > kBonusDays) return;
    for (int i = 0; i < kBonusDays; ++i) {
        if (!checkmarks[i]) continue;
        if (n == 0)
            checkmarks[i]->setActive(false);
        else if (i < n)
            checkmarks[i]->setActive(true);
    }
}

void DailyBonus::DayCheck() {
    showClaimWhenADayHasPassed();
    highlightDayToClaim();
}

// A stored date that cannot be read back counts as long ago: the claim is
// offered rather than locked away for good. A claim made with the clock set
// ahead counts from now, so it locks the next one for one day at most.
void DailyBonus::showClaimWhenADayHasPassed() {
    if (!engine::Prefs::hasKey("DailyBonus")) return;
    auto since = engine::timeSinceStoredMoment("DailyBonus");
    bool due = !since || since->days() >= 1;
    if (claimButton) claimButton->setActive(due);
}

// A day index outside the cycle highlights no day: the highlights may start
// shown in the scene, and each one shown is a reward the claim pays.
void DailyBonus::highlightDayToClaim() {
    int day = getInt("BonusDay");
    for (int i = 0; i < kBonusDays; ++i)
        if (glow[i]) glow[i]->setActive(i == day);
}

// Opened with the claim button hidden: the player hears how long is left.
// The wait counts from the last claim, in whole minutes rounded up.
void DailyBonus::sayWhyNoClaim() {
    if (!claimButton || claimButton->activeSelf()) return;
    auto since = engine::timeSinceStoredMoment("DailyBonus");
    if (!since) return;
    int64_t left = std::max<int64_t>(0, 86400 - since->totalSeconds);
    int64_t minutes = (left + 59) / 60;
    Toast::say(messages::bonusComeBackIn(static_cast<int>(minutes / 60), static_cast<int>(minutes % 60)));
}

void DailyBonus::ClaimButton() {
    engine::storeNow("DailyBonus");
    if (!grantHighlightedDay()) Toast::say(messages::kNoBonusDue);
    if (rewardPanel) rewardPanel->show();
    if (claimButton) claimButton->setActive(false);
    DayCheck();
    advanceCycle();
}

bool DailyBonus::grantHighlightedDay() {
    bool paid = false;
    for (int i = 0; i < kBonusDays; ++i) {
        if (!glow[i] || !glow[i]->activeSelf()) continue;
        const BonusDay& d = kBonusCycle[i];
        bool isCash = std::string(d.currency) == "cash";
        addToBalance(d.currency, d.amount);
        if (rewardImg) rewardImg->sprite = isCash ? cashimg : goldimg;
        if (rewardText) rewardText->text = std::to_string(d.amount) + (isCash ? " 金钱" : " 黄金");
        if (rewardTitle) rewardTitle->text = d.title;
        Toast::say(messages::bonusClaimed(d.amount, d.currency));
        paid = true;
    }
    return paid;
}

// The last day, or a day index outside the cycle, starts a new cycle, so a
// bad index costs one claim and not every claim after it.
void DailyBonus::advanceCycle() {
    int day = getInt("BonusDay");
    bool newCycle = day < 0 || day >= kBonusDays - 1;
    int next = newCycle ? 0 : day + 1;
    int taken = newCycle ? 0 : getInt("bonustaken") + 1;
    setInt("BonusDay", next);
    setInt("bonustaken", taken);
}

void DailyBonus::reflect(engine::Members& m) {
    m.field("claimButton", claimButton);
    m.field("checkmarks", checkmarks);
    m.field("glow", glow);
    m.field("reward", reward);
    m.field("rewardPanel", rewardPanel);
    m.field("rewardImg", rewardImg);
    m.field("rewardText", rewardText);
    m.field("rewardTitle", rewardTitle);
    m.field("cashimg", cashimg);
    m.field("goldimg", goldimg);
    m.op("DayCheck", [this] { DayCheck(); });
    m.op("ClaimButton", [this] { ClaimButton(); });
}

}  // namespace game
