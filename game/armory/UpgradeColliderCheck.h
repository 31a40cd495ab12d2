#pragma once
// A touch trigger of the upgrade panel: a pointer object entering it picks
// the attribute named by the pointer object's name.
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class BoxCollider;
}

namespace game {

class WeaponsUpgrasHandler;

class UpgradeColliderCheck : public engine::Component {
    SNIPER_COMPONENT(UpgradeColliderCheck)

public:
    engine::Ref<WeaponsUpgrasHandler> upgradeScript;
    engine::Ref<engine::BoxCollider> thisCollider;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void reflect(engine::Members& m) override;

    void EnablingCollider();
    void DisablingCollider();
    // The attribute (1 .. 4) picked by an object of this name, or 0.
    static int attributeOf(std::string_view objectName);
};

}  // namespace game
