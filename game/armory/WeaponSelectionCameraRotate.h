#pragma once
// Turns the inspected rifle in the showroom: a slow spin of its own, plus
// the player's horizontal drag on the touch area "rot", while inspect mode is on.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class WeaponSelectionCameraRotate : public engine::Component {
    SNIPER_COMPONENT(WeaponSelectionCameraRotate)

public:
    // --- shared flags (start values; resetSharedFlags restores them) ---
    static inline bool inspectBool = false;  // inspect rotation on

    float orbitSpeed = 0;                             // not read
    engine::Ref<engine::Object> orbitPoint, cameraa;  // not read

    unsigned ticks() const override { return kPhysicsStep; }
    void start() override;
    void fixedUpdate() override;
    void reflect(engine::Members& m) override;
};

}  // namespace game
