/*
 * Reads the stored scope style once at creation, then shows that overlay and sets the matching
 * sprite.
 */
#include "game/sniper/ScopeController.h"

#include "engine/prefs/Prefs.h"

namespace game {

void ScopeController::awake() {
    const int style = engine::Prefs::getInt("ingamescope");
    // Rejected before the cast, which would turn -1 into a huge index.
    if (style < 0 || style >= kStyles) return;
    const auto i = static_cast<size_t>(style);
    if (i < scopes.size() && scopes[i]) scopes[i]->setActive(true);
    if (gpScope && i < scopeList.size()) gpScope->sprite = scopeList[i];
}

void ScopeController::reflect(engine::Members& m) {
    m.field("scopes", scopes);
    m.field("gpScope", gpScope);
}

}  // namespace game
