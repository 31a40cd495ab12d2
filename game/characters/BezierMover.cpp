#include "game/characters/BezierMover.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/time/Time.h"
#include "game/characters/AIWayPoints.h"

namespace game {
namespace {

using engine::Vec3;

// The vector scaled to length 1; zero stays zero, so two waypoints on the
// same spot give a straight segment instead of an undefined point.
Vec3 unit(const Vec3& v) {
    float len = glm::length(v);
    return len > 1e-6f ? v / len : Vec3(0);
}

float lengthSquared(const Vec3& v) {
    return glm::dot(v, v);
}

}  // namespace

void BezierMover::update() {
    Move();
}

// Advances by about `speed` x frame time along the curve (never more than one
// segment a frame), then places and turns the object.
void BezierMover::Move() {
    gatherPoints(points_);
    cached_[0].index = cached_[1].index = -1;
    if (points_.empty()) return;
    float stepLength = speed * engine::Time::deltaTime();
    time = advancedTime(stepLength);
    placeAndFace();
}

// Bisection on the parameter: the furthest point of the next segment's
// length that still lies within one step of where the object stands.
float BezierMover::advancedTime(float stepLength) {
    Vec3 here = transform().position();
    float s2 = stepLength * stepLength;
    float lo = time, hi = time + 1, mid = (lo + hi) / 2;
    while (hi - lo > kPrecision) {
        if (lengthSquared(here - plotThisFrame(mid)) > s2)
            hi = mid;
        else
            lo = mid;
        mid = (lo + hi) / 2;
    }
    return mid;
}

void BezierMover::placeAndFace() {
    Vec3 at = plotThisFrame(time);
    Vec3 ahead = plotThisFrame(time + kLookAhead) - at;
    transform().setPosition(at);
    if (lengthSquared(ahead) > 1e-12f) transform().setRotation(engine::lookRotation(unit(ahead)));
}

Vec3 BezierMover::Plot(float t) const {
    Points points;
    gatherPoints(points);
    if (points.empty()) return transform().position();
    float u;
    Segment s = segment(points, t, u);
    return CubicBezier(s.p0, s.c0, s.c1, s.p1, u);
}

Vec3 BezierMover::plotThisFrame(float t) {
    float whole = std::floor(t);
    float u = t - whole;
    Segment& s = cached_[static_cast<int64_t>(whole) & 1];
    int n = static_cast<int>(points_.size());
    int i = static_cast<int>(std::fmod(whole, static_cast<float>(n)));
    if (i < 0) i += n;
    if (s.index != i) s = segment(points_, t, u);
    return CubicBezier(s.p0, s.c0, s.c1, s.p1, u);
}

// The segment that parameter t lies on, and t's place within it (u).
BezierMover::Segment BezierMover::segmentOf(const Points& points, float tangentLengths, float t, float& u) {
    const int n = static_cast<int>(points.size());
    float whole = std::floor(t);
    u = t - whole;
    int i = static_cast<int>(std::fmod(whole, static_cast<float>(n)));
    if (i < 0) i += n;
    const Vec3& p0 = points[i];
    const Vec3& p1 = points[(i + 1) % n];
    const Vec3& pp = points[(i - 1 + n) % n];
    const Vec3& p2 = points[(i + 2) % n];
    Vec3 t0 = unit(unit(p1 - p0) - unit(pp - p0));
    Vec3 t1 = unit(unit(p2 - p1) - unit(p0 - p1));
    return Segment{i, p0, p0 + t0 * tangentLengths, p1 - t1 * tangentLengths, p1};
}

Vec3 BezierMover::PlotPoints(const std::vector<Vec3>& points, float tangentLengths, float t) {
    float u;
    Segment s = segmentOf(points, tangentLengths, t, u);
    return CubicBezier(s.p0, s.c0, s.c1, s.p1, u);
}

Vec3 BezierMover::CubicBezier(const Vec3& p0, const Vec3& c0, const Vec3& c1, const Vec3& p1, float u) {
    float v = 1 - u;
    return v * v * v * p0 + 3 * v * v * u * c0 + 3 * v * u * u * c1 + u * u * u * p1;
}

void BezierMover::gatherPoints(Points& out) const {
    out.clear();
    if (!waypointscontainer) return;
    auto* list = waypointscontainer->get<AIWayPoints>();
    if (!list) return;
    for (auto& w : list->waypoints)
        if (w) out.push_back(w->transform().position());
}

void BezierMover::reflect(engine::Members& m) {
    m.field("waypointscontainer", waypointscontainer);
    m.field("tangentLengths", tangentLengths);
    m.field("speed", speed);
    m.field("time", time);
}

}  // namespace game
