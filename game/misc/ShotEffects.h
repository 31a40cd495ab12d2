#pragma once
// What the player sees and hears of a shot besides the rules: the kick of
// the view, smoke from the muzzle, the faint trace of the bullet's path and,
// where it lands, an effect by what it hit (see ImpactEffects.h), so a miss
// shows where it went. A shot at a person that the bullet camera takes over
// is left to it: its bullet makes the impact when it arrives.
//
// It watches the rifle's muzzle flash: the frame the flash comes on is the
// frame the shot leaves. It casts its own ray along the view (the same line
// the aim takes) and changes nothing the rules read.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Visuals.h"

namespace game {

class ShotEffects : public engine::Component {
    SNIPER_COMPONENT(ShotEffects)
public:
    static constexpr float kRange = 1000;       // metres a shot's effects reach
    static constexpr float kKickShare = 0.06f;  // the kick, as a share of the field of view
    static constexpr float kKickSettle = 9;     // how fast the view settles, per real second
    static constexpr float kTraceStart = 2;     // metres from the muzzle where the trace begins

    engine::Ref<engine::Object> muzzle;       // the rifle's flash, shown for a moment at each shot
    engine::Ref<engine::Object> muzzlePoint;  // the barrel's end, where the smoke and the trace start
    engine::Ref<engine::Camera> view;         // the player's camera: its ray and its kick
    int smokeLayer = 0;                       // the rifle's own layer: no smoke over the scope's picture

    unsigned ticks() const override { return kLateUpdate; }
    void lateUpdate() override;
    void reflect(engine::Members& m) override;

    // The effects of one shot along the view; public for tests.
    void shotFired();
    float kick() const { return kick_; }
    // Shots so far and where the last one landed (on whatever it met, or
    // kRange out along the view), for the HUD's hit marker.
    int shots() const { return shots_; }
    engine::Vec3 landing() const { return landing_; }

private:
    bool bulletCameraTakesOver(const engine::Object& hit) const;
    bool flashWasOn_ = false;
    float kick_ = 0;  // 1 just after a shot, settling to 0
    float kickYaw_ = 0;
    int shots_ = 0;
    engine::Vec3 landing_{0};
};

}  // namespace game
