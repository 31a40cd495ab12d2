#pragma once
// The first mission's hints for the sniper view: drag to look around, then
// (3 s later) use the zoom, then (0.25 s later) aim at the enemy, and once
// the aim ray has an enemy under the cross-hair (1 s later) fire. The steps
// advance when the player uses the on-screen controls they are bound to, and
// when the aim ray sets `TutorialScript.aimed` to 3. Only the look-around
// step works in any mission; the others act in mission 1 alone. Nothing is
// stored: the tutorial runs every time mission 1 is played.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"

namespace game {

class TutorialScript : public engine::Component {
    SNIPER_COMPONENT(TutorialScript)
public:
    static constexpr int kMission = 1;             // the tutorial mission
    static constexpr float kDragHintTime = 3;      // seconds the drag hint stays after the drag button
    static constexpr float kZoomHintTime = 0.25f;  // seconds from the zoom control to the aim hint
    static constexpr float kAimHintTime = 1;     // seconds from the enemy in the cross-hair to the fire hint
    static constexpr int kAimStepShowing = 1;    // aimed: the aim step is showing
    static constexpr int kEnemyInCrossHair = 3;  // aimed: the aim ray has an enemy under the cross-hair

    // --- fields, in the order of the scene data --------------------------------------------
    engine::Ref<engine::Object> tutorial;    // the overlay as a whole, shown at start
    engine::Ref<engine::Object> dragButton;  // ends the look-around step
    engine::Ref<engine::Object> draggingUi;  // hint: drag to look around
    engine::Ref<engine::Object> zoomUi;      // hint: use the zoom
    engine::Ref<engine::Object> AimUi;       // hint: aim at the enemy
    engine::Ref<engine::Object> shootUi;     // hint: fire

    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline int aimed = 0;  // tutorial aim step state: 1 showing, 3 enemy under the cross-hair

    bool fuck = false;                        // the aim step has been completed once
    engine::Ref<engine::Object> zoomButton;   // the zoom control, hidden at start
    engine::Ref<engine::Object> shootButton;  // the fire control, hidden at start

    // --- operations bound to on-screen controls ------------------------------------------
    void DraggingStop();  // the drag button
    void ZoomingStop();   // the zoom control
    void ShootingStop();  // the fire control

    // --- lifecycle --------------------------------------------------------------------------
    unsigned ticks() const override { return kUpdate; }
    void start() override;
    void update() override;
    void reflect(engine::Members& m) override;

    // --- timed sequences (scaled time) ----------------------------------------------------------
    engine::Sequence DraggingRoutine();
    engine::Sequence StoppingZoom();
    engine::Sequence StoppingAim();
};

}  // namespace game
