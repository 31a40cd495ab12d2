/*
 * Runs a background scene load as a sequence on a menu's component, while a separate per-frame
 * call turns the image.
 */
#include "game/core/LoadWithProgress.h"

#include "engine/app/Runtime.h"

namespace game {

// `progress` is a reference held across every wait, so the float must outlive the sequence. The
// object references come by value, so the coroutine keeps its own copies.
engine::Sequence loadWithProgress(int sceneIndex, float& progress, engine::Ref<engine::Object> loadingPanel,
                                  engine::Ref<engine::Object> loadingImage) {
    if (loadingPanel) loadingPanel->setActive(true);
    if (loadingImage) loadingImage->setActive(true);
    auto load = engine::Runtime::current().scenes().loadSceneAsync(sceneIndex);
    while (!load->isDone) {
        // Written only while the load is unfinished: the loop ends without storing a final 1.
        progress = load->progress;
        co_await engine::nextFrame();
    }
}

void startLoadWithProgress(engine::Component& owner, int sceneIndex, float& progress,
                           engine::Ref<engine::Object> loadingPanel,
                           engine::Ref<engine::Object> loadingImage) {
    owner.startSequence("LoadWithProgress", loadWithProgress(sceneIndex, progress, std::move(loadingPanel),
                                                             std::move(loadingImage)));
}

void spinLoadingImage(const engine::Ref<engine::Object>& loadingImage) {
    // A fixed step per call, not scaled by frame time: 60 calls a second turn the image 300
    // degrees.
    if (loadingImage) loadingImage->transform().rotate(engine::Vec3(0, 0, kLoadingImageSpin));
}

}  // namespace game
