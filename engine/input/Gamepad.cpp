#include "engine/input/Gamepad.h"

#include <SDL_gamecontroller.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float deadZoned(float v) {
    float a = std::fabs(v);
    if (a < Gamepad::kDeadZone) return 0;
    return std::copysign((a - Gamepad::kDeadZone) / (1 - Gamepad::kDeadZone), v);
}

}  // namespace

void Gamepad::button(int b, bool down) {
    auto key = [down](Key k) { down ? Input::queueKeyDown(k) : Input::queueKeyUp(k); };
    switch (b) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return key(Key::Up);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return key(Key::Down);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return key(Key::Left);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return key(Key::Right);
        case SDL_CONTROLLER_BUTTON_A:
            return key(Key::Return);
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_START:
            return key(Key::Escape);
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            zoomOutHeld_ = down;
            zoomOutClock_ = 0;
            return;
        default:
            return;
    }
}

void Gamepad::axis(int a, int value) {
    if (a < 0 || a >= static_cast<int>(axes_.size())) return;
    axes_[static_cast<size_t>(a)] = std::clamp(static_cast<float>(value) / 32767.f, -1.f, 1.f);
}

// A trigger presses its keys once past kTriggerDown and lets go below
// kTriggerUp, so a finger resting half-way does not flicker.
void Gamepad::trigger(bool& held, float travel, std::initializer_list<Key> keys) {
    bool now = held ? travel > kTriggerUp : travel >= kTriggerDown;
    if (now == held) return;
    held = now;
    for (Key k : keys) now ? Input::queueKeyDown(k) : Input::queueKeyUp(k);
}

// The first step at once, then one every kZoomRepeat while held (the mouse
// wheel's steps, which only the sniper view's zoom slider takes).
void Gamepad::zoomSteps(bool held, float& clock, float direction, float seconds) {
    if (!held) {
        clock = 0;
        return;
    }
    if (clock <= 0) {
        Input::queueWheel(direction);
        clock += kZoomRepeat;  // what a frame overshot counts towards the next step
    }
    clock -= seconds;
}

void Gamepad::frame(float seconds) {
    float x = deadZoned(axes_[SDL_CONTROLLER_AXIS_LEFTX]), y = deadZoned(axes_[SDL_CONTROLLER_AXIS_LEFTY]);
    // Stick up (negative y) looks up, as dragging up does.
    if (x != 0 || y != 0) {
        Input::queueAxis("cam", "Horizontal", x * kLookSpeed * seconds);
        Input::queueAxis("cam", "Vertical", -y * kLookSpeed * seconds);
    }
    trigger(fireHeld_, axes_[SDL_CONTROLLER_AXIS_TRIGGERRIGHT], {Key::A, Key::Space});
    trigger(zoomHeld_, axes_[SDL_CONTROLLER_AXIS_TRIGGERLEFT], {Key::Z});
    zoomSteps(zoomHeld_, zoomInClock_, 1, seconds);
    zoomSteps(zoomOutHeld_, zoomOutClock_, -1, seconds);
}

void Gamepad::release() {
    for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Return, Key::Escape}) Input::queueKeyUp(k);
    axes_.fill(0);
    trigger(fireHeld_, 0, {Key::A, Key::Space});
    trigger(zoomHeld_, 0, {Key::Z});
    zoomOutHeld_ = false;
}

}  // namespace engine
