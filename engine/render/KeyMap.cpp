/*
 * Keeps a table from physical scancode to game key, filled from same-name defaults when a KeyMap
 * is made, then overwritten entry by entry by rebind and read by gameKey. Names on both sides of a
 * binding go through keyFromName, and the physical side is then searched back through defaultKey.
 */
#include "engine/render/KeyMap.h"

namespace engine::render {
namespace {

std::string trim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t i = s.find_first_not_of(" \t");
    return i == std::string::npos ? std::string() : s.substr(i);
}

// Physical keys by the game's names ("A", "1", "Space", "LeftShift", ...).
std::optional<SDL_Scancode> scancodeOf(std::string_view name) {
    auto key = keyFromName(name);
    // Needed before the search: an empty key would equal the empty default of scancode 0 and match
    // it.
    if (!key) return std::nullopt;
    // The lowest scancode wins, so "Return" finds the main Return key and not the keypad Enter
    // that shares its game key.
    for (int c = 0; c < SDL_NUM_SCANCODES; ++c)
        if (KeyMap::defaultKey(static_cast<SDL_Scancode>(c)) == key) return static_cast<SDL_Scancode>(c);
    return std::nullopt;
}

}  // namespace

std::optional<Key> KeyMap::defaultKey(SDL_Scancode c) {
    // The offset arithmetic relies on Key listing A to Z, and Num1 to Num9 below, in SDL's order
    // without gaps. SDL puts 0 after 9, so it has its own case.
    if (c >= SDL_SCANCODE_A && c <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (c - SDL_SCANCODE_A));
    if (c >= SDL_SCANCODE_1 && c <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (c - SDL_SCANCODE_1));
    switch (c) {
        case SDL_SCANCODE_0:
            return Key::Num0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_RETURN:
            return Key::Return;
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_F11:
            return Key::F11;
        default:
            return std::nullopt;
    }
}

KeyMap::KeyMap() : table_(SDL_NUM_SCANCODES) {
    for (int c = 0; c < SDL_NUM_SCANCODES; ++c) table_[c] = defaultKey(static_cast<SDL_Scancode>(c));
}

std::vector<std::string> KeyMap::rebind(const std::vector<std::string>& bindings) {
    std::vector<std::string> problems;
    for (const std::string& entry : bindings) {
        size_t eq = entry.find('=');
        // Without '=', eq is npos and substr takes the whole entry; the check below then rejects
        // it.
        std::string from = trim(entry.substr(0, eq)),
                    to = eq == std::string::npos ? "" : trim(entry.substr(eq + 1));
        auto code = scancodeOf(from);
        auto key = keyFromName(to);
        if (eq == std::string::npos || !code || !key) {
            problems.push_back("key binding '" + entry +
                               "': write it as Physical=GameKey with key names such as A, 1, Space, Escape, "
                               "Left, LeftShift");
            continue;
        }
        // Physical names come from the defaults, not this table, so "A=D" with "D=A" swaps the
        // two. A later entry for the same key wins.
        table_[*code] = key;
    }
    return problems;
}

std::optional<Key> KeyMap::gameKey(SDL_Scancode c) const {
    if (c < 0 || c >= SDL_NUM_SCANCODES) return std::nullopt;
    return table_[static_cast<size_t>(c)];
}

}  // namespace engine::render
