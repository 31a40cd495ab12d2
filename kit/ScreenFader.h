#pragma once
// The screen fader: a full-screen image whose alpha moves to a target over a
// given time (in real seconds, so it fades while the game is stopped too).
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Widgets.h"

namespace kit {

class ScreenFader : public engine::Component {
    SNIPER_COMPONENT(ScreenFader)
public:
    engine::Ref<engine::Image> image;  // its colour's alpha is the fade
    float alpha = 0;                   // now, 0 clear .. 1 covered
    float targetAlpha = 0;
    float fadeSpeed = 1;  // alpha per real second

    // Fades to `target` over `seconds` (at once when 0 or less).
    void FadeTo(float target, float seconds);
    unsigned ticks() const override { return kUpdate; }
    void update() override;
    void reflect(engine::Members& m) override;
};

}  // namespace kit
