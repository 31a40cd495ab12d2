/*
 * Gathers key, pointer, wheel and axis input between frames and gives the game one steady picture
 * of it during a frame. The queue functions write to the waiting half of one shared State,
 * beginFrame moves that half into the fields the getters read, and endFrame clears the down and up
 * marks. The calls must therefore run as queue, beginFrame, reads, endFrame.
 */
#include "engine/input/Input.h"

#include <array>
#include <map>
#include <vector>

namespace engine {
namespace {

constexpr size_t kKeys = static_cast<size_t>(Key::Count);
// Indexed by the value of Key, so the order must match the enum; a key added there without a name
// here shifts or empties entries.
constexpr std::array<std::string_view, kKeys> kNames = {
    "A",         "B",    "C",     "D",  "E",    "F",         "G",           "H",      "I",      "J",
    "K",         "L",    "M",     "N",  "O",    "P",         "Q",           "R",      "S",      "T",
    "U",         "V",    "W",     "X",  "Y",    "Z",         "0",           "1",      "2",      "3",
    "4",         "5",    "6",     "7",  "8",    "9",         "Space",       "Escape", "Return", "Tab",
    "Backspace", "Left", "Right", "Up", "Down", "LeftShift", "LeftControl", "F11"};

struct State {
    std::array<bool, kKeys> held{}, down{}, up{};
    std::vector<std::pair<Key, bool>> queuedKeys;  // (key, goes down)
    std::vector<Key> tapsToRelease;
    std::vector<Key> queuedTaps;
    Vec2 pointer{0}, queuedPointer{0};
    bool pointerHeld = false, queuedPointerHeld = false, pointerWentDown = false, pointerWentUp = false;
    float wheel = 0, queuedWheel = 0;
    // std::less<> lets axis and areaTouched look up a string_view without building a string.
    std::map<std::string, std::map<std::string, float, std::less<>>, std::less<>> axes, queuedAxes;
};
State s;
size_t ix(Key k) {
    return static_cast<size_t>(k);
}

}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    for (size_t i = 0; i < kKeys; ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    if (name == "Esc") return Key::Escape;
    if (name == "Enter") return Key::Return;
    return std::nullopt;
}

std::string_view keyName(Key k) {
    return kNames[ix(k)];
}

bool Input::getKeyDown(Key k) {
    return s.down[ix(k)];
}
bool Input::getKey(Key k) {
    return s.held[ix(k)];
}
bool Input::getKeyUp(Key k) {
    return s.up[ix(k)];
}
Vec2 Input::pointerPosition() {
    return s.pointer;
}
bool Input::pointerDown() {
    return s.pointerWentDown;
}
bool Input::pointerHeld() {
    return s.pointerHeld;
}
bool Input::pointerUp() {
    return s.pointerWentUp;
}
float Input::wheel() {
    return s.wheel;
}

float Input::axis(std::string_view area, std::string_view axisName) {
    auto a = s.axes.find(area);
    if (a == s.axes.end()) return 0;
    auto v = a->second.find(axisName);
    return v == a->second.end() ? 0 : v->second;
}

bool Input::areaTouched(std::string_view area) {
    // An area counts as touched once anything was queued for it, even if its values add up to 0.
    return s.axes.find(area) != s.axes.end();
}

void Input::queueKeyDown(Key k) {
    s.queuedKeys.push_back({k, true});
}
void Input::queueKeyUp(Key k) {
    s.queuedKeys.push_back({k, false});
}
void Input::queueKeyTap(Key k) {
    s.queuedTaps.push_back(k);
}
void Input::queuePointer(Vec2 p, bool held) {
    s.queuedPointer = p;
    s.queuedPointerHeld = held;
}
void Input::queueWheel(float steps) {
    s.queuedWheel += steps;
}
void Input::queueAxis(std::string_view area, std::string_view axisName, float v) {
    s.queuedAxes[std::string(area)][std::string(axisName)] += v;
}

void Input::beginFrame() {
    // Last frame's taps are let go first, so a key tapped again now shows both up and down.
    for (Key k : s.tapsToRelease) {
        s.held[ix(k)] = false;
        s.up[ix(k)] = true;
    }
    s.tapsToRelease.clear();
    for (auto [k, goesDown] : s.queuedKeys) {
        // Only a change of held marks an edge, so a repeated down is ignored; down and up queued
        // together set both marks and leave the key not held.
        if (goesDown && !s.held[ix(k)]) s.down[ix(k)] = true;
        if (!goesDown && s.held[ix(k)]) s.up[ix(k)] = true;
        s.held[ix(k)] = goesDown;
    }
    s.queuedKeys.clear();
    for (Key k : s.queuedTaps) {
        s.down[ix(k)] = true;
        s.held[ix(k)] = true;
        s.tapsToRelease.push_back(k);
    }
    s.queuedTaps.clear();
    // Both edges compare with the old pointerHeld, so they must come before it is overwritten.
    s.pointerWentDown = s.queuedPointerHeld && !s.pointerHeld;
    s.pointerWentUp = !s.queuedPointerHeld && s.pointerHeld;
    s.pointerHeld = s.queuedPointerHeld;
    s.pointer = s.queuedPointer;
    s.wheel = s.queuedWheel;
    s.queuedWheel = 0;
    s.axes = std::move(s.queuedAxes);
    // A moved-from map has unspecified contents, so it is emptied before the next frame adds to
    // it.
    s.queuedAxes.clear();
}

void Input::endFrame() {
    s.down.fill(false);
    s.up.fill(false);
    s.pointerWentDown = s.pointerWentUp = false;
}

void Input::reset() {
    s = State{};
}

}  // namespace engine
