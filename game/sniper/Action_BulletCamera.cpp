#include "game/sniper/Action_BulletCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/anim/Humanoid.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/characters/CharacterGenericHandler.h"
#include "game/sniper/Action_Bullet.h"

namespace game {

using engine::Vec3;

// --- the chase ---------------------------------------------------------------------------------

float BulletChaseCamera::sweepAt(float distance) {
    float t = std::clamp((kSweepFrom - distance) / (kSweepFrom - kSweepTo), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

void BulletChaseCamera::lateUpdate() {
    if (!bullet) return;
    // Before the first measure the distance reads 0: stay behind until the flight is under way.
    float d = bullet->distance > 0 ? bullet->distance : BulletChaseCamera::kSweepFrom;
    float k = sweepAt(d);
    engine::Transform& me = transform();
    me.setLocalPosition(behind + (beside - behind) * k);
    const engine::Transform& b = bullet->transform();
    // From looking down the line of flight to looking at the bullet's nose as it passes.
    Vec3 ahead = b.position() + b.forward() * 30.f;
    Vec3 nose = b.position() + b.forward() * 0.06f;
    Vec3 at = ahead + (nose - ahead) * k;
    if (glm::length(at - me.position()) > 1e-4f) me.lookAt(at, b.up());
}

void BulletChaseCamera::reflect(engine::Members& m) {
    m.field("behind", behind);
    m.field("beside", beside);
    m.field("bullet", bullet);
}

// --- the kill ----------------------------------------------------------------------------------

engine::Object* KillCloseUp::victimHips() const {
    engine::Object* hit = Action_Bullet::hitVictim.get();
    if (!hit) return nullptr;
    auto* person = hit->getInParent<CharacterGenericHandler>();
    engine::Object* root = person ? &person->object() : hit;
    engine::Object* hips = root->child(engine::humanoid::kHips);
    return hips ? hips : hit;
}

void KillCloseUp::onEnable() {
    placed_ = false;
}

void KillCloseUp::lateUpdate() {
    engine::Object* hips = victimHips();
    if (!hips) return;
    Vec3 target = hips->transform().position();
    engine::Transform& me = transform();
    if (!placed_) {
        // Side-on to the shot, on the side the camera already was.
        const engine::Transform* bullet = me.parent();
        Vec3 shot = bullet ? bullet->forward() : Vec3(0, 0, 1);
        Vec3 side = glm::cross(Vec3(0, 1, 0), shot);
        if (glm::length(side) < 1e-3f) side = Vec3(1, 0, 0);
        side = glm::normalize(side);
        if (glm::dot(side, me.position() - target) < 0) side = -side;
        Vec3 back =
            glm::length(Vec3(shot.x, 0, shot.z)) > 1e-3f ? glm::normalize(Vec3(shot.x, 0, shot.z)) : Vec3(0);
        float feet = target.y - engine::humanoid::kHipsHeight;
        Vec3 at = target + side * kStandOff - back * 1.2f;
        at.y = feet + kEyeHeight;
        me.setPosition(at);
        look_ = target;
        placed_ = true;
    }
    float dt = engine::Time::unscaledDeltaTime();
    // Follow the hips down smoothly rather than jerk with every bounce of the body.
    look_ += (target - look_) * std::min(1.f, dt * 6);
    Vec3 to = look_ - me.position();
    float dist = glm::length(to);
    if (dist > 2.2f) me.setPosition(me.position() + to / dist * (kCreep * dt));
    if (dist > 1e-3f) me.lookAt(look_);
}

}  // namespace game
