#pragma once
// What the renderer draws, as plain data on scene objects. The game sets
// these; only engine/render reads them to draw, so every rule stays headless.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace engine {

// A procedural mesh: one of the basic shapes, or a named mesh made by a
// mesh builder (boiler, container, car, rifle parts...). Basic shape sizes at
// scale 1: Box a 1-unit cube, Sphere 1 across, Capsule and Cylinder 2 tall
// (along Y) and 1 across, Plane 10 x 10 facing up, Quad 1 x 1 facing -Z.
// Named props come in real-world metres (a car is 4.2 long); see
// engine/render/MeshBuilder.h for the names.
// What a mesh is made of, for its texture: the renderer draws the pattern of
// the surface over the mesh's colour. Plain shows the colour alone.
enum class Surface : uint8_t {
    Plain,
    Brick,
    Plaster,
    Concrete,
    Asphalt,
    Paving,
    RoofTiles,
    Metal,
    Leaves,
    Glass,
};
constexpr int kSurfaceCount = 10;

class MeshRenderer : public Component {
    SNIPER_COMPONENT(MeshRenderer)
    enum class Shape { Box, Sphere, Capsule, Cylinder, Plane, Quad, Named };
    Shape shape = Shape::Box;
    std::string meshName;  // for Shape::Named
    Color color{0.8f, 0.8f, 0.8f, 1};
    bool castShadows = true;
    bool unlit = false;
    // Street clutter and the like: dressing that no rule needs, which the
    // lowest graphics quality leaves out.
    bool detail = false;
    Surface surface = Surface::Plain;
    // Material properties the game sets by name ("_Color", "_TintColor").
    std::map<std::string, Color, std::less<>> colorProperties;
    void setColor(std::string_view property, const Color& c);
    Color getColor(std::string_view property) const;
    void reflect(Members& m) override;
};

class Camera : public Component {
    SNIPER_COMPONENT(Camera)
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 1000;
    unsigned cullingMask = ~0u;  // layers drawn (bit n = layer n)
    float depth = 0;             // higher draws later (on top)
    Color background{0.55f, 0.7f, 0.9f, 1};
    bool clearDepthOnly = false;  // overlay cameras keep what is below
    bool sky = true;              // clear to the scene's sky gradient; false clears to `background`
    Vec4 viewport{0, 0, 1, 1};    // normalized x, y, w, h
    // Euler degrees added to the view where it is drawn, never to the
    // transform: a shot's kick shakes the picture while the aim (and every
    // ray cast along the camera's forward axis) stays where it was.
    Vec3 viewKick{0};
    void reflect(Members& m) override;
    // The camera tagged "MainCamera" that is active, if any.
    static Camera* main(const class Scene& scene);
};

class Light : public Component {
    SNIPER_COMPONENT(Light)
    enum class Kind { Directional, Point };
    Kind kind = Kind::Directional;
    Color color{1, 0.97f, 0.9f, 1};
    float intensity = 1;
    float range = 10;  // point lights
    bool shadows = true;
    void reflect(Members& m) override;
};

// A line through world points (bullet trails, tracers).
class LineRenderer : public Component {
    SNIPER_COMPONENT(LineRenderer)
    std::vector<Vec3> points;
    float width = 0.02f;
    Color color{1, 1, 0.8f, 1};
};

// A flat picture in the world that faces the camera (blood, muzzle flash).
class SpriteRenderer : public Component {
    SNIPER_COMPONENT(SpriteRenderer)
    std::string sprite;
    Color color;
    Vec2 size{1, 1};
    bool faceCamera = true;
};

// The look of a scene's world: sky, fog and ambient light. Created on first
// use with `scene.system<Environment>()`; scenes that never ask get the defaults.
class Environment : public SceneSystem {
public:
    Environment() = default;
    explicit Environment(Scene&) {}
    Color skyZenith{0.32f, 0.52f, 0.85f, 1};
    Color skyHorizon{0.78f, 0.85f, 0.92f, 1};
    Color ground{0.42f, 0.4f, 0.36f, 1};   // below the horizon, seen from high up
    Color ambient{0.42f, 0.45f, 0.5f, 1};  // added to every lit surface
    bool fog = true;
    Color fogColor{0.74f, 0.8f, 0.88f, 1};
    float fogDensity = 0.006f;  // exponential-squared fog, per world unit
    float clouds = 0.35f;       // how much of the sky is cloud, 0 to 1
};

// The window as the game sees it. Headless it is a 1280 x 720 screen; the
// window driver keeps it up to date and applies the resolution the game asks
// for to what it draws.
class Screen {
public:
    static int width();
    static int height();
    static bool fullScreen();
    // Asks for a drawing resolution in pixels (the main menu lowers it once).
    static void setResolution(int width, int height, bool fullscreen);

    // --- for the window driver ---------------------------------------------------
    struct Request {
        int width = 0, height = 0;
        bool fullscreen = false;
    };
    static std::optional<Request> takeResolutionRequest();
    static void setCurrent(int width, int height, bool fullscreen);
};

// The three graphics quality levels: 0 low, 1 medium, 2 high (the default).
// The renderer maps each to real settings (resolution scale, shadows, particles).
class QualitySettings {
public:
    static constexpr int kLevels = 3;
    static int getQualityLevel();
    static void setQualityLevel(int level);   // out-of-range levels are clamped
    static std::string_view name(int level);  // "Low", "Medium", "High"
};

}  // namespace engine
