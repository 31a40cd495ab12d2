#include "engine/render/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/PointerRouter.h"
#include "engine/scene/Object.h"

namespace engine::render {
namespace {

struct Candidate {
    Component* control;
    Rect rect;
    Vec2 centre() const { return {rect.x + rect.w / 2, rect.y + rect.h / 2}; }
};

bool wide(const Rect& r) {
    return r.w >= r.h;
}

// The control of `o` the keys can work: an interactable button, or a slider that has a key step.
Component* focusable(Object& o) {
    if (auto* b = o.get<Button>(); b && b->interactable && b->isActiveAndEnabled()) return b;
    if (auto* s = o.get<Slider>(); s && s->interactable && s->keyStep > 0 && s->isActiveAndEnabled())
        return s;
    return nullptr;
}

// Controls a click on their centre would reach, in reading order: rows top to
// bottom (a row is what overlaps in height), left to right within a row.
std::vector<Candidate> reachableControls(const UiFrame& ui) {
    std::vector<Candidate> out;
    for (const UiNode& n : ui.nodes) {
        Component* c = focusable(*n.object);
        if (!c || n.rect.w <= 0 || n.rect.h <= 0) continue;
        Vec2 mid{n.rect.x + n.rect.w / 2, n.rect.y + n.rect.h / 2};
        if (controlAt(ui, mid) != c) continue;
        out.push_back({c, n.rect});
    }
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        float ay = a.centre().y, by = b.centre().y;
        if (std::fabs(ay - by) > std::min(a.rect.h, b.rect.h) / 2) return ay < by;
        return a.centre().x < b.centre().x;
    });
    return out;
}

// The nearest control whose centre lies in direction `d` from `from`, its
// distance across that direction weighing double.
const Candidate* nearestToward(const std::vector<Candidate>& all, const Candidate& from, Vec2 d) {
    const Candidate* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate& c : all) {
        if (c.control == from.control) continue;
        Vec2 v = c.centre() - from.centre();
        float along = v.x * d.x + v.y * d.y;
        if (along <= 1) continue;
        float across = std::fabs(v.x * d.y - v.y * d.x);
        float score = along + 2 * across;
        if (score < bestScore) bestScore = score, best = &c;
    }
    return best;
}

bool anyNavigationKey() {
    for (Key k : {Key::Tab, Key::Left, Key::Right, Key::Up, Key::Down, Key::Return})
        if (Input::getKeyDown(k)) return true;
    return false;
}

bool inside(const Object& o, const Object& root) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (&t->object() == &root) return true;
    return false;
}

// A list's bar follows the focus into it: the first entry along the bar's
// direction puts it at its start, the last at its end, and those between
// in proportion to where they stand.
void scrollTo(const UiFrame& ui, const Candidate& focus) {
    for (const UiNode& n : ui.nodes) {
        auto* bar = n.object->get<Scrollbar>();
        if (!bar || !bar->isActiveAndEnabled() || !bar->content ||
            !inside(focus.control->object(), *bar->content))
            continue;
        bool across = wide(n.rect);
        float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
        for (const UiNode& e : ui.nodes) {
            if (!focusable(*e.object) || !inside(*e.object, *bar->content)) continue;
            float c = across ? e.rect.x + e.rect.w / 2 : e.rect.y + e.rect.h / 2;
            lo = std::min(lo, c), hi = std::max(hi, c);
        }
        if (hi <= lo) continue;
        float at = across ? focus.centre().x : focus.centre().y;
        float t = std::clamp((at - lo) / (hi - lo), 0.f, 1.f);
        // A tall bar's value 0 is at its bottom unless it reads from the top down.
        bar->setValue(across || bar->topToBottom ? t : 1 - t);
    }
}

}  // namespace

bool KeyboardFocus::busy() const {
    return focused_ || anyNavigationKey();
}

void KeyboardFocus::moveTo(const UiFrame& ui, Component* control) {
    focused_ = Ref<Component>(control);
    for (const UiNode& n : ui.nodes)
        if (n.object == &control->object()) return scrollTo(ui, {control, n.rect});
}

void KeyboardFocus::frame(const UiFrame& ui) {
    if (!busy()) return;
    std::vector<Candidate> all = reachableControls(ui);
    auto current =
        std::find_if(all.begin(), all.end(), [&](const Candidate& c) { return c.control == focused(); });
    if (current == all.end()) focused_.reset();
    if (all.empty()) return;
    if (!focused_) {
        // A first navigation key only shows where the focus starts.
        if (anyNavigationKey() && !Input::getKeyDown(Key::Return)) moveTo(ui, all.front().control);
        return;
    }
    if (Input::getKeyDown(Key::Return)) {
        if (auto* b = dynamic_cast<Button*>(current->control)) b->click();
        return;
    }
    if (Input::getKeyDown(Key::Tab)) {
        long i = current - all.begin(), n = static_cast<long>(all.size());
        i = Input::getKey(Key::LeftShift) ? (i + n - 1) % n : (i + 1) % n;
        moveTo(ui, all[static_cast<size_t>(i)].control);
        return;
    }
    struct Arrow {
        Key key;
        Vec2 d;
    } arrows[] = {{Key::Left, {-1, 0}}, {Key::Right, {1, 0}}, {Key::Up, {0, -1}}, {Key::Down, {0, 1}}};
    auto* slider = dynamic_cast<Slider*>(current->control);
    for (const Arrow& a : arrows) {
        if (!Input::getKeyDown(a.key)) continue;
        // Along its own direction a slider moves (right and up raise it); across it the focus does.
        bool along = slider && (wide(current->rect) ? a.d.y == 0 : a.d.x == 0);
        if (along) {
            slider->step(a.d.x > 0 || a.d.y < 0 ? 1 : -1);
            return;
        }
        if (const Candidate* next = nearestToward(all, *current, a.d)) {
            moveTo(ui, next->control);
            return;
        }
    }
}

KeyboardFocus& keyboardFocus() {
    static KeyboardFocus focus;
    return focus;
}

void runKeyboardFocus(Runtime& rt, Vec2 windowSize) {
    keyboardFocus().clear();
    auto previous = rt.render;
    rt.render = [&rt, previous, windowSize] {
        if (keyboardFocus().busy()) keyboardFocus().frame(layoutUi(rt.scenes().liveScenes(), windowSize));
        if (previous) previous();
    };
}

}  // namespace engine::render
