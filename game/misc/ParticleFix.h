#pragma once
// Marks particle effects in scene data; it has no behaviour of its own.
#include "engine/scene/Component.h"

namespace game {

class ParticleFix : public engine::Component {
    SNIPER_COMPONENT(ParticleFix)
};

}  // namespace game
