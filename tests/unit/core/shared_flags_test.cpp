// Every shared flag: reachable by "Class.member", at its process-start value
// after the one reset, whatever the previous process (or test) left behind.
#include <gtest/gtest.h>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/StaticFields.h"
#include "game/core/Loading.h"
#include "game/core/SharedFlags.h"
#include "game/menus/MainMenuScript.h"
#include "game/mission/General.h"
#include "game/sniper/Action_Bullet.h"
#include "game/sniper/Raycasting.h"
#include "game/weapon/WeaponBehavior.h"

namespace {

using engine::Value;

// One row drives both table tests. Start and other values are kept as text and turned into values
// by Value::parse, so booleans, numbers, vectors and object flags share one list and one
// comparison. A new shared flag needs a row here to be covered by them.
struct FlagCase {
    const char* name;
    const char* start;  // as a script writes it
    // Must differ from start, otherwise the reset test could not tell a restored flag from one
    // that was never touched. Object flags leave it empty because a script cannot write them.
    const char* other;  // a value that is not the start value (empty: read-only)
};

// The whole list, with start values.
const FlagCase kFlags[] = {
    {"MainMenuScript.leveltoload", "0", "2"},
    {"MainMenuScript.qualityLevel", "0", "3"},
    {"MainMenuScript.sensitivity", "0", "4.5"},
    {"MainMenuScript.connectionStatus", "false", "true"},
    {"MainMenuScript.res", "false", "true"},
    {"Loading.onceLevel", "false", "true"},
    {"Loading.once", "true", "false"},
    {"General.nextBool", "false", "true"},
    {"General.complete", "false", "true"},
    {"General.fail", "false", "true"},
    {"General.damageOff", "false", "true"},
    {"General.allowGameStart", "false", "true"},
    {"RegionSelection.selectedMission", "0", "7"},
    {"LevelsHandler.levelNumber", "0", "4"},
    {"WeaponSelection.selectedGun", "0", "3"},
    {"WeaponSelectionCameraRotate.inspectBool", "false", "true"},
    {"WheelOfFortune.LetsSpin", "false", "true"},
    {"Mission4.explode", "false", "true"},
    {"Mission4.chutiyap", "false", "true"},
    {"Player_Controller.shootNow", "false", "true"},
    {"Player_Controller.chaosNow", "false", "true"},
    {"Player_Controller.detected", "0", "2"},
    {"Raycasting.shoot", "false", "true"},
    {"Raycasting.target", "(0, 0, 0)", "(1, 2, 3)"},
    {"Raycasting.bodyShot", "false", "true"},
    {"Raycasting.targetparent", "none", ""},
    {"Raycasting.headShot", "false", "true"},
    {"Raycasting.numberOfTargets", "0", "3"},
    {"Action_Bullet.collisions", "0", "5"},
    {"Action_Bullet.lunMera", "false", "true"},
    {"Action_Bullet.trueHit", "false", "true"},
    {"Action_Bullet.hitVictim", "none", ""},
    {"WeaponBehavior.lastBullet", "false", "true"},
    {"WeaponBehavior.target", "(0, 0, 0)", "(4, 5, 6)"},
    {"WeaponBehavior.hitPoint", "(0, 0, 0)", "(-1, 0, 2.5)"},
    {"WeaponBehavior.enemy", "none", ""},
    {"KillShotBullet.headShot", "false", "true"},
    {"ScopeFireControls.shoot", "false", "true"},
    {"ScopeFireControls.zooming", "false", "true"},
    {"CharacterGenericHandler.ragDollActivated", "false", "true"},
    {"TutorialController.getEnemy", "false", "true"},
    {"TutorialController.getAim", "false", "true"},
    {"TutorialController.getFire", "false", "true"},
    {"TutorialController.enemyDetected", "false", "true"},
    {"TutorialController.aimDetected", "false", "true"},
    {"TutorialController.fireDetected", "false", "true"},
    {"TutorialScript.aimed", "0", "1"},
};

// Parses the expected text and compares by value rather than by spelling. compareValues may give
// no answer, and value_or(false) counts that as a mismatch, so the caller's expectation fails.
bool equal(const Value& a, const char* expected) {
    return compareValues(a, "==", Value::parse(expected)).value_or(false);
}

// The flags are statics that outlive a test, so the fixture resets them on both sides: before,
// against whatever ran earlier in the process, and after, so that values written here do not reach
// later tests.
struct SharedFlags : ::testing::Test {
    void SetUp() override {
        game::resetSharedFlags();
        game::registerSharedFlags();
    }
    void TearDown() override { game::resetSharedFlags(); }
};

TEST_F(SharedFlags, EveryFlagIsRegisteredAtItsStartValue) {
    for (auto& f : kFlags) {
        auto* field = engine::findStaticField(f.name);
        // Asserts rather than expects, because the next line dereferences the pointer; the first
        // unregistered name ends the test and is printed.
        ASSERT_NE(field, nullptr) << f.name;
        EXPECT_TRUE(equal(field->get(), f.start)) << f.name << " reads " << field->get().asText();
    }
}

TEST_F(SharedFlags, ResetRestoresEveryFlagWrittenByName) {
    for (auto& f : kFlags) {
        // Skips rows with an empty other value, such as Raycasting.targetparent;
        // ObjectFlagsReadAsNamesAndResetToNone covers those.
        if (!*f.other) continue;
        auto* field = engine::findStaticField(f.name);
        ASSERT_TRUE(field->set(Value::parse(f.other))) << f.name;
        // Reading the value back proves the write landed. Without it, the check after the reset
        // would also pass for a set that reported success and changed nothing.
        EXPECT_TRUE(equal(field->get(), f.other)) << f.name;
    }
    // Runs once, after the whole table has been written, so a single call has to restore all the
    // flags together. The loop below then walks the skipped object rows too.
    game::resetSharedFlags();
    for (auto& f : kFlags)
        EXPECT_TRUE(equal(engine::findStaticField(f.name)->get(), f.start)) << f.name << " was not reset";
}

// Object flags read as the object's name and cannot be written by a script;
// the reset empties them even while the object still lives.
TEST_F(SharedFlags, ObjectFlagsReadAsNamesAndResetToNone) {
    // The scene owns the victim and lives until the end of the test body, so the references
    // emptied below are cleared by the reset and not by the object going away.
    engine::Scene scene("Flags", 0);
    auto& victim = scene.create("mission3Char1");
    game::Raycasting::targetparent = engine::Ref<engine::Object>(&victim);
    game::Action_Bullet::hitVictim = engine::Ref<engine::Object>(&victim);
    game::WeaponBehavior::enemy = engine::Ref<engine::Object>(&victim);

    auto* field = engine::findStaticField("Raycasting.targetparent");
    EXPECT_EQ(field->get().asText(), "mission3Char1");
    // A refused write must also leave the old value in place: the name read on the next line is
    // still mission3Char1, not someone.
    EXPECT_FALSE(field->set(Value("someone")));
    EXPECT_EQ(field->get().asText(), "mission3Char1");

    game::resetSharedFlags();
    EXPECT_FALSE(game::Raycasting::targetparent);
    EXPECT_FALSE(game::Action_Bullet::hitVictim);
    EXPECT_FALSE(game::WeaponBehavior::enemy);
}

TEST_F(SharedFlags, WrongKindsAreRefused) {
    // A plain number does not fit a vector flag, and a word that is no boolean does not fit a
    // boolean one; set reports both by returning false.
    EXPECT_FALSE(engine::findStaticField("Raycasting.target")->set(Value(3)));
    EXPECT_FALSE(engine::findStaticField("General.complete")->set(Value("perhaps")));
    // Reads the static directly, past the by-name lookup, to show that the refused text left it at
    // its start value.
    EXPECT_FALSE(game::General::complete);
}

}  // namespace
