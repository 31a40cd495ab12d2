/*
 * Maps the name of an object entering the trigger to a gun id and writes the choice into the
 * showroom script. onTriggerEnter ignores the result of choose(), so objects with other names pass
 * through without effect.
 */
#include "game/armory/WeaponColliderCheck.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"
#include "game/armory/WeaponSelectionSceneNew.h"

namespace game {

// Names must match exactly, letter case included.
int WeaponColliderCheck::rifleOf(std::string_view name) {
    if (name == "Xm109_Unselected" || name == "Dummy") return 1;
    if (name == "Tac330_Unselected") return 2;
    if (name == "Xm500_Unselected") return 3;
    if (name == "Cheyatam200_Unselected") return 4;
    if (name == "Dmr25_Unselected") return 5;
    if (name == "Dsr50_Unselected") return 6;
    return 0;
}

bool WeaponColliderCheck::choose(std::string_view objectName) {
    int id = rifleOf(objectName);
    if (id == 0 || !weaponScript) return false;
    weaponScript->selectedGun = id;
    weaponScript->buttonPressed = true;
    auto& marks = weaponScript->selectedGunsImages;
    // At most one mark stays lit: id 3 switches on entry 2 and switches off the others. Empty
    // entries are skipped, and a list shorter than the id ends with no mark on.
    for (int i = 0; i < static_cast<int>(marks.size()); ++i)
        if (marks[i]) marks[i]->setActive(i == id - 1);
    return true;
}

void WeaponColliderCheck::onTriggerEnter(engine::Collider& other) {
    choose(other.object().name);
}

void WeaponColliderCheck::EnablingCollider() {
    if (thisCollider) thisCollider->setEnabled(true);
}
void WeaponColliderCheck::DisablingCollider() {
    if (thisCollider) thisCollider->setEnabled(false);
}

void WeaponColliderCheck::reflect(engine::Members& m) {
    m.field("weaponScript", weaponScript);
    m.field("thisCollider", thisCollider);
    m.op("EnablingCollider", [this] { EnablingCollider(); });
    m.op("DisablingCollider", [this] { DisablingCollider(); });
}

}  // namespace game
