// Contact and trigger calls. After each step the touching pairs are read
// from Bullet's contact manifolds and compared with the pairs of the step
// before; new pairs enter, missing ones exit. Calls go out only once the
// step is over, from a list that keeps both sides alive, so a component may
// destroy, disable or move anything from inside a call.
#include "engine/physics/PhysicsWorld_local.h"

namespace engine::detail {
namespace {

// Contact points further apart than this (metres) do not count as touching;
// Bullet keeps points a little beyond contact to have them ready.
constexpr float kTouchDistance = 0.01f;

std::shared_ptr<Object> keep(Object& o) {
    return o.shared_from_this();
}

}  // namespace

ContactEvent PhysicsWorldImpl::makeEvent(ContactEvent::Type type, Collider& a, Collider& b,
                                         const PairState& s) const {
    ContactEvent ev;
    ev.type = type;
    ev.trigger = s.trigger;
    ev.a = a.shared_from_this();
    ev.b = b.shared_from_this();
    ev.objA = keep(a.object());
    ev.objB = keep(b.object());
    Rigidbody* ra = a.attachedRigidbody();
    Rigidbody* rb = b.attachedRigidbody();
    if (ra && &ra->object() != &a.object()) ev.rbObjA = keep(ra->object());
    if (rb && &rb->object() != &b.object()) ev.rbObjB = keep(rb->object());
    ev.point = s.point;
    ev.normal = s.normal;
    ev.relativeVelocity = (ra ? ra->velocity() : Vec3(0)) - (rb ? rb->velocity() : Vec3(0));
    return ev;
}

void PhysicsWorldImpl::forgetPairsOf(Collider& c, bool tell) {
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->first.a != &c && it->first.b != &c) {
            ++it;
            continue;
        }
        // A side already being freed (a component dropped without saying
        // goodbye) cannot be named in a call: the pair just goes.
        bool alive = !it->first.a->weak_from_this().expired() && !it->first.b->weak_from_this().expired();
        if (tell && alive && it->second.entered)
            pendingExits.push_back(makeEvent(ContactEvent::Exit, *it->first.a, *it->first.b, it->second));
        it = pairs.erase(it);
    }
}

void PhysicsWorldImpl::gatherContacts(std::vector<ContactEvent>& out) {
    const uint64_t stamp = stepCount;
    std::vector<ContactEvent> enters;
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        BodyEntry* ea = entryOf(m->getBody0());
        BodyEntry* eb = entryOf(m->getBody1());
        if (!ea || !eb) continue;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > kTouchDistance) continue;
            // A compound's contact points name the child shape they touch.
            Collider* ca = ea->colliderAt(ea->compound ? pt.m_index0 : 0);
            Collider* cb = eb->colliderAt(eb->compound ? pt.m_index1 : 0);
            if (!ca || !cb || ca == cb) continue;
            Vec3 normal = vec(pt.m_normalWorldOnB);  // from b towards a
            Vec3 point = (vec(pt.getPositionWorldOnA()) + vec(pt.getPositionWorldOnB())) * 0.5f;
            if (ca > cb) {
                std::swap(ca, cb);
                normal = -normal;
            }
            auto [it, inserted] = pairs.try_emplace(PairKey{ca, cb});
            PairState& s = it->second;
            if (s.seen == stamp) continue;  // the first point of a pair speaks for it
            s.seen = stamp;
            s.point = point;
            s.normal = normal;
            if (inserted) s.trigger = ea->trigger || eb->trigger;
            if (!s.announced) {
                s.announced = true;
                enters.push_back(makeEvent(ContactEvent::Enter, *ca, *cb, s));
            }
        }
    }
    // What bodies moved by their transforms passed through since the last step.
    for (const SweptContact& sc : swept) {
        auto moverKeep = sc.mover.lock();
        auto otherKeep = sc.other.lock();
        auto* ca = static_cast<Collider*>(moverKeep.get());
        auto* cb = static_cast<Collider*>(otherKeep.get());
        if (!ca || !cb || !ca->inWorld() || !cb->inWorld() || ca == cb) continue;
        Vec3 normal = sc.normal;  // from the other towards the mover
        if (ca > cb) {
            std::swap(ca, cb);
            normal = -normal;
        }
        auto [it, inserted] = pairs.try_emplace(PairKey{ca, cb});
        PairState& s = it->second;
        if (s.seen == stamp) continue;
        s.seen = stamp;
        s.point = sc.point;
        s.normal = normal;
        if (inserted) s.trigger = ca->isTrigger || cb->isTrigger;
        if (!s.announced) {
            s.announced = true;
            enters.push_back(makeEvent(ContactEvent::Enter, *ca, *cb, s));
        }
    }
    swept.clear();
    // Exits of colliders that left the world (normally gone out already),
    // then of pairs that came apart, then the new pairs.
    out = std::move(pendingExits);
    pendingExits.clear();
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->second.seen == stamp) {
            ++it;
            continue;
        }
        if (it->second.entered)
            out.push_back(makeEvent(ContactEvent::Exit, *it->first.a, *it->first.b, it->second));
        it = pairs.erase(it);
    }
    for (auto& e : enters) out.push_back(std::move(e));
}

namespace {

// Calls every live component of the objects on one side of a pair.
void callSide(const ContactEvent& ev, bool sideA) {
    auto& selfComp = sideA ? ev.a : ev.b;
    auto& otherComp = sideA ? ev.b : ev.a;
    auto* self = static_cast<Collider*>(selfComp.get());
    auto* other = static_cast<Collider*>(otherComp.get());
    Collision col;
    col.other = (sideA ? ev.objB : ev.objA).get();
    col.collider = other;
    col.self = self;
    col.point = ev.point;
    col.normal = sideA ? ev.normal : -ev.normal;
    col.relativeVelocity = sideA ? ev.relativeVelocity : -ev.relativeVelocity;
    Object* targets[2] = {(sideA ? ev.objA : ev.objB).get(), (sideA ? ev.rbObjA : ev.rbObjB).get()};
    for (Object* o : targets) {
        if (!o || o->isDestroyed() || !o->activeInHierarchy()) continue;
        std::vector<std::shared_ptr<Component>> comps;
        for (Component* c : o->getAll<Component>()) comps.push_back(c->shared_from_this());
        for (auto& c : comps) {
            if (o->isDestroyed() || !o->activeInHierarchy()) break;  // switched off by an earlier call
            if (ev.trigger) {
                if (ev.type == ContactEvent::Enter)
                    c->onTriggerEnter(*other);
                else
                    c->onTriggerExit(*other);
            } else {
                if (ev.type == ContactEvent::Enter)
                    c->onCollisionEnter(col);
                else
                    c->onCollisionExit(col);
            }
        }
    }
}

}  // namespace

void PhysicsWorldImpl::dispatch(std::vector<ContactEvent>& events) {
    delivering = true;
    for (const ContactEvent& ev : events) {
        if (ev.type == ContactEvent::Enter) {
            // A pair that an earlier call has ended (a side left the world) does not enter.
            auto* a = static_cast<Collider*>(ev.a.get());
            auto* b = static_cast<Collider*>(ev.b.get());
            auto it = pairs.find(PairKey{a, b});
            if (it == pairs.end()) continue;
            it->second.entered = true;
        }
        callSide(ev, true);
        callSide(ev, false);
        // Exits caused by this call go out before the next call.
        while (!pendingExits.empty()) {
            auto batch = std::move(pendingExits);
            pendingExits.clear();
            for (const ContactEvent& exit : batch) {
                callSide(exit, true);
                callSide(exit, false);
            }
        }
    }
    delivering = false;
}

void PhysicsWorldImpl::deliverPendingExits() {
    if (delivering || pendingExits.empty()) return;
    if (scene.tearingDown()) {
        pendingExits.clear();  // nobody is left to tell
        return;
    }
    std::vector<ContactEvent> batch;
    batch.swap(pendingExits);
    dispatch(batch);
}

}  // namespace engine::detail
