#pragma once
// A full-screen black image that fades out: play begins with a fade from
// black. The image sits on its own object, which is active only while fading.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Sequence.h"
#include "engine/ui/Widgets.h"

namespace game {

class ScreenFader : public engine::Component {
    SNIPER_COMPONENT(ScreenFader)
public:
    engine::Ref<engine::Image> image;  // the black cover (on another object, so fading survives its hiding)
    float alpha = 0;                   // current cover, 1 black .. 0 clear

    // Fades from black to clear over `seconds` of scaled time.
    void FadeIn(float seconds);
    void reflect(engine::Members& m) override;

private:
    engine::Sequence fade(float seconds);
    void apply();
};

}  // namespace game
