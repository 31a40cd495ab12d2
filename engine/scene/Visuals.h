#pragma once
// What the renderer draws, as plain data on scene objects. The game sets
// these; only engine/render reads them to draw, so every rule stays headless.
#include <map>
#include <vector>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

// A procedural mesh: one of the basic shapes, or a named mesh made by a
// mesh builder (boiler, container, car, rifle parts...).
class MeshRenderer : public Component {
    SNIPER_COMPONENT(MeshRenderer)
    enum class Shape { Box, Sphere, Capsule, Cylinder, Plane, Quad, Named };
    Shape shape = Shape::Box;
    std::string meshName;  // for Shape::Named
    Color color{0.8f, 0.8f, 0.8f, 1};
    bool castShadows = true;
    bool unlit = false;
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
    float depth = 0;  // higher draws later (on top)
    Color background{0.55f, 0.7f, 0.9f, 1};
    bool clearDepthOnly = false;  // overlay cameras keep what is below
    Vec4 viewport{0, 0, 1, 1};  // normalized x, y, w, h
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

}  // namespace engine
