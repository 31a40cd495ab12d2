#pragma once
// Builds the player of the mission scene: the object tagged "Player" with
// the sniper view, its view camera tagged "MainCamera" (the aim ray rides on
// it; its field of view is the zoom, so it is also the camera whose zoom
// clicks), the rifle, the points tagged "scopepoint" and "bp", the homing
// marker tagged "target", the first mission's tutorial hints, and the
// bullet-camera template. The HUD it drives is made by the mission scene and
// handed over.
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widgets.h"

namespace scenes {

// The HUD pieces the sniper view works with (all made by the mission scene).
struct SniperHud {
    engine::Object* canvas = nullptr;        // tagged "canvas"; child 0 of its child 2 is noScopePanel
    engine::Object* noScopePanel = nullptr;  // normal HUD, shown while not zoomed
    engine::Object* scopePanel = nullptr;    // scope overlay, shown while zoomed
    engine::Slider* zoomSlide = nullptr;     // 5..30, whole numbers, starts at 30
    engine::Image* zoomFiller = nullptr;     // zoom-level bar
    engine::Button* fireButton = nullptr;    // unbound; the player builder binds it
    engine::Object* touch = nullptr;         // tagged "touch": the touch area "cam" and its controls
    std::vector<engine::Object*> scopes;     // the eight scope overlays under scopePanel, inactive
    engine::Image* gpScope = nullptr;        // the scope image whose sprite is chosen
};

// Templates of the sniper view: the bullet-camera projectile and its impact effects.
inline constexpr std::string_view kBulletCameraTemplate = "BulletCamera";
inline constexpr std::string_view kBulletImpactTemplate = "BulletImpact";
inline constexpr std::string_view kBulletBloodTemplate = "BulletBlood";

// Layer of the first-person rifle: drawn by the view camera only while not zoomed.
inline constexpr int kFirstPersonLayer = 9;

// Registers the templates above; idempotent (buildPlayer calls it too).
void registerSniperTemplates();

// Makes the player under `parent` (or at the top of the scene), active and
// standing at the origin; the mission manager moves it to the mission's pose.
engine::Object& buildPlayer(engine::Scene& scene, const SniperHud& hud, engine::Object* parent = nullptr);

}  // namespace scenes
