/*
 * Gives the scene's visual data its behaviour: colours set by property name, the fields exposed
 * through reflect, and the choice of main camera. It also holds the process-wide screen and
 * quality state. A resolution change updates that state at once and leaves a request, which the
 * window driver collects later.
 */
#include "engine/scene/Visuals.h"

#include <algorithm>
#include <array>

#include "engine/scene/Scene.h"

namespace engine {

void MeshRenderer::setColor(std::string_view property, const Color& c) {
    if (property == "_Color") color = c;
    colorProperties[std::string(property)] = c;
}

Color MeshRenderer::getColor(std::string_view property) const {
    // The field decides for "_Color", since code can write it directly and leave the map's copy
    // behind.
    if (property == "_Color") return color;
    auto it = colorProperties.find(property);
    // A property never set reads as a default Color, not as the mesh's colour.
    return it == colorProperties.end() ? Color{} : it->second;
}

void MeshRenderer::reflect(Members& m) {
    m.field("color", color);
}

void Camera::reflect(Members& m) {
    m.field("fieldOfView", fieldOfView);
    m.field("farClipPlane", farClipPlane);
    m.field("depth", depth);
}

Camera* Camera::main(const Scene& scene) {
    // A disabled tagged camera is passed over, so the search goes on to the next one.
    for (Object* o : scene.findAllWithTag("MainCamera"))
        if (auto c = o->get<Camera>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

void Light::reflect(Members& m) {
    m.field("intensity", intensity);
    m.field("color", color);
}

namespace {
struct ScreenState {
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::optional<Screen::Request> request;
};
ScreenState gScreen;
int gQuality = 2;
}  // namespace

int Screen::width() {
    return gScreen.width;
}
int Screen::height() {
    return gScreen.height;
}
bool Screen::fullScreen() {
    return gScreen.fullscreen;
}

void Screen::setResolution(int w, int h, bool fullscreen) {
    if (w <= 0 || h <= 0) return;
    // Seen at once by the game, as a phone would report it; the window
    // applies it before the next frame is drawn.
    gScreen.width = w;
    gScreen.height = h;
    gScreen.fullscreen = fullscreen;
    // Only the latest request is kept: two calls before a take leave just the second.
    gScreen.request = Request{w, h, fullscreen};
}

std::optional<Screen::Request> Screen::takeResolutionRequest() {
    auto r = gScreen.request;
    gScreen.request.reset();
    return r;
}

// Records the size without raising a request, so the driver's own report does not come back to it
// as one.
void Screen::setCurrent(int w, int h, bool fullscreen) {
    gScreen.width = w;
    gScreen.height = h;
    gScreen.fullscreen = fullscreen;
}

int QualitySettings::getQualityLevel() {
    return gQuality;
}
void QualitySettings::setQualityLevel(int level) {
    gQuality = std::clamp(level, 0, kLevels - 1);
}

std::string_view QualitySettings::name(int level) {
    static constexpr std::array<std::string_view, kLevels> kNames = {"Low", "Medium", "High"};
    // Clamped like the setter, so level 7 gives "High" and -1 gives "Low".
    return kNames[static_cast<size_t>(std::clamp(level, 0, kLevels - 1))];
}

}  // namespace engine
