// Stand-in people until the jointed figures land: a capsule body tagged for
// the hit rules and a sphere head, with the enemy controller when asked.
#include "scenes/PersonBuilder.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Visuals.h"
#include "game/characters/CharacterGenericHandler.h"

namespace scenes {

engine::Object& buildPerson(engine::Scene& scene, const PersonSpec& spec, engine::Object* parent) {
    engine::Object& person = scene.create(spec.name, parent);
    person.transform().setPosition(spec.position);
    person.transform().setEulerAngles({0, spec.yaw, 0});
    if (spec.enemyController) {
        auto& c = person.add<game::CharacterGenericHandler>();
        c.releventState = spec.releventState;
    }
    engine::Object& body = scene.create("Body", &person);
    body.tag = spec.hitTag;
    body.transform().setLocalPosition({0, 0.9f, 0});
    body.transform().setLocalScale({0.5f, 0.9f, 0.35f});
    auto& bm = body.add<engine::MeshRenderer>();
    bm.shape = engine::MeshRenderer::Shape::Capsule;
    bm.color = spec.look.shirt;
    auto& bc = body.add<engine::CapsuleCollider>();
    bc.radius = 0.5f;
    bc.height = 2;
    engine::Object& head = scene.create("Head", &person);
    head.tag = spec.hitTag == "pedestrian" ? "pedestrian" : "head";
    head.transform().setLocalPosition({0, 1.65f, 0});
    head.transform().setLocalScale(engine::Vec3(0.25f));
    auto& hm = head.add<engine::MeshRenderer>();
    hm.shape = engine::MeshRenderer::Shape::Sphere;
    hm.color = spec.look.skin;
    head.add<engine::SphereCollider>().radius = 0.5f;
    if (!spec.active) person.setActive(false);
    return person;
}

void registerPersonTemplates() {
    if (engine::hasTemplate(kCivilianRagdollTemplate)) return;
    engine::registerTemplate(std::string(kCivilianRagdollTemplate), [](engine::Scene& s) -> engine::Object& {
        engine::Object& body = s.create("CivilianBody");
        auto& m = body.add<engine::MeshRenderer>();
        m.shape = engine::MeshRenderer::Shape::Box;
        body.transform().setLocalScale({0.5f, 0.25f, 1.7f});
        return body;
    });
}

}  // namespace scenes
