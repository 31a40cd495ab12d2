// The scripted marksman. `aim NAME [head|body]` turns the active sniper view
// (the live Player_Controller's look, its local Euler angles) so that the aim
// ray of its Raycasting passes through that part of the person, and the
// runner calls it again before every frame so the aim follows a walking
// person. `aimed NAME` asks whether that ray meets the person first.
//
// The part is one of the person's hit colliders: "head" the collider tagged
// "head" (for a civilian, the highest "pedestrian" one), "body" the largest
// "body" collider (the torso). When a limb hides the middle of the part, a
// few other points inside it are tried, so the ray really meets the part.
#include "scenes/ScriptHooks.h"

#include <array>
#include <optional>
#include <vector>

#include "engine/app/FrameDriver.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Visuals.h"
#include "game/sniper/Player_Controller.h"
#include "game/sniper/Raycasting.h"
#include "scenes/Game.h"
#include "scenes/RifleBuilder.h"

namespace scenes {

namespace {

using engine::Object;
using engine::Vec3;

// The active view and its aim ray.
struct Marksman {
    game::Player_Controller* view = nullptr;
    game::Raycasting* ray = nullptr;
};

std::optional<Marksman> activeView(const engine::Scene& scene) {
    auto* view = scene.findComponent<game::Player_Controller>();
    if (!view || !view->isActiveAndEnabled()) return std::nullopt;
    auto* ray = view->object().getInChildren<game::Raycasting>();
    if (!ray || !ray->isActiveAndEnabled()) return std::nullopt;
    return Marksman{view, ray};
}

bool belongsTo(const Object& o, const Object& person) {
    return o.transform().isChildOf(&person.transform());
}

float volume(const engine::Collider& c) {
    Vec3 s = c.worldBounds().size();
    return s.x * s.y * s.z;
}

// The collider standing for `part` of the person, or null when it has none.
engine::Collider* partCollider(Object& person, const std::string& part) {
    engine::Collider* best = nullptr;
    for (auto* c : person.getAllInChildren<engine::Collider>()) {
        if (!c->isActiveAndEnabled() || c->isTrigger) continue;
        const std::string& tag = c->object().tag;
        if (part == "head") {
            if (tag == "head") return c;
            if (tag == "pedestrian" && (!best || c->worldBounds().max.y > best->worldBounds().max.y))
                best = c;
        } else if ((tag == "body" || tag == "pedestrian") && (!best || volume(*c) > volume(*best))) {
            best = c;
        }
    }
    return best;
}

// Turns the view so the ray from its Raycasting runs through `point`. The ray
// starts off the view's pivot (the camera travels to the scope point), so the
// turn is refined a few times from the origin it moves the ray to.
void turnTowards(const Marksman& m, const Vec3& point) {
    engine::Transform& view = m.view->transform();
    engine::Transform& ray = m.ray->transform();
    const engine::Quat rayInView = glm::inverse(view.rotation()) * ray.rotation();
    for (int i = 0; i < 4; i++) {
        Vec3 dir = point - ray.position();
        if (glm::length(dir) < 1e-4f) return;
        engine::Quat world = engine::lookRotation(dir) * glm::inverse(rayInView);
        engine::Transform* parent = view.parent();
        engine::Quat local = parent ? glm::inverse(parent->rotation()) * world : world;
        Vec3 e = engine::eulerFromQuat(local);
        view.setLocalEulerAngles({e.x, e.y, 0});  // the view keeps no roll, as its look rule does
    }
}

// Points inside the part's box to try, middle first.
std::vector<Vec3> candidatePoints(const engine::Collider& c) {
    engine::Bounds b = c.worldBounds();
    Vec3 mid = b.center(), half = b.size() * 0.3f;
    std::vector<Vec3> pts{mid};
    const std::array<Vec3, 6> offsets{Vec3(0, 1, 0),  Vec3(0, -1, 0), Vec3(1, 0, 0),
                                      Vec3(-1, 0, 0), Vec3(0, 0, 1),  Vec3(0, 0, -1)};
    for (const Vec3& o : offsets) pts.push_back(mid + o * half);
    return pts;
}

// The rifle front end has no sniper view: its aim is the centre of the main
// camera, turned by the rifle rig.
std::optional<engine::RaycastHit> rifleRay(engine::Scene& scene) {
    engine::Camera* cam = engine::Camera::main(scene);
    if (!cam) return std::nullopt;
    const engine::Transform& t = cam->transform();
    return scene.system<engine::PhysicsWorld>().raycast(t.position(), t.forward(), 2000.f);
}

bool rifleAimAt(Object& person, const std::string& part) {
    engine::Scene& scene = person.scene();
    engine::Collider* target = partCollider(person, part);
    Vec3 fallback = target ? target->worldBounds().center() : person.transform().position();
    if (target)
        for (const Vec3& p : candidatePoints(*target)) {
            if (!aimRifleAt(scene, p)) return false;
            auto hit = rifleRay(scene);
            if (hit && hit->collider == target) return true;
        }
    return aimRifleAt(scene, fallback);
}

bool aimAt(Object& person, const std::string& part) {
    auto m = activeView(person.scene());
    if (!m) return rifleAimAt(person, part);
    engine::Collider* target = partCollider(person, part);
    if (!target) {
        turnTowards(*m, person.transform().position());
        return true;
    }
    for (const Vec3& p : candidatePoints(*target)) {
        turnTowards(*m, p);
        auto hit = m->ray->castAimRay();
        if (hit && hit->collider == target) return true;
    }
    turnTowards(*m, target->worldBounds().center());
    return true;
}

bool isAimedAt(Object& person) {
    auto m = activeView(person.scene());
    if (!m) {
        auto hit = rifleRay(person.scene());
        return hit && hit->object && belongsTo(*hit->object, person);
    }
    auto hit = m->ray->castAimRay();
    return hit && hit->object && belongsTo(*hit->object, person);
}

}  // namespace

engine::ScriptHooks scriptHooks() {
    engine::ScriptHooks h;
    h.launch = [](engine::Runtime& rt) { launch(rt, LaunchOptions{}); };
    h.aim = aimAt;
    h.aimOff = [] {};  // the view stays where the marksman left it
    h.aimed = isAimedAt;
    return h;
}

}  // namespace scenes
