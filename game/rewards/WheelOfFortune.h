#pragma once
// The free-spin timer of the reward wheel: the first spin is free, and after
// every paid-out spin the next free one comes 11 hours later. Shows the
// countdown (or the call to spin) outside and inside the wheel panel.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Widgets.h"

namespace game {

class WheelOfFortune : public engine::Component {
    SNIPER_COMPONENT(WheelOfFortune)

public:
    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline bool LetsSpin = false;  // a free spin is available

    static constexpr const char* kSpinNow = "快转动 !!!";

    engine::Ref<engine::Text> hrstime;                                    // outside the wheel panel
    engine::Ref<engine::Text> inPanelTime;                                // inside it
    int hrs = 11;                                                         // hours of the countdown
    int minsHrs = 59;                                                     // minutes of the countdown
    int secs = 60;                                                        // seconds of the countdown
    int mins = 59;                                                        // not used further
    bool halfHourPassed = false, halfdaypassed = false, dayPast = false;  // set, not read

    unsigned ticks() const override { return kUpdate; }
    void start() override;
    void update() override;
    void reflect(engine::Members& m) override;

    void On12HourCheck();
    void dayCheck();
    void Day(int dayNo);
};

}  // namespace game
