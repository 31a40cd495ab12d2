#pragma once
// The background scene load that the menu screens show with a loading panel
// and a spinning image, copying the load's progress into their own
// `progress` field every frame.
//
//   void MainMenuScript::LoadLevel(int index) {
//       startLoadWithProgress(*this, index, progress, loadingPanel, loadingImage);
//   }
//   void MainMenuScript::update() { spinLoadingImage(loadingImage); ... }
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"

namespace game {

// Degrees about z that a menu's loading image turns every frame.
inline constexpr float kLoadingImageSpin = -5;

// The sequence: activates the panel and the image, starts loading scene
// `sceneIndex` in the background (it replaces the current scene as soon as it
// is loaded) and copies the progress into `progress` each frame until done.
// `progress` must belong to the component that runs the sequence.
engine::Sequence loadWithProgress(int sceneIndex, float& progress, engine::Ref<engine::Object> loadingPanel,
                                  engine::Ref<engine::Object> loadingImage);

// Starts it on `owner` under the name "LoadWithProgress".
void startLoadWithProgress(engine::Component& owner, int sceneIndex, float& progress,
                           engine::Ref<engine::Object> loadingPanel,
                           engine::Ref<engine::Object> loadingImage);

// Turns the loading image by kLoadingImageSpin (call once a frame).
void spinLoadingImage(const engine::Ref<engine::Object>& loadingImage);

}  // namespace game
