// Queries of the physics world: ray casts, sphere casts, line casts and
// sphere overlaps, filtered by layer mask and trigger flag. Each first
// brings the world up to date with the transforms (cheap while nothing moved).
#include <algorithm>

#include "engine/physics/PhysicsWorld_local.h"

namespace engine {

using detail::BodyEntry;
using detail::bt;
using detail::layerInMask;
using detail::PhysicsWorldImpl;
using detail::vec;

namespace {

// An infinite length can't be used as it is: 0 * infinity in `origin + dir * length` would put NaN
// into the end point. Longer finite distances are cut to this as well.
constexpr float kFarthestCast = 1e5f;  // metres: where a cast "to infinity" stops

// A cast as the queries use it: `dir` has unit length, so a Bullet hit fraction times `length` is
// a distance in metres. While `ok` is false the Bullet vectors are not set, so callers return
// empty before reading them.
struct Cast {
    bool ok = false;
    Vec3 from{0}, dir{0};
    float length = 0;
    btVector3 btFrom, btTo;
};

// Normalises the direction and fixes the end point. Direction (0, 0, 2) with maxDistance 10 gives
// dir (0, 0, 1), length 10 and an end 10 m ahead: the direction's own length doesn't stretch the
// cast.
Cast makeCast(const Vec3& origin, const Vec3& direction, float maxDistance) {
    Cast c;
    float len = glm::length(direction);
    // Written as negated comparisons so that NaN fails too: a NaN length or distance, a direction
    // near zero and a distance of zero or less all leave `ok` false.
    if (!(len > 1e-8f) || !(maxDistance > 0) || !std::isfinite(len)) return c;
    c.ok = true;
    c.from = origin;
    c.dir = direction / len;
    c.length = std::isfinite(maxDistance) ? std::min(maxDistance, kFarthestCast) : kFarthestCast;
    c.btFrom = bt(origin);
    c.btTo = bt(origin + c.dir * c.length);
    return c;
}

// Which body and which of its colliders a query result names.
Collider* colliderOf(const btCollisionObject* co, const btCollisionWorld::LocalShapeInfo* info) {
    // For a compound shape Bullet passes the child's index in m_triangleIndex. For a standalone
    // mesh the same field is a real triangle number, so it is read only for compound entries; the
    // others have their collider at 0.
    BodyEntry* e = PhysicsWorldImpl::entryOf(co);
    if (!e) return nullptr;
    return e->colliderAt(e->compound && info ? info->m_triangleIndex : 0);
}

// The broad test: a body worth looking at for this query.
bool wanted(btBroadphaseProxy* proxy, unsigned mask, bool triggers) {
    // Runs before any shape is tested, so it rejects on what the entry alone can tell. The
    // callbacks still check the layer of the collider they hit.
    BodyEntry* e = PhysicsWorldImpl::entryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (!e || e->children.empty()) return false;
    if (e->trigger && !triggers) return false;
    // A compound's colliders may sit on different layers: checked per hit.
    return e->compound || layerInMask(e->children[0].collider->object().layer, mask);
}

// Turns a hit fraction into world values: 0.25 of a 40 m cast is a distance of 10 and a point 10 m
// along `dir`. `c` must not be null.
RaycastHit makeHit(Collider* c, const Cast& cast, float fraction, btVector3 normal) {
    RaycastHit h;
    h.collider = c;
    h.object = &c->object();
    h.rigidbody = c->attachedRigidbody();
    h.distance = fraction * cast.length;
    h.point = cast.from + cast.dir * h.distance;
    // A zero normal can't be normalised without giving NaN; the hit then faces straight back along
    // the cast.
    Vec3 n = normal.length2() > 0 ? glm::normalize(vec(normal)) : -cast.dir;
    h.normal = glm::dot(n, cast.dir) > 0 ? -n : n;  // the back of a mesh triangle faces the caster too
    return h;
}

// Keeps the nearest accepted hit. m_closestHitFraction starts at 1 and shrinks with each one,
// which also lets Bullet skip whatever lies further along the ray.
struct ClosestRay : btCollisionWorld::RayResultCallback {
    unsigned mask;
    bool triggers;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
    ClosestRay(unsigned m, bool t) : mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return wanted(proxy, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = colliderOf(r.m_collisionObject, r.m_localShapeInfo);
        // A rejected hit must leave the fraction as it was. If a compound's child on an unwanted
        // layer is met at 0.2, the fraction stays 1 and a wanted child at 0.5 can still be found.
        if (!c || !layerInMask(c->object().layer, mask) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// The bodies whose boxes a ray passes, with the distance at which it enters
// each box: tested nearest first, a ray stops looking once the next box
// begins beyond the hit it has (a long ray across a level meets dozens of boxes).
struct RayCandidates : btBroadphaseRayCallback {
    btVector3 from;
    btVector3 dir;
    std::vector<std::pair<float, btCollisionObject*>> found;
    // Bullet's tree walk reads the inverse direction, signs and m_lambda_max, so they must be set
    // before rayTest. As `dir` has unit length, m_lambda_max is the cast's length in metres, and
    // so are the distances in `found`.
    RayCandidates(const btVector3& f, const btVector3& t) : from(f), dir((t - f).normalized()) {
        for (int i = 0; i < 3; ++i) {
            // For an axis the ray doesn't move along, the large value stands in for 1/0: an origin
            // between the box's two planes gets a huge negative and a huge positive distance,
            // which limits nothing, while one outside gets two of the same sign and misses.
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(t - f);
    }
    // Cuts the ray with the box's pair of planes on each axis and keeps the stretch inside all
    // three. Starting from 0 and the full length drops boxes behind the origin or past the end; an
    // origin inside a box enters it at 0.
    bool process(const btBroadphaseProxy* proxy) override {
        float enter = 0, leave = m_lambda_max;
        for (int i = 0; i < 3; ++i) {
            float a = (proxy->m_aabbMin[i] - from[i]) * m_rayDirectionInverse[i];
            float b = (proxy->m_aabbMax[i] - from[i]) * m_rayDirectionInverse[i];
            // Going towards negative x from 0, a box from -6 to -4 gives a = 6 and b = 4; the swap
            // puts the entry first.
            if (a > b) std::swap(a, b);
            enter = std::max(enter, a);
            leave = std::min(leave, b);
        }
        if (enter <= leave) found.emplace_back(enter, static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Collects one hit per collider. The closest fraction is never lowered, since that would make
// Bullet drop the hits further away.
struct AllRay : btCollisionWorld::RayResultCallback {
    unsigned mask;
    bool triggers;
    struct Hit {
        Collider* collider;
        float fraction;
        btVector3 normal;
    };
    std::vector<Hit> hits;
    AllRay(unsigned m, bool t) : mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return wanted(proxy, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = colliderOf(r.m_collisionObject, r.m_localShapeInfo);
        if (!c || !layerInMask(c->object().layer, mask)) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A mesh can report several triangles: 0.6 and then 0.3 leave a single entry at 0.3.
        auto it = std::find_if(hits.begin(), hits.end(), [c](const Hit& h) { return h.collider == c; });
        if (it == hits.end())
            hits.push_back({c, r.m_hitFraction, n});
        else if (r.m_hitFraction < it->fraction)
            *it = {c, r.m_hitFraction, n};  // a mesh's nearer triangle
        return m_closestHitFraction;        // keep going: every hit counts
    }
};

// The sweep's counterpart of ClosestRay. The fraction measures how far the sphere's centre
// travelled, not where the surface was touched.
struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    unsigned mask;
    bool triggers;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
    ClosestSweep(unsigned m, bool t) : mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return wanted(proxy, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = colliderOf(r.m_hitCollisionObject, r.m_localShapeInfo);
        if (!c || !layerInMask(c->object().layer, mask) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        collider = c;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Gathers the colliders touching `query`, each once though a pair can report several contact
// points.
struct Overlap : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* query;
    unsigned mask;
    bool triggers;
    std::vector<Collider*> found;
    Overlap(const btCollisionObject* q, unsigned m, bool t) : query(q), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != query && wanted(proxy, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points that are close but still apart; a positive distance is such a
        // gap, zero or less is touching.
        if (cp.getDistance() > 0) return 0;
        // The probe may come as either side of the pair, so the other side's object and child
        // index have to be picked together.
        bool firstIsQuery = w0->getCollisionObject() == query;
        const btCollisionObject* other = firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject();
        BodyEntry* e = PhysicsWorldImpl::entryOf(other);
        if (!e) return 0;
        Collider* c = e->colliderAt(e->compound ? (firstIsQuery ? index1 : index0) : 0);
        if (c && layerInMask(c->object().layer, mask) &&
            std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                unsigned layerMask, bool hitTriggers) {
    Cast cast = makeCast(origin, direction, maxDistance);
    if (!cast.ok) return std::nullopt;
    // Has to come before the broadphase is read, or the boxes could be those of transforms since
    // moved.
    impl_->sync();
    RayCandidates candidates(cast.btFrom, cast.btTo);
    impl_->broadphase.rayTest(cast.btFrom, cast.btTo, candidates);
    std::sort(candidates.found.begin(), candidates.found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    ClosestRay cb(layerMask, hitTriggers);
    btTransform from(btQuaternion::getIdentity(), cast.btFrom), to(btQuaternion::getIdentity(), cast.btTo);
    for (auto& [enter, co] : candidates.found) {
        // `enter` is in metres, so the fraction is scaled to match: a hit at 0.2 of a 100 m cast
        // ends the loop at a box entered at 25. The first hit alone isn't enough, as a box entered
        // at 5 may hold a surface at 15 while the next, entered at 8, is hit at 9.
        if (enter > cb.m_closestHitFraction * cast.length) break;  // every box left starts beyond the hit
        // rayTestSingle doesn't ask the callback's filter itself, so it is asked here.
        if (!cb.needsCollision(co->getBroadphaseHandle())) continue;
        btCollisionWorld::rayTestSingle(from, to, co, co->getCollisionShape(), co->getWorldTransform(), cb);
    }
    if (!cb.collider) return std::nullopt;
    return makeHit(cb.collider, cast, cb.m_closestHitFraction, cb.normal);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 unsigned layerMask, bool hitTriggers) {
    std::vector<RaycastHit> out;
    Cast cast = makeCast(origin, direction, maxDistance);
    if (!cast.ok) return out;
    impl_->sync();
    AllRay cb(layerMask, hitTriggers);
    impl_->world.rayTest(cast.btFrom, cast.btTo, cb);
    for (auto& h : cb.hits) out.push_back(makeHit(h.collider, cast, h.fraction, h.normal));
    // The tree hands out bodies in no useful order; callers get the nearest first.
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction,
                                                   float maxDistance, unsigned layerMask, bool hitTriggers) {
    // Without a positive radius, NaN included, there is no sphere to sweep and a plain ray
    // answers.
    if (!(radius > 0)) return raycast(origin, direction, maxDistance, layerMask, hitTriggers);
    Cast cast = makeCast(origin, direction, maxDistance);
    if (!cast.ok) return std::nullopt;
    impl_->sync();
    btSphereShape sphere(radius);
    ClosestSweep cb(layerMask, hitTriggers);
    btTransform from(btQuaternion::getIdentity(), cast.btFrom);
    btTransform to(btQuaternion::getIdentity(), cast.btTo);
    impl_->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.collider) return std::nullopt;
    RaycastHit h = makeHit(cb.collider, cast, cb.m_closestHitFraction, cb.normal);
    // The sphere's centre stopped at `distance`; the contact lies one radius further, on the surface.
    h.point = cast.from + cast.dir * h.distance - h.normal * radius;
    return h;
}

// Equal end points give a zero direction, which makeCast refuses, so the result is empty. A
// surface met exactly at `to` has fraction 1 and isn't reported.
std::optional<RaycastHit> PhysicsWorld::linecast(Vec3 from, Vec3 to, unsigned layerMask, bool hitTriggers) {
    return raycast(from, to - from, glm::length(to - from), layerMask, hitTriggers);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, unsigned layerMask,
                                                   bool hitTriggers) {
    if (!(radius > 0)) return {};
    impl_->sync();
    btSphereShape sphere(radius);
    // The probe is never added to the world and has no entry of its own; contactTest only borrows
    // it and the sphere for the call.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
    Overlap cb(&probe, layerMask, hitTriggers);
    impl_->world.contactTest(&probe, cb);
    return cb.found;
}

}  // namespace engine
