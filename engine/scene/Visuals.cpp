#include "engine/scene/Visuals.h"

#include "engine/scene/Scene.h"

namespace engine {

void MeshRenderer::setColor(std::string_view property, const Color& c) {
    if (property == "_Color") color = c;
    colorProperties[std::string(property)] = c;
}

Color MeshRenderer::getColor(std::string_view property) const {
    if (property == "_Color") return color;
    auto it = colorProperties.find(property);
    return it == colorProperties.end() ? Color{} : it->second;
}

void MeshRenderer::reflect(Members& m) { m.field("color", color); }

void Camera::reflect(Members& m) {
    m.field("fieldOfView", fieldOfView);
    m.field("farClipPlane", farClipPlane);
    m.field("depth", depth);
}

Camera* Camera::main(const Scene& scene) {
    for (Object* o : scene.findAllWithTag("MainCamera"))
        if (auto c = o->get<Camera>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

void Light::reflect(Members& m) {
    m.field("intensity", intensity);
    m.field("color", color);
}

}  // namespace engine
