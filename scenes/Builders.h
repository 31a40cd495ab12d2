#pragma once
// One builder a scene: makes its objects and components and wires their
// references the way a designer wires a scene. Each lives in its own file.
namespace engine {
class Scene;
}

namespace scenes {

void buildStartGame(engine::Scene& scene);
void buildLoading(engine::Scene& scene);
void buildMainMenu(engine::Scene& scene);
void buildMissionScene(engine::Scene& scene);
void buildArmory(engine::Scene& scene);
void buildShowroom(engine::Scene& scene);
void buildRegionLevels(engine::Scene& scene);

}  // namespace scenes
