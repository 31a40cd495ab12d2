#pragma once
// What the menus change on the device: the master volume of the audio
// listener, the engine's quality level and the screen resolution, in one
// place so that the menus read as their rules do.
namespace game::device {

float masterVolume();           // 0 to 1, 1 at process start
void setMasterVolume(float v);  // clamped to 0..1
void unpauseListener();
// The volume buttons of the menus: a tenth up or down, within 0..1.
void stepVolumeUp();
void stepVolumeDown();

int qualityLevel();  // engine quality index 0 low, 1 medium, 2 high
void setQualityLevel(int index);

// The screen size in pixels, and the last resolution asked for.
int screenWidth();
int screenHeight();
void setResolution(int width, int height, bool fullScreen);
int resolutionChanges();  // how often the resolution was set in this process

void reset();  // process start

}  // namespace game::device
