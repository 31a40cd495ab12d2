#include "game/misc/Toast.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Visuals.h"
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

const engine::Canvas* canvasOf(const engine::Object& o) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (const auto* c = t->object().get<engine::Canvas>()) return c;
    return nullptr;
}

// Where `o` stands on its canvas in the window as it is now: the canvas
// spans the window in its own units (its reference size, widened or
// heightened to the window's shape), as the renderer lays it out.
std::optional<engine::Rect> onScreen(const engine::Object& o) {
    std::vector<const engine::RectTransform*> chain;
    const engine::Canvas* canvas = nullptr;
    for (const engine::Transform* t = &o.transform(); t; t = t->parent()) {
        if ((canvas = t->object().get<engine::Canvas>())) break;
        if (const auto* rt = t->object().get<engine::RectTransform>()) chain.push_back(rt);
    }
    if (!canvas) return std::nullopt;
    const float w = static_cast<float>(std::max(1, engine::Screen::width()));
    const float h = static_cast<float>(std::max(1, engine::Screen::height()));
    const float scale = std::min(w / canvas->referenceWidth, h / canvas->referenceHeight);
    engine::Rect r{0, 0, w / scale, h / scale};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) r = (*it)->rectIn(r);
    return r;
}

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool inside(const engine::Object& o, const engine::Object& root) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (&t->object() == &root) return true;
    return false;
}
}  // namespace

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
        place();
    }
}

void Toast::place() {
    auto* rt = strip ? strip->get<engine::RectTransform>() : nullptr;
    if (!rt || left_ <= 0) return;  // no message on show
    engine::Scene& s = scene();
    // What the player can press now: the pop-up drawn on top, if one is open.
    const engine::Object* top = nullptr;
    int topOrder = 0;
    for (const auto* p : s.findComponents<engine::PopupPanel>()) {
        const engine::Object& o = p->object();
        if (!o.activeInHierarchy()) continue;
        const auto* c = canvasOf(o);
        int order = c ? c->sortingOrder : 0;
        if (!top || order >= topOrder) top = &o, topOrder = order;
    }
    std::vector<engine::Rect> controls;
    for (const auto* b : s.findComponents<engine::Button>()) {
        const engine::Object& o = b->object();
        if (!b->interactable || !o.activeInHierarchy() || inside(o, object())) continue;
        if (top && !inside(o, *top)) continue;
        if (auto r = onScreen(o)) controls.push_back(*r);
    }
    for (float y : kSpots) {
        rt->anchorMin.y = rt->anchorMax.y = y;
        auto at = onScreen(*strip);
        if (!at) return;
        if (std::none_of(controls.begin(), controls.end(),
                         [&](const engine::Rect& c) { return overlaps(*at, c); })) {
            strip->setActive(true);
            return;
        }
    }
    // A screen full of controls (the mission grid): the strip keeps out of
    // the way until a spot comes free or its time is up.
    rt->anchorMin.y = rt->anchorMax.y = kSpots[0];
    strip->setActive(false);
}

// Real time: messages come while the game is paused too (the result panel).
void Toast::update() {
    if (left_ <= 0) return;
    place();  // a pop-up opened or closed meanwhile, or the window was resized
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
