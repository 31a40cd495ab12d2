#pragma once
// Buttons and sliders worked from the keyboard: one control has the focus
// (the renderer rings it), Tab moves it to the next one in reading order
// (Shift+Tab back), the arrow keys to the nearest one that way, and Return
// presses a button as a click would. A focused slider takes the arrows along
// its own direction instead (Left and Right on a wide one), a step each
// (Slider::keyStep; sliders without a step take no focus). The first of
// those keys on a screen with no focus yet puts it on the first control.
// Only controls a click could reach count: shown, interactable and not under
// an open pop-up; when the focused one stops being one (a panel closed, a
// scene changed) the focus goes. A list with a scrollbar (Scrollbar::content)
// follows the focus: the bar moves to the entry it lands on. A press of the
// pointer drops the focus, so the ring shows only while keys are used.
// Escape stays with the screens' own back rules.
#include "engine/app/Runtime.h"
#include "engine/render/UiLayout.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Widgets.h"

namespace engine::render {

class KeyboardFocus {
public:
    // Once a frame, after the game's updates, with the frame's interface laid out.
    void frame(const UiFrame& ui);
    // Whether `frame` has anything to do this frame (a focus to keep, or a key
    // to act on); lets the caller skip laying the interface out.
    bool busy() const;
    // The focused button or slider, or null.
    Component* focused() const { return focused_.get(); }
    void clear() { focused_.reset(); }

private:
    void moveTo(const UiFrame& ui, Component* control);
    Ref<Component> focused_;
};

// The process's keyboard focus (the window, the headless runs and the pointer share it).
KeyboardFocus& keyboardFocus();

// Runs the focus in every frame of `rt`, after the game's updates (in its
// render step, ahead of whatever drew there), on the interface laid out for
// a window of `windowSize` pixels. Which control lies where hardly depends on
// the size, so a headless run and a window of any size move alike.
void runKeyboardFocus(Runtime& rt, Vec2 windowSize = {1280, 720});

}  // namespace engine::render
