/*
 * Turns an object's entry into the trigger into an attribute choice on the upgrade panel. The
 * object's name goes through attributeOf, and a nonzero result is handed to upgradeScript, first
 * to pick and then to highlight. The two collider methods switch this sensing on and off.
 */
#include "game/armory/UpgradeColliderCheck.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"
#include "game/armory/WeaponsUpgrasHandler.h"

namespace game {

int UpgradeColliderCheck::attributeOf(std::string_view name) {
    if (name == "DamageUpgradeUnselected") return 1;
    if (name == "rangeUpgradeUnselected") return 2;
    if (name == "StabilityUpgradeUnselected") return 3;
    if (name == "ZoomUpgradeUnselected") return 4;
    return 0;
}

// Triggers only report what enters them when one side moves as a body.
void UpgradeColliderCheck::start() {
    if (!thisCollider) return;
    engine::Object& o = thisCollider->object();
    auto* body = o.get<engine::Rigidbody>();
    // An existing body is reused, and a new one is added only where there is none. Gravity is off
    // so that the trigger does not fall from its place.
    if (!body) body = &o.add<engine::Rigidbody>();
    body->useGravity = false;
}

void UpgradeColliderCheck::onTriggerEnter(engine::Collider& other) {
    int attribute = attributeOf(other.object().name);
    if (attribute == 0 || !upgradeScript) return;
    upgradeScript->pick(attribute);
    upgradeScript->highlight(attribute);
}

void UpgradeColliderCheck::EnablingCollider() {
    if (thisCollider) thisCollider->setEnabled(true);
}
void UpgradeColliderCheck::DisablingCollider() {
    if (thisCollider) thisCollider->setEnabled(false);
}

void UpgradeColliderCheck::reflect(engine::Members& m) {
    m.field("upgradeScript", upgradeScript);
    m.field("thisCollider", thisCollider);
    m.op("EnablingCollider", [this] { EnablingCollider(); });
    m.op("DisablingCollider", [this] { DisablingCollider(); });
}

}  // namespace game
