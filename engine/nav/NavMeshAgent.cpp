// Agents: find the polygon they stand on, plan a path, and walk its corners
// at their speed, speeding up and braking at `acceleration`.
#include <algorithm>
#include <cmath>

#include "engine/nav/NavMesh_local.h"

namespace engine {
namespace {
constexpr float kArrived = 1e-3f;      // metres left that count as there
constexpr float kMovedByGame = 1e-4f;  // metres between our placement and the object's position
}  // namespace

NavMeshAgent::~NavMeshAgent() {
    // onDisable clears world_, so an agent already taken out is not removed twice.
    if (world_) world_->removeAgent(this);
}

void NavMeshAgent::onEnable() {
    world_ = &scene().system<NavMeshWorld>();
    world_->addAgent(this);
    // A generation of -1 differs from that of a built mesh, so the call below looks for a polygon
    // even if the object has not moved.
    meshGeneration_ = -1;
    noticeOutsideChanges();
}

void NavMeshAgent::onDisable() {
    resetPath();
    if (world_) world_->removeAgent(this);
    world_ = nullptr;
    polyRef_ = 0;
}

void NavMeshAgent::reflect(Members& m) {
    m.field("speed", speed);
    m.field("angularSpeed", angularSpeed);
    m.field("acceleration", acceleration);
    m.field("stoppingDistance", stoppingDistance);
    m.field("radius", radius);
    m.field("height", height);
    m.field("baseOffset", baseOffset);
    m.field("isStopped", isStopped);
    m.field("updateRotation", updateRotation);
    m.op("resetPath", [this] { resetPath(); });
}

void NavMeshStatic::reflect(Members& m) {
    m.field("include", include);
}

// --- requests ----------------------------------------------------------------------------

bool NavMeshAgent::setDestination(Vec3 target) {
    if (!world_) return false;
    // planTo starts from polyRef_ and feet_, so these are brought up to date first. This may
    // replan to the old target_, which is why the new one is stored afterwards.
    noticeOutsideChanges();
    target_ = target;
    return planTo(target);
}

void NavMeshAgent::resetPath() {
    hasPath_ = false;
    corners_.clear();
    nextCorner_ = 0;
    currentSpeed_ = 0;
    velocity_ = Vec3(0);
}

bool NavMeshAgent::warp(Vec3 position) {
    // On success locate has already snapped the object to the mesh. Otherwise it is put exactly at
    // `position`, off the mesh, and the result is false.
    resetPath();
    if (world_ && locate(position)) return true;
    transform().setPosition(position);
    placed_ = transform().position();
    return false;
}

bool NavMeshAgent::isOnNavMesh() const {
    // A polygon reference only means something in the mesh it was found in, hence the generation
    // check.
    return world_ && world_->ready() && polyRef_ != 0 && meshGeneration_ == world_->generation();
}

float NavMeshAgent::remainingDistance() const {
    return hasPath_ ? pathLengthFrom(feet_) : 0;
}

std::vector<Vec3> NavMeshAgent::remainingCorners() const {
    if (!hasPath_) return {};
    return {corners_.begin() + static_cast<std::ptrdiff_t>(nextCorner_), corners_.end()};
}

// --- finding itself on the mesh ---------------------------------------------------------------

// A new mesh, or game code moved the object: find the polygon under it again
// and plan the path again from there.
void NavMeshAgent::noticeOutsideChanges() {
    if (!world_) return;
    const bool newMesh = meshGeneration_ != world_->generation();
    const bool moved = glm::distance(transform().position(), placed_) > kMovedByGame;
    if (!newMesh && !moved) return;
    const bool hadPath = hasPath_;
    if (!locate(transform().position())) {
        resetPath();
        return;
    }
    // Plans to the target that was asked for, not to destination_, since a changed mesh may end
    // the path elsewhere.
    if (hadPath) planTo(target_);
}

Vec3 NavMeshAgent::searchExtents() const {
    // The lower limits keep the search box usable for tiny agents: a radius of 0.02 still gives
    // 0.2 across.
    const float across = 2 * std::max(radius, 0.1f);
    return Vec3(across, std::max(height, 0.5f), across);
}

bool NavMeshAgent::locate(Vec3 position) {
    // Noted even when the search fails, so that a lost agent searches again only after a new mesh
    // or a move, not on every step.
    meshGeneration_ = world_->generation();
    polyRef_ = 0;
    feet_ = position - Vec3(0, baseOffset, 0);
    if (world_->mesh_)
        if (auto spot = world_->mesh_->nearest(feet_, searchExtents())) {
            polyRef_ = spot->ref;
            feet_ = spot->point;
            placeObject();
            return true;
        }
    placed_ = transform().position();
    return false;
}

void NavMeshAgent::placeObject() {
    transform().setPosition(feet_ + Vec3(0, baseOffset, 0));
    // Read back from the transform rather than copied, so that its rounding is not taken for a
    // move by the game.
    placed_ = transform().position();
}

bool NavMeshAgent::planTo(Vec3 target) {
    std::vector<Vec3> corners;
    NavPathStatus status = NavPathStatus::Invalid;
    if (world_ && world_->mesh_ && polyRef_ != 0)
        if (auto goal = world_->mesh_->nearest(target, world_->snapExtents()))
            status = world_->mesh_->path({polyRef_, feet_}, *goal, corners);
    pathStatus_ = status;
    // The status stays Invalid without a mesh, a polygon underfoot or a goal near the target. With
    // any other status the code below relies on at least one corner.
    if (status == NavPathStatus::Invalid) {
        resetPath();
        return false;
    }
    corners_ = std::move(corners);
    // The first corner is taken as the start, so walking heads for the second; a path of one
    // corner heads for that one.
    nextCorner_ = corners_.size() > 1 ? 1 : 0;
    destination_ = corners_.back();
    hasPath_ = planned_ = true;
    return true;
}

// --- walking ------------------------------------------------------------------------------------

void NavMeshAgent::step(float dt) {
    noticeOutsideChanges();
    if (!hasPath_ || isStopped || polyRef_ == 0) {
        velocity_ = Vec3(0);
        // The path is kept while stopped, and the agent speeds up from rest when it goes on.
        if (isStopped) currentSpeed_ = 0;
        return;
    }
    followPath(dt);
    faceMotion(dt);
}

void NavMeshAgent::followPath(float dt) {
    const float toStop = pathLengthFrom(feet_) - stoppingDistance;
    // Also catches a stoppingDistance longer than the path, so nextSpeed never gets a negative
    // toStop.
    if (toStop <= kArrived) return arrive();
    currentSpeed_ = nextSpeed(toStop, dt);
    // The cap matters most when acceleration is 0 or less, as nextSpeed then does not brake.
    const float distance = std::min(currentSpeed_ * dt, toStop);
    const Vec3 before = feet_;
    walk(distance);
    placeObject();
    // Taken from the ground really covered, so it can differ from currentSpeed_; dt must be above
    // 0. Arriving below sets it back to 0, and faceMotion then does not turn.
    velocity_ = (feet_ - before) / dt;
    if (toStop - distance <= kArrived) arrive();
}

// Speeds up towards `speed`, and brakes so as to halt right at the stopping
// point: the speed v of this frame is the one from which the distance left
// after it, toStop - v dt, can still be braked, v^2 = 2 a (toStop - v dt).
float NavMeshAgent::nextSpeed(float toStop, float dt) const {
    if (acceleration <= 0) return std::max(speed, 0.f);
    const float v = moveTowards(currentSpeed_, std::max(speed, 0.f), acceleration * dt);
    const float a = acceleration, adt = a * dt;
    // The positive root of v^2 + 2 a dt v - 2 a toStop = 0. With a = 10, dt = 0.1 and toStop = 1.2
    // it is -1 + sqrt(1 + 24) = 4; that frame covers 0.4, and the 0.8 left brakes exactly from 4,
    // as 16 = 2 * 10 * 0.8.
    return std::min(v, -adt + std::sqrt(adt * adt + 2 * a * toStop));
}

// Moves `distance` along the corners, over the surface, corner by corner.
void NavMeshAgent::walk(float distance) {
    const detail::NavMeshImpl& mesh = *world_->mesh_;
    detail::NavSpot at{polyRef_, feet_};
    // With distance 3 and corners 2 and then 4 metres apart, the first pass reaches the corner and
    // leaves 1, and the second goes a quarter of the way to the next. moveAlong hands back the
    // polygon with the point, which keeps polyRef_ and feet_ matched.
    while (distance > 0 && nextCorner_ < corners_.size()) {
        const Vec3 corner = corners_[nextCorner_];
        const float d = glm::distance(at.point, corner);
        if (distance < d) {
            at = mesh.moveAlong(at, at.point + (corner - at.point) * (distance / d));
            break;
        }
        at = mesh.moveAlong(at, corner);
        distance -= d;
        // nextCorner_ stays on the last corner, so pathLengthFrom can still measure to it.
        if (nextCorner_ + 1 >= corners_.size()) break;
        ++nextCorner_;
    }
    polyRef_ = at.ref;
    feet_ = at.point;
}

void NavMeshAgent::arrive() {
    hasPath_ = false;
    corners_.clear();
    nextCorner_ = 0;
    currentSpeed_ = 0;
    velocity_ = Vec3(0);
}

void NavMeshAgent::faceMotion(float dt) {
    // Height is dropped so that the agent stays upright on slopes, and the length check keeps
    // normalize away from a zero vector.
    const Vec3 flat(velocity_.x, 0, velocity_.z);
    if (!updateRotation || glm::length(flat) < 1e-3f) return;
    const Quat wanted = lookRotation(glm::normalize(flat));
    transform().setRotation(rotateTowards(transform().rotation(), wanted, angularSpeed * dt));
}

float NavMeshAgent::pathLengthFrom(Vec3 p) const {
    if (!hasPath_ || nextCorner_ >= corners_.size()) return 0;
    float length = glm::distance(p, corners_[nextCorner_]);
    // Adds the legs after the next corner: heading for corner 1 of 0 to 2, the sum is p to 1 plus
    // 1 to 2.
    for (size_t i = nextCorner_; i + 1 < corners_.size(); ++i)
        length += glm::distance(corners_[i], corners_[i + 1]);
    return length;
}

}  // namespace engine
