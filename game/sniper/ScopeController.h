#pragma once
// Chooses, once when it is created, which of the eight scope overlays the
// mission shows: the style the armory stored in "ingamescope" (0 to 7).
// Any other value leaves every overlay as the scene made it.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Widgets.h"

namespace game {

class ScopeController : public engine::Component {
    SNIPER_COMPONENT(ScopeController)
public:
    static constexpr int kStyles = 8;

    std::vector<engine::Ref<engine::Object>> scopes;  // the eight overlay objects, index 0 to 7
    engine::Ref<engine::Image> gpScope;               // the scope image whose sprite is set
    std::vector<std::string> scopeList;               // the eight sprites, index 0 to 7

    void awake() override;
    void reflect(engine::Members& m) override;
};

}  // namespace game
