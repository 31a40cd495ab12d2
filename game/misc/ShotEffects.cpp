#include "game/misc/ShotEffects.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/characters/CharacterGenericHandler.h"
#include "game/misc/ImpactEffects.h"
#include "game/sniper/Raycasting.h"

namespace game {

using engine::Vec3;

void ShotEffects::lateUpdate() {
    bool on = muzzle && muzzle->activeSelf();
    if (on && !flashWasOn_) shotFired();
    flashWasOn_ = on;
    if (!view) return;
    // The kick in real time: it settles while the bullet camera slows the game down too.
    kick_ *= std::exp(-kKickSettle * engine::Time::unscaledDeltaTime());
    if (kick_ < 0.001f) kick_ = 0;
    // Muzzle up at once, a touch aside, then back down.
    float size = kKickShare * view->fieldOfView;
    view->viewKick = Vec3(-size * kick_, size * kickYaw_ * kick_, 0);
}

// A living target whose hit sends the bullet camera on its way (one-target missions).
bool ShotEffects::bulletCameraTakesOver(const engine::Object& hit) const {
    if (hit.tag != "head" && hit.tag != "body") return false;
    auto* person = hit.getInParent<CharacterGenericHandler>();
    if (person && person->dead) return false;
    return Raycasting::targetsOf(engine::Prefs::getInt("currentmission")) < 2;
}

void ShotEffects::shotFired() {
    shots_++;
    kick_ = 1;
    kickYaw_ = (shots_ % 2 ? 0.25f : -0.2f);
    Vec3 from = muzzlePoint ? muzzlePoint->transform().position() : transform().position();
    if (!view) return;
    const engine::Transform& eye = view->transform();
    Vec3 dir = eye.forward();
    if (muzzlePoint) impact::muzzleSmoke(scene(), from, dir, smokeLayer);
    auto hit = scene().system<engine::PhysicsWorld>().raycast(eye.position(), dir, kRange);
    Vec3 end = hit ? hit->point : eye.position() + dir * kRange;
    landing_ = end;
    if (hit && hit->object && bulletCameraTakesOver(*hit->object)) return;
    // The trace runs from a little way out along the muzzle's line: seen from
    // just beside it, it leads the eye from the rifle to where the bullet went.
    Vec3 path = end - from;
    float length = glm::length(path);
    if (length > kTraceStart * 2) impact::trace(scene(), from + path * (kTraceStart / length), end);
    if (!hit || !hit->object) return;
    auto surface = impact::surfaceOf(*hit->object, hit->normal);
    engine::Color tint{0.6f, 0.58f, 0.55f, 1};
    if (auto* mesh = hit->object->get<engine::MeshRenderer>()) tint = mesh->color;
    impact::spawn(scene(), hit->point, hit->normal, dir, surface, tint, glm::distance(eye.position(), end));
}

void ShotEffects::reflect(engine::Members& m) {
    m.field("muzzle", muzzle);
    m.field("muzzlePoint", muzzlePoint);
    m.field("view", view);
    m.field("smokeLayer", smokeLayer);
    m.op("shotFired", [this] { shotFired(); });
}

}  // namespace game
