#pragma once
// A slider's value in figures beside it, kept up as the slider moves: a
// share of the range as a percentage ("70%") or the value with one decimal
// ("2.5").
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Widgets.h"

namespace game {

class SliderReadout : public engine::Component {
    SNIPER_COMPONENT(SliderReadout)
public:
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> text;
    bool percent = false;

    unsigned ticks() const override { return kUpdate; }
    void update() override;
    void reflect(engine::Members& m) override;

    static std::string format(const engine::Slider& s, bool percent);
};

}  // namespace game
