#pragma once
// The daily bonus: a login reward at most once every 24 hours, in a fixed
// five-day cycle (three cash days, then two gold days). Claimed days are
// ticked, the day to claim next glows, and missed days do not reset the cycle.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Widgets.h"

namespace game {

// One day of the cycle.
struct BonusDay {
    const char* currency;  // "cash" or "gold"
    int amount;
    const char* title;
};
inline constexpr int kBonusDays = 5;
extern const BonusDay kBonusCycle[kBonusDays];

class DailyBonus : public engine::Component {
    SNIPER_COMPONENT(DailyBonus)

public:
    // The date that seeds the first claim: far enough in the past to be claimable at once.
    static constexpr const char* kSeedDate = "8/16/2017 2:23:00 PM";

    engine::Ref<engine::Object> claimButton;
    std::vector<engine::Ref<engine::Object>> checkmarks =
        std::vector<engine::Ref<engine::Object>>(kBonusDays);
    std::vector<engine::Ref<engine::Object>> glow = std::vector<engine::Ref<engine::Object>>(kBonusDays);
    int reward = 0;  // not used by the code
    engine::Ref<engine::PopupPanel> rewardPanel;
    engine::Ref<engine::Image> rewardImg;
    engine::Ref<engine::Text> rewardText, rewardTitle;
    std::string cashimg = "cash", goldimg = "gold";  // reward pictures

    unsigned ticks() const override { return kUpdate; }
    void onEnable() override { answerOpening_ = true; }
    void start() override;
    void update() override;
    void reflect(engine::Members& m) override;

    void DayCheck();
    void ClaimButton();

private:
    void showClaimWhenADayHasPassed();
    void highlightDayToClaim();
    bool grantHighlightedDay();
    void advanceCycle();
    void sayWhyNoClaim();

    bool answerOpening_ = false;  // the panel was just opened: say so if nothing can be claimed
};

}  // namespace game
