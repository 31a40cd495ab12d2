#include "engine/scene/Scene.h"
#include "scenes/Builders.h"

namespace scenes {

// Still empty: filled in as the screen is built.
void buildStartGame(engine::Scene& scene) { scene.create("StartGameRoot"); }

}  // namespace scenes
