/*
 * Works out widget layout and runs the state changes behind buttons, sliders, scrollbars, text
 * fields and pop-ups. Rectangles are computed on request by walking up the parents, and none is
 * cached. Setters store the new value first and then call a copy of the listener list. reflect()
 * opens fields and operations by name, and Button::bind uses those names to wire a click to
 * another component.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/time/Time.h"

namespace engine {

// With both anchors and the pivot at 0.5, size 100 and no offset in a 1280-wide parent, the
// anchors span nothing, so w is 100, px is 640 and x is 590.
Rect RectTransform::rectIn(const Rect& p) const {
    Rect r;
    float ax0 = p.x + anchorMin.x * p.w, ay0 = p.y + anchorMin.y * p.h;
    float ax1 = p.x + anchorMax.x * p.w, ay1 = p.y + anchorMax.y * p.h;
    r.w = (ax1 - ax0) + size.x;
    r.h = (ay1 - ay0) + size.y;
    // The pivot sits at the anchor point (or the anchors' pivot point) plus offset.
    float px = ax0 + (ax1 - ax0) * pivot.x + offset.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + offset.y;
    r.x = px - r.w * pivot.x;
    r.y = py - r.h * pivot.y;
    return r;
}

Rect RectTransform::canvasRect() const {
    std::vector<const RectTransform*> chain;
    const Canvas* canvas = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        // The canvas test comes first, so a RectTransform on the canvas object itself takes no
        // part.
        if (auto c = t->object().get<Canvas>()) {
            canvas = c;
            break;
        }
        if (auto rt = t->object().get<RectTransform>()) chain.push_back(rt);
    }
    Rect r{0, 0, canvas ? canvas->referenceWidth : 1280.f, canvas ? canvas->referenceHeight : 720.f};
    // The chain runs from the widget upward, so it is walked backwards: each rectangle is the
    // parent of the next.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) r = (*it)->rectIn(r);
    return r;
}

void Image::reflect(Members& m) {
    m.field("fillAmount", fillAmount);
    m.field("color", color);
    m.field("sprite", sprite);
}

void Text::reflect(Members& m) {
    m.field("text", text);
    m.field("fontSize", fontSize);
    m.field("color", color);
}

void Button::bind(Component* target, std::string_view operation) {
    if (!target) {
        logError("a button on \"" + object().name + "\" is bound to a missing component");
        return;
    }
    if (!target->members().findOp(operation)) {
        logError("button \"" + object().name + "\": " + std::string(target->className()) +
                 " has no operation " + std::string(operation));
        return;
    }
    // Keeps a Ref and the name, and looks the operation up at each click, so a target that is gone
    // by then is skipped.
    Ref<Component> ref(target);
    std::string op(operation);
    listeners_.push_back([ref, op]() {
        if (Component* c = ref.get())
            if (auto o = c->members().findOp(op)) o->call("");
    });
}

void Button::removeAllListeners() {
    listeners_.clear();
}

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    // A handler may add listeners or load a scene; call a copy.
    auto copy = listeners_;
    for (auto& fn : copy) fn();
    return true;
}

void Button::reflect(Members& m) {
    m.field("interactable", interactable);
    m.op("click", [this] { click(); });
}

static float clampSlider(float v, float lo, float hi, bool whole) {
    // std::clamp needs its bounds in order, and minValue may be the larger one.
    v = std::clamp(v, std::min(lo, hi), std::max(lo, hi));
    return whole ? std::round(v) : v;
}

void Slider::setValue(float v) {
    float nv = clampSlider(v, minValue, maxValue, wholeNumbers);
    // Stopping on an equal value also ends the loop when a listener sets the same value again.
    if (nv == value_) return;
    value_ = nv;
    auto copy = listeners_;
    for (auto& fn : copy) fn(value_);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampSlider(v, minValue, maxValue, wholeNumbers);
}

// To the next mark of the step's grid that way (counted from the low end),
// so a value the pointer left between marks lands on one, and steps from a
// mark add up without drift.
void Slider::step(int direction) {
    if (keyStep <= 0 || direction == 0) return;
    float by = wholeNumbers ? std::max(1.f, std::round(keyStep)) : keyStep;
    float lo = std::min(minValue, maxValue);
    // With a step of 0.1 from 0, the value 0.25 is 2.5 marks: up gives 3 (0.3), down gives 2
    // (0.2). The 1e-3 absorbs rounding, so 2.9999 counts as mark 3 and goes up to 4.
    float marks = (value_ - lo) / by;
    float next = direction > 0 ? std::floor(marks + 1e-3f) + 1 : std::ceil(marks - 1e-3f) - 1;
    setValue(lo + next * by);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero, so it reads as 0.
    return maxValue == minValue ? 0.f : (value_ - minValue) / (maxValue - minValue);
}

void Slider::reflect(Members& m) {
    m.field("minValue", minValue);
    m.field("maxValue", maxValue);
    m.field("interactable", interactable);
    m.field("keyStep", keyStep);
    // Exposed through the setter so that listeners hear script changes.
    m.opWithArg("setValue", [this](const std::string& a) { setValue(std::strtof(a.c_str(), nullptr)); });
}

void Scrollbar::setValue(float v) {
    float nv = std::clamp(v, 0.f, 1.f);
    if (nv == value_) return;
    value_ = nv;
    auto copy = listeners_;
    for (auto& fn : copy) fn(value_);
}

void Scrollbar::reflect(Members& m) {
    m.field("size", size);
    m.field("topToBottom", topToBottom);
    // Readable by scripts (`field MissionScroll/Scrollbar.value`); write it through setValue.
    m.field("value", value_);
    m.opWithArg("setValue", [this](const std::string& a) { setValue(std::strtof(a.c_str(), nullptr)); });
}

void InputField::submit(const std::string& t) {
    // A negative limit counts as 0 and leaves the text empty.
    text = t.substr(0, static_cast<size_t>(std::max(0, characterLimit)));
    auto copy = listeners_;
    for (auto& fn : copy) fn(text);
}

void InputField::reflect(Members& m) {
    m.field("text", text);
    m.opWithArg("submit", [this](const std::string& a) { submit(a); });
}

void PopupPanel::show() {
    shown_ = true;
    hiding_ = false;
    // A panel still shrinking is active, so it keeps its scale and grows back from there; only an
    // inactive one starts at 0.
    if (!object().activeSelf()) {
        scale = 0;
        object().setActive(true);
    }
}

void PopupPanel::hide() {
    if (!object().activeSelf()) return;
    shown_ = false;
    // Only marks the panel: update() shrinks it and deactivates it at scale 0, while shown() is
    // false at once.
    hiding_ = true;
}

void PopupPanel::update() {
    // Unscaled time keeps the animation independent of the game's time scale. A duration of 0.2
    // and a 0.05 s frame give a step of 0.25, so four updates.
    float step = duration > 0 ? Time::unscaledDeltaTime() / duration : 1.f;
    if (hiding_) {
        scale = std::max(0.f, scale - step);
        if (scale <= 0) {
            hiding_ = false;
            object().setActive(false);
        }
    } else if (scale < 1) {
        scale = std::min(1.f, scale + step);
    }
}

void PopupPanel::reflect(Members& m) {
    m.op("show", [this] { show(); });
    m.op("hide", [this] { hide(); });
}

}  // namespace engine
