#pragma once
// An on-screen marker that points at the person it sits on: while the
// component is enabled its marker objects show, while disabled they hide.
// Only ever switched on and off.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace kit {

class ScreenMarker : public engine::Component {
    SNIPER_COMPONENT(ScreenMarker)
public:
    std::vector<engine::Ref<engine::Object>> markers;  // shown while enabled

    void onEnable() override { show(true); }
    void onDisable() override { show(false); }
    void reflect(engine::Members& m) override;

private:
    void show(bool visible);
};

}  // namespace kit
