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
    Button* button;
    Rect rect;
    Vec2 centre() const { return {rect.x + rect.w / 2, rect.y + rect.h / 2}; }
};

// Buttons a click on their centre would reach, in reading order: rows top to
// bottom (a row is what overlaps in height), left to right within a row.
std::vector<Candidate> reachableButtons(const UiFrame& ui) {
    std::vector<Candidate> out;
    for (const UiNode& n : ui.nodes) {
        auto* b = n.object->get<Button>();
        if (!b || !b->interactable || !b->isActiveAndEnabled() || n.rect.w <= 0 || n.rect.h <= 0) continue;
        Vec2 c{n.rect.x + n.rect.w / 2, n.rect.y + n.rect.h / 2};
        if (controlAt(ui, c) != b) continue;
        out.push_back({b, n.rect});
    }
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        float ay = a.centre().y, by = b.centre().y;
        if (std::fabs(ay - by) > std::min(a.rect.h, b.rect.h) / 2) return ay < by;
        return a.centre().x < b.centre().x;
    });
    return out;
}

// The nearest button whose centre lies in direction `d` from `from`, its
// distance across that direction weighing double.
const Candidate* nearestToward(const std::vector<Candidate>& all, const Candidate& from, Vec2 d) {
    const Candidate* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Candidate& c : all) {
        if (c.button == from.button) continue;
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

}  // namespace

bool KeyboardFocus::busy() const {
    return focused_ || anyNavigationKey();
}

void KeyboardFocus::frame(const UiFrame& ui) {
    if (!busy()) return;
    std::vector<Candidate> all = reachableButtons(ui);
    auto current =
        std::find_if(all.begin(), all.end(), [&](const Candidate& c) { return c.button == focused(); });
    if (current == all.end()) focused_.reset();
    if (all.empty()) return;
    if (!focused_) {
        // A first navigation key only shows where the focus starts.
        if (anyNavigationKey() && !Input::getKeyDown(Key::Return)) focused_ = all.front().button;
        return;
    }
    if (Input::getKeyDown(Key::Return)) {
        current->button->click();
        return;
    }
    if (Input::getKeyDown(Key::Tab)) {
        long i = current - all.begin(), n = static_cast<long>(all.size());
        i = Input::getKey(Key::LeftShift) ? (i + n - 1) % n : (i + 1) % n;
        focused_ = all[static_cast<size_t>(i)].button;
        return;
    }
    struct Arrow {
        Key key;
        Vec2 d;
    } arrows[] = {{Key::Left, {-1, 0}}, {Key::Right, {1, 0}}, {Key::Up, {0, -1}}, {Key::Down, {0, 1}}};
    for (const Arrow& a : arrows)
        if (Input::getKeyDown(a.key))
            if (const Candidate* next = nearestToward(all, *current, a.d)) {
                focused_ = next->button;
                return;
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
