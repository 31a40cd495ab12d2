#pragma once
// The path follower: moves its object along a smooth closed curve through
// the waypoints of an AIWayPoints list, at `speed`, and turns it to face
// along the curve. Controllers start and stop it by enabling and disabling
// it; a stopped follower keeps `time` and goes on from the same point.
//
// The curve is one cubic Bezier segment between each pair of neighbouring
// waypoints; at every waypoint the tangent runs along the bisector of the two
// neighbours, `tangentLengths` long, so the path turns smoothly through it.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace game {

class BezierMover : public engine::Component {
    SNIPER_COMPONENT(BezierMover)
public:
    // Bisection stops when the parameter is known to this precision.
    static constexpr float kPrecision = 0.0001f;
    // Parameter step ahead of the object that gives its facing direction.
    static constexpr float kLookAhead = 0.001f;

    engine::Ref<engine::Object> waypointscontainer;  // carries the AIWayPoints list
    float tangentLengths = 1;                        // length of the tangents at every waypoint, metres
    float speed = 1;                                 // metres a second along the path
    float time = 0;  // curve parameter: whole part = segment (from waypoint i to i + 1), fraction = within it

    unsigned ticks() const override { return kUpdate; }
    void update() override;
    void reflect(engine::Members& m) override;

    // The point of the curve at parameter t (any t: the path is closed).
    // The object's own position when there are no waypoints.
    engine::Vec3 Plot(float t) const;
    static engine::Vec3 CubicBezier(const engine::Vec3& p0, const engine::Vec3& c0, const engine::Vec3& c1,
                                    const engine::Vec3& p1, float u);
    // The point at parameter t of the closed curve through `points` (at least
    // one) with tangents `tangentLengths` long: what Plot gives for a path
    // not yet in a scene.
    static engine::Vec3 PlotPoints(const std::vector<engine::Vec3>& points, float tangentLengths, float t);

private:
    using Points = std::vector<engine::Vec3>;
    // One segment of the curve: its end points and control points.
    struct Segment {
        int index = -1;  // first waypoint of the segment; -1 for none
        engine::Vec3 p0{0}, c0{0}, c1{0}, p1{0};
    };
    void Move();
    float advancedTime(float stepLength);
    void placeAndFace();
    // World positions of the waypoints that still exist, in path order.
    void gatherPoints(Points& out) const;
    Segment segment(const Points& points, float t, float& u) const {
        return segmentOf(points, tangentLengths, t, u);
    }
    static Segment segmentOf(const Points& points, float tangentLengths, float t, float& u);
    // A point of this frame's curve; a frame's bisection stays within two
    // segments, so their control points are worked out once.
    engine::Vec3 plotThisFrame(float t);

    Points points_;      // this frame's waypoint positions (kept to save allocations)
    Segment cached_[2];  // this frame's segments, by index parity
};

}  // namespace game
