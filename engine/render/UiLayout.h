#pragma once
// Where every widget of the live scenes lands in the window this frame, in
// drawing order: canvases by sorting order (then scene order), each canvas's
// objects depth first, later siblings on top. Canvases are scaled from their
// reference resolution to the window by the smaller of the width and height
// ratios: the whole reference layout fits inside any window, and the anchors
// spread it over the spare width (a wide screen) or height (5:4). Pop-up
// panels scale themselves and everything below them about their pivot.
// Headless: the window's input routing and the UI renderer both read it.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Widgets.h"

namespace engine {
class Scene;
class Object;
}  // namespace engine

namespace engine::render {

struct UiNode {
    Object* object = nullptr;
    const Canvas* canvas = nullptr;
    Rect rect;                // window pixels, y down
    float pixelsPerUnit = 1;  // window pixels per reference pixel here (canvas scale x pop-ups)
};

struct UiFrame {
    std::vector<UiNode> nodes;  // drawing order: later nodes are on top
    const UiNode* find(const Object* object) const;
};

// Scale of a canvas of reference size `reference` in a window of `window` pixels.
float canvasScale(Vec2 reference, Vec2 window);

UiFrame layoutUi(const std::vector<Scene*>& scenes, Vec2 windowSize);

}  // namespace engine::render
