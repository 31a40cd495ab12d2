#include "game/menus/DeviceSettings.h"

#include <algorithm>

#include "engine/core/Settings.h"

namespace game::device {

namespace {
float gVolume = 1.f;
int gQuality = 0;
int gWidth = 0, gHeight = 0;
int gResolutionChanges = 0;
}  // namespace

float masterVolume() {
    return gVolume;
}
void setMasterVolume(float v) {
    gVolume = std::clamp(v, 0.f, 1.f);
}

int qualityLevel() {
    return gQuality;
}
void setQualityLevel(int index) {
    gQuality = index;
}

int screenWidth() {
    return gWidth > 0 ? gWidth : engine::settings().windowWidth;
}
int screenHeight() {
    return gHeight > 0 ? gHeight : engine::settings().windowHeight;
}

void setResolution(int width, int height, bool) {
    // The desktop window keeps its size: the lowered resolution is a phone's
    // way to save power. It is noted so the once-per-process rule can be seen.
    (void)width;
    (void)height;
    gResolutionChanges++;
}
int resolutionChanges() {
    return gResolutionChanges;
}

void reset() {
    gVolume = 1.f;
    gQuality = 0;
    gWidth = gHeight = 0;
    gResolutionChanges = 0;
}

}  // namespace game::device
