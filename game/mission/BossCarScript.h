#pragma once
// A car that delivers a target: drives over the navigation mesh to its stop
// point and, 2 s after stopping there, reveals the person it brought.
#include "engine/nav/Navigation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"

namespace game {

class BossCarScript : public engine::Component {
    SNIPER_COMPONENT(BossCarScript)
public:
    static constexpr float kDriveSpeed = 10;  // m/s
    static constexpr float kStopRadius = 3;   // metres from stop1 at which it drops its passenger
    static constexpr float kDropDelay = 2;    // seconds

    engine::Ref<engine::NavMeshAgent> thisAgent;
    engine::Ref<engine::Object> stop1;   // stop point
    float distance = 0;                  // to stop1
    engine::Ref<engine::Object> target;  // the person revealed at the stop

    unsigned ticks() const override { return kUpdate; }
    void start() override;
    void update() override;
    void reflect(engine::Members& m) override;

    engine::Sequence DropingClient();
};

}  // namespace game
