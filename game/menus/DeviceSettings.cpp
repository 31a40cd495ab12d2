#include "game/menus/DeviceSettings.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Settings.h"
#include "engine/scene/Visuals.h"

namespace game::device {

namespace {
int gResolutionChanges = 0;
}  // namespace

float masterVolume() {
    return engine::AudioListener::volume;
}
void setMasterVolume(float v) {
    engine::AudioListener::volume = std::clamp(v, 0.f, 1.f);
}
void unpauseListener() {
    engine::AudioListener::pause = false;
}

int qualityLevel() {
    return engine::QualitySettings::getQualityLevel();
}
void setQualityLevel(int index) {
    engine::QualitySettings::setQualityLevel(index);
}

int screenWidth() {
    return engine::Screen::width();
}
int screenHeight() {
    return engine::Screen::height();
}

// On desktop the window stays as the player set it up (windowed unless the
// settings ask for full screen); only the drawing resolution is lowered.
void setResolution(int width, int height, bool fullScreen) {
    engine::Screen::setResolution(width, height, fullScreen && engine::settings().fullscreen);
    gResolutionChanges++;
}
int resolutionChanges() {
    return gResolutionChanges;
}

void reset() {
    engine::AudioListener::volume = 1.f;
    engine::AudioListener::pause = false;
    gResolutionChanges = 0;
    engine::QualitySettings::setQualityLevel(2);
}

void stepVolumeUp() {
    if (masterVolume() < 1) setMasterVolume(masterVolume() + 0.1f);
}

void stepVolumeDown() {
    if (masterVolume() > 0) setMasterVolume(masterVolume() - 0.1f);
}

}  // namespace game::device
