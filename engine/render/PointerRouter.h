#pragma once
// Turns pointer presses, moves and releases (the mouse, or each finger on a
// touch screen) into what the widgets do: a press on the topmost active
// interactable button, slider or scrollbar under the pointer grabs it; a
// button clicks when released over itself; sliders and scrollbars follow the
// drag; a press anywhere else that lands in a touch area makes that area
// report the drag as its axes until release. A press on an input field gives
// it the keyboard: typed text goes into it, Return (or a press elsewhere)
// ends the edit. Headless: tests drive it with a UiFrame and window pixels.
#include <map>
#include <string_view>

#include "engine/render/UiLayout.h"
#include "engine/scene/Ref.h"

namespace engine::render {

class PointerRouter {
public:
    static constexpr int kMouse = -1;  // pointer id of the mouse; fingers use their own ids

    void press(int id, Vec2 windowPx, const UiFrame& ui);
    void move(int id, Vec2 windowPx, const UiFrame& ui);
    void release(int id, Vec2 windowPx, const UiFrame& ui);
    // Once a frame, before the game reads input: a held but still touch area
    // still counts as touched.
    void frame();
    // Forgets every grab (the window lost focus, the scene changed).
    void cancelAll();
    bool grabbing(int id) const { return grabs_.count(id) > 0; }

    // --- the input field being typed into ----------------------------------------------
    InputField* editing() const { return editing_.get(); }
    void type(std::string_view utf8);  // appends, up to the field's character limit
    void backspace();                  // removes the last character
    void endEdit();                    // the edit is done: the field's end-of-edit listeners hear its text

private:
    enum class Kind { Button, Slider, Scrollbar, Touch };
    struct Grab {
        Kind kind;
        Ref<Component> target;
        Vec2 last{0};          // window pixels
        float grabOffset = 0;  // scrollbar: where on the handle it was taken, 0..1 of the track
    };
    static void dragSlider(Slider& s, const UiNode& node, Vec2 p);
    static void dragScrollbar(Scrollbar& s, const UiNode& node, Vec2 p, float grabOffset);

    std::map<int, Grab> grabs_;
    Ref<InputField> editing_;
};

// Where along a widget's track a pointer is, 0..1: left to right for wide
// widgets, bottom to top for tall ones.
float trackPosition(const Rect& r, Vec2 p);

// The control a press at `p` would take (a button, slider, scrollbar, input
// field or touch area), or null: what is drawn on top and not behind an open pop-up.
Component* controlAt(const UiFrame& ui, Vec2 p);

}  // namespace engine::render
