// Stand-in player until the sniper view lands: the object tagged "Player"
// with a view camera tagged "MainCamera" and the points the view looks up.
#include "scenes/PlayerBuilder.h"

#include "engine/scene/Visuals.h"

namespace scenes {

engine::Object& buildPlayer(engine::Scene& scene, const SniperHud&, engine::Object* parent) {
    engine::Object& player = scene.create("Player", parent);
    player.tag = "Player";
    engine::Object& cam = scene.create("MainCamera", &player);
    cam.tag = "MainCamera";
    cam.transform().setLocalPosition({0, 1.6f, 0});
    auto& c = cam.add<engine::Camera>();
    c.fieldOfView = 57;
    c.farClipPlane = 500;
    scene.create("ScopePoint", &cam).tag = "scopepoint";
    scene.create("BulletPoint", &cam).tag = "bp";
    scene.create("Target").tag = "target";
    return player;
}

}  // namespace scenes
