/*
 * Looks up the child named "Pointer" on waking and keeps its rectangle; with no such child,
 * pointerRect is left as it was.
 */
#include "game/misc/Pointer.h"

#include "engine/scene/Object.h"

namespace game {

void Pointer::awake() {
    if (engine::Object* child = object().child("Pointer")) pointerRect = child->get<engine::RectTransform>();
}

void Pointer::reflect(engine::Members& m) {
    m.field("targetPosition", targetPosition);
    m.field("pointerRect", pointerRect);
}

}  // namespace game
