#pragma once
// The kit's input layer: the buttons the weapon reads. Each control is held
// when its key is down or its hold field is set (on-screen buttons and tests
// set the fields); a press lasts the one frame in which it was tapped.
//
// The game side can hang its own controls on the fire and zoom controls and
// receive the tutorial's reports through the hooks below (plain pointers to
// the game's flags, set once by the game; null means not connected):
// fire is held while `fireSignal` points at true, zoom while `zoomSignal`
// does; while fire is held and `fireRequest` is true, `fireReport` is set,
// and the same for zoom with `aimRequest` and `aimReport`.
#include "engine/scene/Component.h"

namespace kit {

class InputLayer : public engine::Component {
    SNIPER_COMPONENT(InputLayer)
public:
    // --- hooks (see above) ----------------------------------------------------------
    static inline const bool* fireSignal = nullptr;
    static inline const bool* zoomSignal = nullptr;
    static inline const bool* fireRequest = nullptr;
    static inline bool* fireReport = nullptr;
    static inline const bool* aimRequest = nullptr;
    static inline bool* aimReport = nullptr;

    // --- held controls (besides their keys) -------------------------------------------
    bool fireHold = false;     // key Space
    bool zoomHold = false;     // key Z
    bool grenadeHold = false;  // key G
    // --- one-frame presses (cleared after every frame's updates) -------------------------
    bool firePress = false;
    bool zoomPress = false;
    bool reloadPress = false;     // key R
    bool fireModePress = false;   // key B
    bool fireModePress2 = false;  // key N
    bool meleePress = false;      // key V
    bool grenadePress = false;
    bool flashlightPress = false;  // key F
    bool keyboard = true;          // read the keys as well as the fields
    // Space and Z hold fire and zoom. A game that works them as its own
    // on-screen buttons (a toggled scope, a timed fire press) turns this off
    // and the kit hears them only through the hooks above.
    bool fireZoomKeys = true;

    unsigned ticks() const override { return kUpdate | kLateUpdate; }
    void update() override;
    void lateUpdate() override;
    void reflect(engine::Members& m) override;

    bool fireHeld() const;
    bool firePressed() const;
    bool zoomHeld() const;
    bool zoomPressed() const;
    bool reloadPressed() const;
    bool fireModePressed() const;
    bool fireModePressed2() const;
    bool meleePressed() const;
    bool grenadeHeld() const;
    bool flashlightPressed() const;

private:
    bool key(int k) const;
    bool keyDown(int k) const;
    void reportTutorialSteps();
};

}  // namespace kit
