/*
 * Expands one macro list of static members twice: into assignments that restore the start values,
 * and into calls that register each member by name. The member's pointer type selects the
 * `registerFlag` overload, so bool, int and float go to the engine's typed helpers, while vectors
 * and object references get a getter and setter built here. What is registered is the member's
 * address, so a script and a component work on the same variable, and a reset needs no new
 * registration.
 */
#include "game/core/SharedFlags.h"

#include "engine/scene/StaticFields.h"
#include "game/armory/WeaponSelection.h"
#include "game/armory/WeaponSelectionCameraRotate.h"
#include "game/characters/CharacterGenericHandler.h"
#include "game/core/EnergyManager.h"
#include "game/core/Loading.h"
#include "game/menus/LevelsHandler.h"
#include "game/menus/MainMenuScript.h"
#include "game/menus/RegionSelection.h"
#include "game/mission/General.h"
#include "game/mission/Mission4.h"
#include "game/rewards/WheelOfFortune.h"
#include "game/sniper/Action_Bullet.h"
#include "game/sniper/KillShotBullet.h"
#include "game/sniper/Player_Controller.h"
#include "game/sniper/Raycasting.h"
#include "game/sniper/ScopeFireControls.h"
#include "game/tutorial/TutorialController.h"
#include "game/tutorial/TutorialScript.h"
#include "game/weapon/WeaponBehavior.h"

namespace game {

// Every flag appears once in this list with its process-start value; both
// the reset and the registration below walk it, so a flag cannot be reset
// and left unregistered (or the reverse).
//   X(Class, member, start value)
// clang-format off
#define SNIPER_FLAGS(X) \
    X(MainMenuScript, leveltoload, 0) \
    X(MainMenuScript, qualityLevel, 0) \
    X(MainMenuScript, sensitivity, 0.f) \
    X(MainMenuScript, connectionStatus, false) \
    X(MainMenuScript, res, false) \
    X(Loading, onceLevel, false) \
    X(Loading, once, true) \
    X(General, nextBool, false) \
    X(General, complete, false) \
    X(General, fail, false) \
    X(General, damageOff, false) \
    X(General, allowGameStart, false) \
    X(RegionSelection, selectedMission, 0) \
    X(LevelsHandler, levelNumber, 0) \
    X(WeaponSelection, selectedGun, 0) \
    X(WeaponSelectionCameraRotate, inspectBool, false) \
    X(WheelOfFortune, LetsSpin, false) \
    X(Mission4, explode, false) \
    X(Mission4, chutiyap, false) \
    X(Player_Controller, shootNow, false) \
    X(Player_Controller, chaosNow, false) \
    X(Player_Controller, detected, 0) \
    X(Raycasting, shoot, false) \
    X(Raycasting, target, engine::Vec3(0)) \
    X(Raycasting, bodyShot, false) \
    X(Raycasting, targetparent, nullptr) \
    X(Raycasting, headShot, false) \
    X(Raycasting, numberOfTargets, 0) \
    X(Action_Bullet, collisions, 0) \
    X(Action_Bullet, lunMera, false) \
    X(Action_Bullet, trueHit, false) \
    X(Action_Bullet, hitVictim, nullptr) \
    X(WeaponBehavior, lastBullet, false) \
    X(WeaponBehavior, target, engine::Vec3(0)) \
    X(WeaponBehavior, hitPoint, engine::Vec3(0)) \
    X(WeaponBehavior, enemy, nullptr) \
    X(KillShotBullet, headShot, false) \
    X(KillShotBullet, weaponLook, engine::Vec3(0)) \
    X(KillShotBullet, zoomOut, false) \
    X(KillShotBullet, capsuleAllow, false) \
    X(ScopeFireControls, shoot, false) \
    X(ScopeFireControls, zooming, false) \
    X(CharacterGenericHandler, ragDollActivated, false) \
    X(TutorialController, getEnemy, false) \
    X(TutorialController, getAim, false) \
    X(TutorialController, getFire, false) \
    X(TutorialController, enemyDetected, false) \
    X(TutorialController, aimDetected, false) \
    X(TutorialController, fireDetected, false) \
    X(TutorialScript, aimed, 0) \
    X(EnergyManager, missionCharge, 0)
// clang-format on

namespace {

using engine::Object;
using engine::Ref;
using engine::Value;
using engine::Vec3;

// The overloads are told apart by the type of `&Cls::member`: `&General::complete` is a bool*, so
// it lands here. A flag of a type with no overload, such as double, fails to compile until one is
// added.
void registerFlag(std::string name, bool* v) {
    engine::registerStaticBool(std::move(name), v);
}
// Pointers to different number types do not convert into one another, so an int flag cannot slip
// into the bool or float overload.
void registerFlag(std::string name, int* v) {
    engine::registerStaticInt(std::move(name), v);
}
void registerFlag(std::string name, float* v) {
    engine::registerStaticFloat(std::move(name), v);
}

// The lambdas copy the pointer `v` and are kept after this call returns, so it must point at
// something lasting; the static members in the list do.
void registerFlag(std::string name, Vec3* v) {
    engine::registerStaticField({std::move(name), [v] { return Value(*v); },
                                 [v](const Value& x) {
                                     // get_if gives null when the value holds another type. The
                                     // flag then keeps its old vector and the setter returns
                                     // false; nothing is converted.
                                     auto p = std::get_if<Vec3>(&x.storage());
                                     if (p) *v = *p;
                                     return p != nullptr;
                                 }});
}

// An object flag reads as the object's name ("none" when empty) and cannot be
// written by name: a script has no object to hand over.
void registerFlag(std::string name, Ref<Object>* v) {
    // `v` points at the reference, not at the object, so each read names whatever the flag refers
    // to at that moment.
    engine::registerStaticField({std::move(name),
                                 [v] {
                                     Object* o = v->get();
                                     return Value(o ? o->name : std::string("none"));
                                 },
                                 [](const Value&) { return false; }});
}

}  // namespace

// No start value depends on another flag, so the order of the list does not matter here. The
// object flags are assigned nullptr, so none goes on referring to an object of an earlier scene.
void resetSharedFlags() {
// X(Loading, once, true) becomes `Loading::once = true;`. The semicolon belongs to the macro
// because the list puts nothing between its entries.
#define SNIPER_RESET_FLAG(Cls, member, start) Cls::member = start;
    SNIPER_FLAGS(SNIPER_RESET_FLAG)
#undef SNIPER_RESET_FLAG
}

void registerSharedFlags() {
// The adjacent literals join into one name: X(General, complete, false) registers
// "General.complete". The class prefix keeps apart members that share a name, such as
// `Raycasting.target` and `WeaponBehavior.target`. `start` is unused here, so registering changes
// no value.
#define SNIPER_REGISTER_FLAG(Cls, member, start) registerFlag(#Cls "." #member, &Cls::member);
    SNIPER_FLAGS(SNIPER_REGISTER_FLAG)
#undef SNIPER_REGISTER_FLAG
}

}  // namespace game
