#include "engine/scene/Scene.h"
#include "scenes/Builders.h"

namespace scenes {

// Still empty: filled in as the screen is built.
void buildMainMenu(engine::Scene& scene) { scene.create("MainMenuRoot"); }

}  // namespace scenes
