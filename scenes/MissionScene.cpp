#include "engine/scene/Scene.h"
#include "scenes/Builders.h"

namespace scenes {

// Still empty: filled in as the screen is built.
void buildMissionScene(engine::Scene& scene) { scene.create("MissionSceneRoot"); }

}  // namespace scenes
