#pragma once
// The waypoint list of one path, on its own container object: the path
// follower (BezierMover) reads it every frame, in order, as a closed loop.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace game {

class AIWayPoints : public engine::Component {
    SNIPER_COMPONENT(AIWayPoints)
public:
    std::vector<engine::Ref<engine::Object>> waypoints;  // the path's points, travelled in order
    bool check = false;  // travel the path the other way round: the list is reversed when this starts

    void start() override;
    void reflect(engine::Members& m) override;
};

}  // namespace game
