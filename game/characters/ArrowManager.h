#pragma once
// The HUD marker of one person: while this component is enabled its marker
// arrows (the Arrow objects below the person) show, while it is disabled they
// are hidden. The person's controller only ever enables or disables it.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace game {

class ArrowManager : public engine::Component {
    SNIPER_COMPONENT(ArrowManager)
public:
    // The marker objects shown and hidden; when empty, every object below the
    // person that carries an Arrow is taken, the first time it is needed.
    std::vector<engine::Ref<engine::Object>> markers;

    void onEnable() override;
    void onDisable() override;
    void reflect(engine::Members& m) override;

private:
    void show(bool visible);
};

}  // namespace game
