#pragma once
// The reward wheel itself: turns with a speed that falls to zero over a
// random 4 .. 11 seconds, then pays the sector it stopped in (at most one
// payout a visit). Its local z angle is the wheel angle.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Widgets.h"

namespace game {

struct WheelSector;

class SpinningRewardSystem : public engine::Component {
    SNIPER_COMPONENT(SpinningRewardSystem)

public:
    float timer = 4;    // seconds of spinning left; a whole number 4 .. 11 at start
    bool spin = false;  // the wheel is turning
    engine::Ref<engine::Object> CashReward_Panel;
    std::string cashRewardImage = "cash", goldRewardImage = "gold", energyRewardImage = "energy";
    engine::Ref<engine::Image> rewardImage;
    engine::Ref<engine::Text> rewardText;
    int rewardIndex = 0;  // reward won last, 1 .. 6
    bool re = false;      // a reward was paid since the component started

    unsigned ticks() const override { return kPhysicsStep; }
    void start() override;
    void fixedUpdate() override;
    void reflect(engine::Members& m) override;

    void SpinFunction();
    void VipSpin();
    void GiveReward();

    // The wheel's angle, 0 .. 360 degrees.
    float angle() const;
    void setAngle(float degrees);

private:
    static float drawSpinTime();
    void stop();
    void payOut(const WheelSector& sector);
    const std::string& pictureOf(const WheelSector& sector) const;
};

}  // namespace game
