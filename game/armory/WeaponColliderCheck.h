#pragma once
// The trigger at the middle of the showroom's picture strip: the picture
// that enters it becomes the chosen rifle.
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class BoxCollider;
}

namespace game {

class WeaponSelectionSceneNew;

class WeaponColliderCheck : public engine::Component {
    SNIPER_COMPONENT(WeaponColliderCheck)

public:
    engine::Ref<WeaponSelectionSceneNew> weaponScript;
    engine::Ref<engine::BoxCollider> thisCollider;

    void onTriggerEnter(engine::Collider& other) override;
    void reflect(engine::Members& m) override;

    void EnablingCollider();
    void DisablingCollider();
    // Chooses the rifle whose picture has this object name; false for other names.
    bool choose(std::string_view objectName);
    // The gun id (1 .. 6) of a strip picture's object name, or 0.
    static int rifleOf(std::string_view objectName);
};

}  // namespace game
