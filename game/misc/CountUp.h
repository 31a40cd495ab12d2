#pragma once
// A reward figure that counts up: the rules write the figure into `source`
// (the text the game and the sessions read), and the player sees `shown`
// run from 0 to it in a moment of real time, the words after the number
// kept as they are. A text that does not start with a number shows at once.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Widgets.h"

namespace game {

class CountUp : public engine::Component {
    SNIPER_COMPONENT(CountUp)
public:
    static constexpr float kTime = 0.8f;  // real seconds from 0 to the figure

    engine::Ref<engine::Text> source;  // what the rules wrote (not drawn)
    engine::Ref<engine::Text> shown;   // what the player sees

    unsigned ticks() const override { return kUpdate; }
    void update() override;
    void reflect(engine::Members& m) override;

    // "1500 金钱" at t = 0.5: "750 金钱". Exposed for the tests.
    static std::string at(const std::string& figure, float t);

private:
    std::string last_;
    float elapsed_ = kTime;
};

}  // namespace game
