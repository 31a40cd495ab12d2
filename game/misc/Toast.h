#pragma once
// The short message every action answers with: a themed strip low on the
// screen that says what happened ("not sold here", "the meter is
// full") for a couple of seconds of real time, then fades. One per screen;
// anything may call Toast::say, and with no toast on screen nothing shows.
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Widgets.h"

namespace game {

// The messages, in the game's words.
namespace messages {
inline constexpr const char* kNotSoldHere = "桌面版不出售礼包";       // a store pack pressed on the desktop
inline constexpr const char* kWheelBlank = "这一格是空的，没有奖励";  // the wheel stopped on a blank slot
inline constexpr const char* kEnergyFull = "能量已满，无法再加";      // an energy prize at a full meter
inline constexpr const char* kRifleBought = "购买成功";               // a rifle bought in the armory
// The energy shop's refusals: the meter too high for the offer, the balance too low.
inline constexpr const char* kEnergyTooHigh = "能量快满了，用掉一些再买";
inline constexpr const char* kNotEnoughCash = "没有足够的金钱!!!";
inline constexpr const char* kNotEnoughGold = "没有足够的黄金!!!";
// The free spin pressed while its countdown runs.
inline constexpr const char* kFreeSpinNotReady = "免费转动还没有准备好，请看倒计时";
// A daily bonus claim with no day of the cycle to pay.
inline constexpr const char* kNoBonusDue = "没有可领取的奖励";

// "购买成功：+5 能量": the energy a purchase added.
std::string energyBought(int gain);
// "领取成功：1000 金钱": what a daily bonus claim paid, in "cash" or "gold".
std::string bonusClaimed(int amount, std::string_view currency);
// "今天的奖励已领取，3 小时 20 分钟后再来": the wait until the next claim.
std::string bonusComeBackIn(int hours, int minutes);
}  // namespace messages

class Toast : public engine::Component {
    SNIPER_COMPONENT(Toast)
public:
    static constexpr float kShowTime = 2.2f;  // real seconds on screen
    static constexpr float kFadeTime = 0.3f;  // of which the last fade out

    engine::Ref<engine::Object> strip;  // the message's panel (shown and hidden)
    engine::Ref<engine::Text> text;     // its text, "ToastText"

    // The heights (fractions of the screen, top 0) the strip may stand at, in
    // the order tried: low on the screen first, where a message is looked for.
    static constexpr float kSpots[] = {0.88f, 0.14f, 0.5f, 0.3f, 0.7f, 0.22f, 0.8f, 0.4f, 0.6f};

    // Shows `message` on the live toast, from the start of its time again.
    static void say(std::string_view message);
    void show(std::string_view message);
    float left() const { return left_; }
    // Stands the strip at the first spot where it covers none of the controls
    // the player can press now (those of the pop-up on top, or else of the
    // screen), at the window's present size; with no spot free it is hidden
    // for the while.
    void place();

    unsigned ticks() const override { return kUpdate; }
    void awake() override;
    void onDestroy() override;
    void update() override;
    void reflect(engine::Members& m) override;

private:
    float left_ = 0;
    engine::Color textColor_{1, 1, 1, 1}, stripColor_{1, 1, 1, 1};
};

}  // namespace game
