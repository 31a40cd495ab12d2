#pragma once
// The loading scene that every route between the start screen, the main menu
// and the mission passes through. Callers write a destination into
// `MainMenuScript.leveltoload` (0 start screen, 1 mission, 2 main menu) and
// load scene 1; on start this writes the first-run defaults when needed,
// decides where to go, loads it in the background and refills empty energy.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"
#include "engine/ui/Widgets.h"

namespace game {

class Loading : public engine::Component {
    SNIPER_COMPONENT(Loading)
public:
    float progress = 0;                     // progress of the running background load, 0 to 1
    engine::Ref<engine::Image> loadingBar;  // its fill shows `progress`

    // Applies the routing rules to the caller's destination, updating the
    // flags they consume, and returns where to go.
    static int chooseDestination(int callerDestination);
    // Scene name loaded for a destination. A destination the loading scene
    // does not know (another screen's number left behind) opens the main menu
    // rather than leaving the player on the loading screen.
    static const char* sceneForDestination(int destination);

    unsigned ticks() const override { return kPhysicsStep; }
    void start() override;
    void fixedUpdate() override;
    void reflect(engine::Members& m) override;

    // The background load of the scene for `index`, as a timed sequence.
    engine::Sequence LoadAsync(int index);

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline bool onceLevel =
        false;  // this process wrote the first-run defaults: every destination but 2 opens the mission
    static inline bool once = true;  // the next pass through the loading scene opens the main menu
};

}  // namespace game
