#pragma once
// Keyboard keys to the game's keys. Each physical key means the game key of
// the same name unless the settings rebind it: a binding "W=Up" makes the W
// key act as the Up key (and W itself then means nothing). Keys the game has
// no name for are ignored.
#include <optional>
#include <string>
#include <vector>

#include <SDL_scancode.h>

#include "engine/input/Input.h"

namespace engine::render {

class KeyMap {
public:
    KeyMap();
    // Applies "Physical=GameKey" entries; returns a problem text per entry it cannot use.
    std::vector<std::string> rebind(const std::vector<std::string>& bindings);
    std::optional<Key> gameKey(SDL_Scancode code) const;

    // The game key of the same name as a physical key, before any rebinding.
    static std::optional<Key> defaultKey(SDL_Scancode code);

private:
    std::vector<std::optional<Key>> table_;  // by scancode
};

}  // namespace engine::render
