#pragma once
// A game controller as the game's keys and look axes, so that every rule
// written for the keyboard and the touch drag holds for the pad too:
//
//   d-pad            the arrow keys (move the keyboard focus)
//   A                Return (press the focused button)
//   B, Start         Escape (back, pause)
//   left stick       looks around, as a drag on the view ("cam" area)
//   right trigger    fires: the keys A (sniper view) and Space (rifle)
//   left trigger     zooms: Z (the rifle's scope button), and in the sniper
//                    view one zoom step in for every 0.15 s it is held
//   left shoulder    one zoom step out for every 0.15 s it is held
//
// The window feeds it the controller's events (SDL button and axis numbers)
// and calls `frame` once a frame before the game reads input.
#include <array>

#include "engine/input/Input.h"

namespace engine {

class Gamepad {
public:
    static constexpr float kLookSpeed =
        90;  // look units a second at full stick (a drag across the screen is 128)
    static constexpr float kDeadZone = 0.2f;     // stick travel that does nothing
    static constexpr float kTriggerDown = 0.5f;  // trigger travel that presses
    static constexpr float kTriggerUp = 0.3f;    // and that lets go again
    static constexpr float kZoomRepeat = 0.15f;  // seconds between zoom steps while held

    // SDL_GameControllerButton / SDL_GameControllerAxis numbers; axis values -32768..32767.
    void button(int sdlButton, bool down);
    void axis(int sdlAxis, int value);
    // Once a frame: the stick's look for `seconds` of real time, the triggers' keys, the zoom steps.
    void frame(float seconds);
    // The controller went away: let go of everything it held.
    void release();

private:
    void trigger(bool& held, float travel, std::initializer_list<Key> keys);
    void zoomSteps(bool held, float& clock, float direction, float seconds);

    std::array<float, 6> axes_{};  // left x, left y, right x, right y, left trigger, right trigger (-1..1)
    bool fireHeld_ = false, zoomHeld_ = false, zoomOutHeld_ = false;
    float zoomInClock_ = 0, zoomOutClock_ = 0;
};

}  // namespace engine
