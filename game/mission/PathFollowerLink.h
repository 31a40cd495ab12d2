#pragma once
// The mission props steer a person's path follower (its class lives with the
// characters) by its name and fields, as scene data would: enable, disable
// and set `speed`.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace game::pathfollower {

inline engine::Component* of(const engine::Object& o) {
    return o.getByClass("BezierMover");
}

inline void setSpeed(engine::Component* mover, float speed) {
    if (!mover) return;
    if (auto* f = mover->members().findField("speed")) f->set(engine::Value(speed));
}

}  // namespace game::pathfollower
