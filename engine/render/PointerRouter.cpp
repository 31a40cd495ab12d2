#include "engine/render/PointerRouter.h"

#include <algorithm>
#include <iterator>

#include "engine/input/Input.h"
#include "engine/render/KeyboardFocus.h"
#include "engine/scene/Object.h"
#include "engine/ui/TouchArea.h"

namespace engine::render {
namespace {

bool vertical(const Rect& r) {
    return r.h > r.w;
}

bool solidPanel(Object& o) {
    auto panel = o.get<PopupPanel>();
    auto back = o.get<Image>();
    return panel && panel->isActiveAndEnabled() && back && back->raycastTarget && back->color.a > 0;
}

// The topmost open pop-up with a visible background: everything drawn before
// it lies beneath it and is out of reach, wherever the press lands (a
// see-through panel is only a container). Its index in `ui.nodes`, or -1.
long topmostModal(const UiFrame& ui) {
    for (long i = static_cast<long>(ui.nodes.size()) - 1; i >= 0; --i)
        if (solidPanel(*ui.nodes[static_cast<size_t>(i)].object)) return i;
    return -1;
}

// The topmost node under `p` whose object carries an active interactable
// control; then, if there is none, the topmost touch area. Only what is drawn
// above the topmost open pop-up counts: its own controls, and what lies over it.
const UiNode* controlUnder(const UiFrame& ui, Vec2 p, Component*& control, bool& touch) {
    long floor = topmostModal(ui);
    auto above = [&](auto it) { return std::distance(ui.nodes.begin(), it.base()) - 1 > floor; };
    for (auto it = ui.nodes.rbegin(); it != ui.nodes.rend() && above(it); ++it) {
        if (!it->rect.contains(p)) continue;
        Object& o = *it->object;
        if (auto b = o.get<Button>(); b && b->interactable && b->isActiveAndEnabled())
            return control = b, &*it;
        if (auto s = o.get<Slider>(); s && s->interactable && s->isActiveAndEnabled())
            return control = s, &*it;
        if (auto s = o.get<Scrollbar>(); s && s->interactable && s->isActiveAndEnabled())
            return control = s, &*it;
        if (auto f = o.get<InputField>(); f && f->isActiveAndEnabled()) return control = f, &*it;
    }
    for (auto it = ui.nodes.rbegin(); it != ui.nodes.rend() && above(it); ++it) {
        if (!it->rect.contains(p)) continue;
        if (auto t = it->object->get<TouchArea>(); t && t->isActiveAndEnabled()) {
            touch = true;
            return control = t, &*it;
        }
    }
    return nullptr;
}

}  // namespace

Component* controlAt(const UiFrame& ui, Vec2 p) {
    Component* control = nullptr;
    bool touch = false;
    controlUnder(ui, p, control, touch);
    return control;
}

float trackPosition(const Rect& r, Vec2 p) {
    float t = vertical(r) ? (r.y + r.h - p.y) / std::max(1.f, r.h) : (p.x - r.x) / std::max(1.f, r.w);
    return std::clamp(t, 0.f, 1.f);
}

void PointerRouter::dragSlider(Slider& s, const UiNode& node, Vec2 p) {
    s.setValue(s.minValue + (s.maxValue - s.minValue) * trackPosition(node.rect, p));
}

// Where along the scrollbar's own direction the pointer is, 0..1.
static float scrollPosition(const Scrollbar& s, const Rect& r, Vec2 p) {
    float t = trackPosition(r, p);
    return s.topToBottom && vertical(r) ? 1 - t : t;
}

void PointerRouter::dragScrollbar(Scrollbar& s, const UiNode& node, Vec2 p, float grabOffset) {
    // The handle's start follows the pointer; value 0 puts it at the track's start.
    float free = 1 - std::clamp(s.size, 0.f, 1.f);
    if (free <= 0) return;
    s.setValue((scrollPosition(s, node.rect, p) - grabOffset) / free);
}

void PointerRouter::press(int id, Vec2 p, const UiFrame& ui) {
    keyboardFocus().clear();  // the pointer is in use: no ring
    Component* control = nullptr;
    bool touch = false;
    const UiNode* node = controlUnder(ui, p, control, touch);
    if (auto* field = dynamic_cast<InputField*>(control)) {
        if (field != editing()) endEdit();
        editing_ = Ref<InputField>(field);
        return;
    }
    if (editing()) endEdit();  // a press elsewhere ends the edit
    if (!node) return;
    Grab g{Kind::Touch, Ref<Component>(control), p, 0};
    if (touch) {
        g.kind = Kind::Touch;
    } else if (auto* b = dynamic_cast<Button*>(control)) {
        g.kind = Kind::Button;
        b->pressedLook = true;
    } else if (auto* s = dynamic_cast<Slider*>(control)) {
        g.kind = Kind::Slider;
        dragSlider(*s, *node, p);
    } else if (auto* sb = dynamic_cast<Scrollbar*>(control)) {
        g.kind = Kind::Scrollbar;
        float size = std::clamp(sb->size, 0.f, 1.f);
        float start = sb->value() * (1 - size), at = scrollPosition(*sb, node->rect, p);
        // Taken on the handle: keep the grab point; on the track: centre the handle there.
        g.grabOffset = at >= start && at <= start + size ? at - start : size / 2;
        dragScrollbar(*sb, *node, p, g.grabOffset);
    }
    grabs_[id] = g;
}

void PointerRouter::move(int id, Vec2 p, const UiFrame& ui) {
    auto it = grabs_.find(id);
    if (it == grabs_.end()) return;
    Grab& g = it->second;
    Component* c = g.target.get();
    const UiNode* node = c ? ui.find(&c->object()) : nullptr;
    if (!c || !node) {
        if (c && g.kind == Kind::Button) static_cast<Button*>(c)->pressedLook = false;
        grabs_.erase(it);
        return;
    }
    switch (g.kind) {
        case Kind::Button:
            static_cast<Button*>(c)->pressedLook = node->rect.contains(p);
            break;
        case Kind::Slider:
            dragSlider(*static_cast<Slider*>(c), *node, p);
            break;
        case Kind::Scrollbar:
            dragScrollbar(*static_cast<Scrollbar*>(c), *node, p, g.grabOffset);
            break;
        case Kind::Touch: {
            auto* area = static_cast<TouchArea*>(c);
            if (p == g.last) break;  // a release where the finger already was adds nothing
            Vec2 axes = area->axesForDrag((p - g.last) / std::max(1e-6f, node->pixelsPerUnit));
            Input::queueAxis(area->areaName, "Horizontal", axes.x);
            Input::queueAxis(area->areaName, "Vertical", axes.y);
            break;
        }
    }
    g.last = p;
}

void PointerRouter::release(int id, Vec2 p, const UiFrame& ui) {
    move(id, p, ui);
    auto it = grabs_.find(id);
    if (it == grabs_.end()) return;
    Grab g = it->second;
    grabs_.erase(it);
    if (g.kind != Kind::Button) return;
    auto* b = static_cast<Button*>(g.target.get());
    if (!b) return;
    b->pressedLook = false;
    const UiNode* node = ui.find(&b->object());
    if (node && node->rect.contains(p)) b->click();
}

void PointerRouter::frame() {
    for (auto& [id, g] : grabs_)
        if (g.kind == Kind::Touch)
            if (auto* area = static_cast<TouchArea*>(g.target.get())) {
                Input::queueAxis(area->areaName, "Horizontal", 0);
                Input::queueAxis(area->areaName, "Vertical", 0);
            }
}

void PointerRouter::cancelAll() {
    for (auto& [id, g] : grabs_)
        if (g.kind == Kind::Button)
            if (auto* b = static_cast<Button*>(g.target.get())) b->pressedLook = false;
    grabs_.clear();
}

namespace {
// Byte length of the UTF-8 sequence that starts with `b`.
size_t sequenceLength(unsigned char b) {
    return b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xe ? 3 : 4;
}
size_t codePoints(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += sequenceLength(static_cast<unsigned char>(s[i]))) ++n;
    return n;
}
}  // namespace

void PointerRouter::type(std::string_view utf8) {
    InputField* f = editing();
    if (!f) return;
    for (size_t i = 0; i < utf8.size();) {
        size_t len = std::min(sequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        if (static_cast<int>(codePoints(f->text)) >= f->characterLimit) return;
        f->text.append(utf8.substr(i, len));
        i += len;
    }
}

void PointerRouter::backspace() {
    InputField* f = editing();
    if (!f || f->text.empty()) return;
    size_t i = f->text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(f->text[i]) & 0xc0) == 0x80) --i;  // back to the lead byte
    f->text.erase(i);
}

void PointerRouter::endEdit() {
    InputField* f = editing();
    editing_.reset();
    if (f) f->submit(f->text);
}

}  // namespace engine::render
