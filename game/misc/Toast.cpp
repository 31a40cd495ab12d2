#include "game/misc/Toast.h"

#include <algorithm>

#include "engine/scene/Object.h"
#include "engine/time/Time.h"

namespace game {

namespace messages {
std::string energyBought(int gain) {
    return "购买成功：+" + std::to_string(gain) + " 能量";
}
std::string bonusClaimed(int amount, std::string_view currency) {
    return "领取成功：" + std::to_string(amount) + (currency == "gold" ? " 黄金" : " 金钱");
}
std::string bonusComeBackIn(int hours, int minutes) {
    return "今天的奖励已领取，" + std::to_string(hours) + " 小时 " + std::to_string(minutes) + " 分钟后再来";
}
}  // namespace messages

namespace {
engine::Ref<Toast> live;  // the toast of the screen on show
}

void Toast::say(std::string_view message) {
    if (Toast* t = live.get()) t->show(message);
}

void Toast::awake() {
    live = engine::Ref<Toast>(this);
    if (text) textColor_ = text->color;
    if (strip)
        if (auto* img = strip->get<engine::Image>()) stripColor_ = img->color;
    if (strip) strip->setActive(false);
}

void Toast::onDestroy() {
    if (live.get() == this) live = {};
}

void Toast::show(std::string_view message) {
    live = engine::Ref<Toast>(this);
    left_ = kShowTime;
    if (text) {
        text->text = std::string(message);
        text->color = textColor_;
    }
    if (strip) {
        strip->setActive(true);
        if (auto* img = strip->get<engine::Image>()) img->color = stripColor_;
    }
}

// Real time: messages come while the game is paused too (the result panel).
void Toast::update() {
    if (left_ <= 0) return;
    left_ -= engine::Time::unscaledDeltaTime();
    float fade = std::clamp(left_ / kFadeTime, 0.f, 1.f);
    if (text) text->color.a = textColor_.a * fade;
    if (strip)
        if (auto* img = strip->get<engine::Image>()) img->color.a = stripColor_.a * fade;
    if (left_ <= 0 && strip) strip->setActive(false);
}

void Toast::reflect(engine::Members& m) {
    m.field("strip", strip);
    m.field("text", text);
}

}  // namespace game
