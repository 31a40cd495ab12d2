#pragma once
// Escape on a keyboard: "pause" while a mission is played, "back" in the
// menus. What it does depends on what is on top of the screen. Each screen
// lists its panels with the control that closes them: a button, clicked as
// the player would click it, or an operation of a live component. The listed
// panel drawn last among those showing decides; a listed panel with no
// control (a loading cover, a briefing, a gift that must be claimed) swallows
// the key. Nothing happens while no listed panel shows (in flight with the
// bullet camera the mission's HUD is hidden, so Escape does nothing then).
//
// The key is read as the game key Escape, so a binding in the settings file
// can move it to another physical key.
#include <span>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace game {

class KeyboardShortcuts : public engine::Component {
    SNIPER_COMPONENT(KeyboardShortcuts)
public:
    // A panel (object name) and what closes it: the name of a button object
    // (looked for inside the panel first, then anywhere in the scene), or
    // "Class.Operation"; null when Escape must do nothing while it shows.
    struct Back {
        const char* panel;
        const char* control;
    };
    // The panels of the scene of that name, in no particular order (draw order decides).
    static std::span<const Back> backTable(std::string_view sceneName);

    unsigned ticks() const override { return kUpdate; }
    void update() override;
    void reflect(engine::Members& m) override;

    // The listed panel on top of the screen right now and its object; null when none shows.
    const Back* topmost(engine::Object** panel = nullptr) const;
    // Does what Escape does now; whether a control was used.
    bool back();

private:
    bool use(const Back& entry, engine::Object& panel);
};

}  // namespace game
