#pragma once
// The user-interface widget model: what menus and the mission HUD hold.
// Layout is in reference pixels of the canvas (1280 x 720 unless set); the
// renderer scales canvases to the window. Nothing here draws.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // y down, origin top-left of the canvas
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// Where a widget sits inside its parent's rectangle. Anchors are fractions
// of the parent (0,0 top-left .. 1,1 bottom-right); with equal anchors the
// widget has `size` and sits `offset` from the anchor point by its pivot;
// with spread anchors it spans them, grown by `size` (usually 0).
class RectTransform : public Component {
    SNIPER_COMPONENT(RectTransform)
    Vec2 anchorMin{0.5f}, anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 offset{0};
    Vec2 size{100, 100};

    void place(Vec2 anchor, Vec2 offsetPx, Vec2 sizePx) {
        anchorMin = anchorMax = anchor;
        offset = offsetPx;
        size = sizePx;
    }
    void stretch() {
        anchorMin = Vec2(0);
        anchorMax = Vec2(1);
        offset = Vec2(0);
        size = Vec2(0);
    }
    Rect rectIn(const Rect& parent) const;
    // The rectangle on its canvas (walks up to the canvas).
    Rect canvasRect() const;
};

class Canvas : public Component {
    SNIPER_COMPONENT(Canvas)
    float referenceWidth = 1280, referenceHeight = 720;
    int sortingOrder = 0;
};

class Image : public Component {
    SNIPER_COMPONENT(Image)
    enum class Fill { None, Horizontal, Vertical, Radial360 };
    std::string sprite;  // name of a procedural sprite; empty = plain rectangle
    Color color;
    Fill fillMethod = Fill::None;
    float fillAmount = 1;  // 0 to 1
    bool raycastTarget = true;
    void reflect(Members& m) override;
};

class Text : public Component {
    SNIPER_COMPONENT(Text)
    enum class Align {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    std::string text;  // may carry <color=#rrggbb>...</color>, <b>, <i>, <size=n> tags
    float fontSize = 28;
    Color color{0.1f, 0.1f, 0.1f, 1};
    Align alignment = Align::MiddleCenter;
    bool richText = true;
    void reflect(Members& m) override;
};

// A clickable widget. Handlers are plain functions or operations of
// components bound by name, the way scene data wires buttons.
class Button : public Component {
    SNIPER_COMPONENT(Button)
    bool interactable = true;
    bool pressedLook = false;  // held down right now (for the renderer)

    void addListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    // Binds the click to `Target.Operation`; reports a name that does not exist.
    void bind(Component* target, std::string_view operation);
    void removeAllListeners();
    bool hasListeners() const { return !listeners_.empty(); }
    // Clicks as a player would: nothing happens unless the button is active,
    // enabled and interactable. Returns whether it was clicked.
    bool click();
    void reflect(Members& m) override;

private:
    std::vector<std::function<void()>> listeners_;
};

class Slider : public Component {
    SNIPER_COMPONENT(Slider)
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    // How far one arrow key moves it while it has the keyboard focus (Left and
    // Right along a wide slider, Down and Up along a tall one). 0: the slider
    // takes no focus and the keys leave it alone (the mission's zoom has keys of its own).
    float keyStep = 0;
    // One arrow key's step: -1 down, +1 up (whole numbers move at least one).
    void step(int direction);
    float value() const { return value_; }
    // Clamps (and rounds for whole numbers); tells the listeners when it changed.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    void onValueChanged(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }
    float normalizedValue() const;
    void reflect(Members& m) override;

private:
    float value_ = 0;
    std::vector<std::function<void(float)>> listeners_;
};

class Scrollbar : public Component {
    SNIPER_COMPONENT(Scrollbar)
    float size = 0.2f;  // handle size, fraction of the track
    bool interactable = true;
    // A tall bar's value 0 is at the bottom, unless it reads from the top down
    // (a list whose start is at the top).
    bool topToBottom = false;
    // The list it scrolls, when the keyboard may walk its entries: the bar then
    // follows the focus to the entry it lands on (optional).
    Ref<Object> content;
    float value() const { return value_; }
    void setValue(float v);  // 0 to 1
    void onValueChanged(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }
    void reflect(Members& m) override;

private:
    float value_ = 0;
    std::vector<std::function<void(float)>> listeners_;
};

class InputField : public Component {
    SNIPER_COMPONENT(InputField)
    std::string text;
    int characterLimit = 16;
    void onEndEdit(std::function<void(const std::string&)> fn) { listeners_.push_back(std::move(fn)); }
    void submit(const std::string& t);
    void reflect(Members& m) override;

private:
    std::vector<std::function<void(const std::string&)>> listeners_;
};

// A panel that pops in and out: show() activates it and grows it in, hide()
// shrinks it out and then deactivates it. `scale` is what the renderer uses.
class PopupPanel : public Component {
    SNIPER_COMPONENT(PopupPanel)
    float duration = 0.2f;  // real seconds for the animation
    float scale = 1;
    unsigned ticks() const override { return kUpdate; }
    void show();
    void hide();
    bool shown() const { return shown_; }
    void update() override;
    void reflect(Members& m) override;

private:
    bool shown_ = false;
    bool hiding_ = false;
};

}  // namespace engine
