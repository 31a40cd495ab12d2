#pragma once
// A background person who wanders: every few seconds it sends its own
// navigation agent to a random reachable point near where it stands. The
// interval is a whole number of seconds from 5 to 9, drawn anew whenever the
// component is enabled; the first destination is chosen in the first frame.
#include <optional>

#include "engine/core/Math.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace game {

class Characters_AI : public engine::Component {
    SNIPER_COMPONENT(Characters_AI)
public:
    static constexpr int kMinInterval = 5;  // seconds between destinations, smallest draw
    static constexpr int kMaxInterval = 9;  // largest draw

    float wanderRadius = 10;                  // metres around the person searched for a destination
    float wanderTimer = kMinInterval;         // seconds between two destinations, drawn when enabled
    engine::Ref<engine::Object> target;       // not read
    engine::Ref<engine::NavMeshAgent> agent;  // own agent, taken when enabled
    float timer = 0;                          // seconds since the last destination

    unsigned ticks() const override { return kUpdate; }
    void onEnable() override;
    void update() override;
    void reflect(engine::Members& m) override;

    // A uniformly random point inside the sphere of `distance` around
    // `origin`, moved to the nearest point of the navigation mesh within
    // `distance` of it; none when the mesh has no point that close.
    std::optional<engine::Vec3> RandomNavSphere(engine::Vec3 origin, float distance) const;
};

}  // namespace game
