#pragma once
// The start button of the start screen: asks the host for the start advert
// and opens the loading scene at once (the destination is whatever the last
// caller left in `MainMenuScript.leveltoload`).
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Widgets.h"

namespace game {

class StrtGameBtn : public engine::Component {
    SNIPER_COMPONENT(StrtGameBtn)
public:
    engine::Ref<engine::Button> btn;  // the button on this object

    void start() override;
    void reflect(engine::Members& m) override;

    // The one click handler of the process, made on first use and added to
    // every start button that starts afterwards.
    static const std::function<void()>& clickHandler();
};

}  // namespace game
