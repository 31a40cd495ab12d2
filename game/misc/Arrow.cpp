/*
 * Polls the person each frame, then either destroys the arrow's own object or copies the HUD's
 * visibility onto its mesh.
 */
#include "game/misc/Arrow.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Visuals.h"
#include "engine/ui/Widgets.h"

namespace game {

void Arrow::update() {
    if (!thisChar) return;
    if (thisChar->releventState == "running" || thisChar->dead) {
        scene().destroy(&object());
        return;
    }
    if (!hud) hud = scene().findWithTag("canvas");
    if (!hud) return;  // no HUD in this scene: the marker stays as it is
    const auto* canvas = hud->get<engine::Canvas>();
    // A tagged object without a Canvas counts as up while it is active in the hierarchy.
    shown = hud->activeInHierarchy() && (!canvas || canvas->enabled());
    if (auto* mesh = object().get<engine::MeshRenderer>()) mesh->setEnabled(shown);
}

void Arrow::reflect(engine::Members& m) {
    m.field("thisChar", thisChar);
    m.field("shown", shown);
}

}  // namespace game
