#pragma once
// Keys, the pointer and the named on-screen touch areas, as the game reads
// them during a frame. The window (SDL events) and scripted sessions feed it
// between frames; what they feed is seen in the next frame.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

enum class Key {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Escape,
    Return,
    Tab,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    LeftShift,
    LeftControl,
    F11,
    Count
};

std::optional<Key> keyFromName(std::string_view name);  // "A", "Space", "Escape", "1", ...
std::string_view keyName(Key k);

class Input {
public:
    // --- read by the game during a frame ----------------------------------------
    static bool getKeyDown(Key k);  // went down this frame
    static bool getKey(Key k);      // held
    static bool getKeyUp(Key k);    // went up this frame
    // Pointer (mouse or first touch) in window pixels, y down.
    static Vec2 pointerPosition();
    static bool pointerDown();  // pressed this frame
    static bool pointerHeld();
    static bool pointerUp();  // released this frame
    static float wheel();     // wheel steps this frame
    // Axis of a named touch area this frame ("cam", "Horizontal"), 0 when untouched.
    static float axis(std::string_view area, std::string_view axisName);
    static bool areaTouched(std::string_view area);

    // --- fed between frames ---------------------------------------------------------
    static void queueKeyDown(Key k);
    static void queueKeyUp(Key k);
    // A key that goes down in the next frame and up in the one after.
    static void queueKeyTap(Key k);
    static void queuePointer(Vec2 position, bool held);
    static void queueWheel(float steps);
    // Adds to an axis of a touch area for the next frame only.
    static void queueAxis(std::string_view area, std::string_view axisName, float value);

    // --- driven by the Runtime --------------------------------------------------------
    static void beginFrame();
    static void endFrame();
    static void reset();
};

}  // namespace engine
