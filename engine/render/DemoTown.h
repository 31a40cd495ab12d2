#pragma once
// A small procedural town to look at the renderer with, and to measure it:
// ground, streets, houses with windows and roofs, a boiler, containers,
// barricades, cars, lamps, trees, a few people, a shot's effects, a sun and
// a camera, plus an optional canvas with the common widgets and an optional
// scope overlay.
#include <string>

#include "engine/scene/Scene.h"

namespace engine::render {

struct DemoTownOptions {
    bool ui = true;       // canvas: a panel, a filled bar, a button, a slider, a scrollbar, rich Chinese text
    bool effects = true;  // a muzzle flash, a bullet trail, blood and smoke
    int scopeStyle = -1;  // 0..7: look through that scope overlay (narrow field of view); -1 none
};

// Names of the objects a test looks for.
inline constexpr const char* kDemoTextName = "DemoText";
inline constexpr const char* kDemoButtonName = "DemoButton";
inline constexpr const char* kDemoSliderName = "DemoSlider";
inline constexpr const char* kDemoBarName = "DemoBar";
inline constexpr const char* kDemoLookAreaName = "DemoLook";
inline constexpr const char* kDemoScopeName = "DemoScope";
inline constexpr const char* kDemoFieldName = "DemoName";

void buildDemoTown(Scene& scene, const DemoTownOptions& options = {});

}  // namespace engine::render
