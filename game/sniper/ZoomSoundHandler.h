#pragma once
// Clicks as the scope zooms: watches the field of view of the scope camera
// and plays `zoomIn` in every frame it narrows and `zoomOut` in every frame
// it widens.
#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Visuals.h"

namespace game {

class ZoomSoundHandler : public engine::Component {
    SNIPER_COMPONENT(ZoomSoundHandler)
public:
    // The camera of the object tagged "GPCamera" at start; a scene without
    // one keeps the camera it was given.
    engine::Ref<engine::Camera> zoomCamera;
    engine::Ref<engine::AudioSource> zoomSound;  // plays the clicks
    engine::AudioClipPtr zoomIn;                 // click for a narrower view
    engine::AudioClipPtr zoomOut;                // click for a wider view
    float currentFov = 0;                        // last field of view seen, degrees

    unsigned ticks() const override { return kUpdate; }
    void start() override;
    void update() override;
    void reflect(engine::Members& m) override;

private:
    void click(const engine::AudioClipPtr& clip);
};

}  // namespace game
