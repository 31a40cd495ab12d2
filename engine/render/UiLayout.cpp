/*
 * Turns the canvases of the given scenes into one flat list of nodes with window rectangles.
 * layoutUi picks and sorts the outermost canvases, then walk goes down their object trees, working
 * out rectangles in reference units and carrying a Placement that turns them into window pixels.
 * Parents are appended before their children.
 */
#include "engine/render/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.h"

namespace engine::render {
namespace {

// Reference units to window pixels: window = p * scale + offset.
struct Placement {
    float scale = 1;
    Vec2 offset{0};
    Rect toWindow(const Rect& r) const {
        return Rect{r.x * scale + offset.x, r.y * scale + offset.y, r.w * scale, r.h * scale};
    }
};

// `place` is passed by value, so a pop-up's scaling reaches its own subtree and not its siblings.
// An inactive object ends the walk for everything below it.
void walk(Object& o, const Canvas& canvas, Rect parent, Placement place, UiFrame& out) {
    if (!o.activeSelf()) return;
    Rect rect = parent;
    const auto* rt = o.get<RectTransform>();
    if (rt) rect = rt->rectIn(parent);
    if (const auto* popup = o.get<PopupPanel>(); popup && popup->isActiveAndEnabled()) {
        // Scale about the pivot: p' = pivot + (p - pivot) * k.
        Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
        Vec2 p(rect.x + rect.w * pivot.x, rect.y + rect.h * pivot.y);
        float k = std::max(0.f, popup->scale);
        // Keeps the pivot still while the scale changes: with scale 2, a pivot at 200 and k 0.5,
        // the offset grows by 200 and the scale drops to 1, so the pivot stays at window pixel
        // 400.
        place.offset += p * (1 - k) * place.scale;
        place.scale *= k;
    }
    out.nodes.push_back(UiNode{&o, &canvas, place.toWindow(rect), place.scale});
    for (Transform* child : o.transform().children()) walk(child->object(), canvas, rect, place, out);
}

// A nested canvas is reached by the walk from its outer one; as a root too it would be added
// twice.
bool insideAnotherCanvas(const Object& o) {
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
        if (t->object().get<Canvas>()) return true;
    return false;
}

}  // namespace

const UiNode* UiFrame::find(const Object* object) const {
    for (const UiNode& n : nodes)
        if (n.object == object) return &n;
    return nullptr;
}

float canvasScale(Vec2 reference, Vec2 window) {
    if (reference.x <= 0 || reference.y <= 0 || window.x <= 0 || window.y <= 0) return 1;
    return std::min(window.x / reference.x, window.y / reference.y);
}

UiFrame layoutUi(const std::vector<Scene*>& scenes, Vec2 windowSize) {
    std::vector<Canvas*> canvases;
    for (Scene* s : scenes)
        for (Canvas* c : s->findComponents<Canvas>())
            if (c->enabled() && !insideAnotherCanvas(c->object())) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    UiFrame frame;
    for (Canvas* c : canvases) {
        float scale = canvasScale(Vec2(c->referenceWidth, c->referenceHeight), windowSize);
        Rect root{0, 0, windowSize.x / scale, windowSize.y / scale};
        Placement place{scale, Vec2(0)};
        // The canvas object itself spans the window; its RectTransform, if
        // any, describes nothing further.
        Object& o = c->object();
        frame.nodes.push_back(UiNode{&o, c, place.toWindow(root), scale});
        for (Transform* child : o.transform().children()) walk(child->object(), *c, root, place, frame);
    }
    return frame;
}

}  // namespace engine::render
