#pragma once
// Clicks as the scope zooms, like the detents of a scope's zoom ring: one
// `zoomIn` click for every whole step the zoom slider moves towards a
// narrower view, one `zoomOut` click for every step back. A drag from 30 to
// 20 clicks ten times however the camera follows it (the view only takes the
// slider's value once the scope is up, and then in one jump). The clicks of a
// move that jumps several steps in one frame play one a frame after it.
//
// With no slider (a scene that zooms some other way) it watches the field of
// view of the scope camera instead and clicks in every frame it narrows or
// widens.
#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Visuals.h"
#include "engine/ui/Widgets.h"

namespace game {

class ZoomSoundHandler : public engine::Component {
    SNIPER_COMPONENT(ZoomSoundHandler)
public:
    // The camera of the object tagged "GPCamera" at start; a scene without
    // one keeps the camera it was given.
    engine::Ref<engine::Camera> zoomCamera;
    // The zoom slider whose steps click; at start, when none is given, the
    // sniper view's slider on the same object.
    engine::Ref<engine::Slider> zoomSlider;
    engine::Ref<engine::AudioSource> zoomSound;  // plays the clicks
    engine::AudioClipPtr zoomIn;                 // click for a narrower view
    engine::AudioClipPtr zoomOut;                // click for a wider view
    float currentFov = 0;                        // last field of view seen, degrees

    unsigned ticks() const override { return kUpdate; }
    void start() override;
    void update() override;
    void reflect(engine::Members& m) override;

private:
    void followSlider();
    void followFov();
    void click(const engine::AudioClipPtr& clip);
    static int stepOf(float value);

    int lastStep_ = 0;    // the whole step of the slider seen last
    int pendingIn_ = 0;   // zoom-in clicks still to play, one a frame
    int pendingOut_ = 0;  // zoom-out clicks still to play
};

}  // namespace game
