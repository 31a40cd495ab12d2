// Pull-and-release, the off-hand melee stroke and pooled projectiles.
#include "engine/scene/Templates.h"
#include "kit/GrenadeProjectile.h"
#include "kit/ObjectPool.h"
#include "tests/unit/weapon/WeaponFixture.h"

namespace weapontest {
namespace {

struct WeaponPullTest : WeaponFixture {};

TEST_F(WeaponPullTest, FullHoldGivesFullStrengthAndAShortFuse) {
    // Registered before addPool below, which asks for this template by name.
    engine::registerTemplate("TestGrenade", [](Scene& s) -> Object& {
        Object& o = s.create("Grenade");
        o.add<engine::Rigidbody>().useGravity = false;
        o.add<engine::SphereCollider>().radius = 0.05f;
        o.add<kit::GrenadeProjectile>();
        return o;
    });
    configure = [](game::WeaponBehavior& w) {
        w.fireOnRelease = true;
        w.doReload = false;
        w.ammo = 5;
        w.fireRate = 0.5f;
        w.projectileForce = 10;
        w.pullProjectileForce = true;
    };
    open(1);
    w->projectilePoolIndex = rig.pool->addPool("TestGrenade", 2);
    settle();
    rig.input->fireHold = true;
    seconds(1.5f);
    // Strength grows with the time held: half after 1.5 s, full after 3 s, and the extra half
    // second further down adds nothing.
    EXPECT_NEAR(w->fireHoldMult, 0.5f, 0.02f);
    EXPECT_TRUE(w->pullAnimState);
    seconds(1.5f);
    EXPECT_NEAR(w->fireHoldMult, 1, 1e-3f);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(w->fireHoldMult, 1);
    rig.input->fireHold = false;
    // released: the release animation runs, then the shot goes
    for (int i = 0; i < 120 && w->ammo == 5; ++i) frames(1);
    // The loop stops on the frame the ammo drops, so the checks below see the weapon just after
    // the shot.
    EXPECT_EQ(w->ammo, 4);
    // The full hold adds 1.5 to the base force of 10, giving 11.5.
    EXPECT_FLOAT_EQ(w->projectileForceAmt, 10 + 1.5f);
    ASSERT_TRUE(w->projectile);
    EXPECT_FLOAT_EQ(w->projectile->get<kit::GrenadeProjectile>()->fuseTime, 0.2f);
    EXPECT_EQ(w->fireHoldMult, 0);
}

TEST_F(WeaponPullTest, ShortPullStillFiresAfterPullAndReleaseTimes) {
    configure = [](game::WeaponBehavior& w) {
        w.fireOnRelease = true;
        w.doReload = false;
        w.ammo = 5;
    };
    open(1);
    settle();
    rig.input->fireHold = true;
    frames(3);
    rig.input->fireHold = false;
    // Fire was held for three frames only. No shot has gone 0.4 s after the release, but one has
    // by 1.2 s.
    seconds(0.4f);
    EXPECT_EQ(w->ammo, 5);  // the pull is not over yet
    seconds(0.8f);
    EXPECT_EQ(w->ammo, 4);
}

TEST_F(WeaponPullTest, CancelReturnsToIdle) {
    configure = [](game::WeaponBehavior& w) {
        w.fireOnRelease = true;
        w.ammo = 5;
    };
    open(1);
    settle();
    rig.input->fireHold = true;
    seconds(1);
    w->CancelWeaponPull(true);
    // Fire is still held and no frame has run since the call, so the cancel itself must clear all
    // three states and the strength.
    EXPECT_FALSE(w->pullAnimState || w->releaseAnimState || w->fireOnReleaseState);
    EXPECT_EQ(w->fireHoldMult, 0);
}

struct WeaponOffhandMeleeTest : WeaponFixture {};

TEST_F(WeaponOffhandMeleeTest, RefusedLookingSteeplyDownUnlessAllowed) {
    configure = [](game::WeaponBehavior& w) {
        w.offhandMeleeAttack = true;
        w.allowDownwardMelee = false;
        w.bulletsLeft = 30;
    };
    open(1);
    settle();
    struct Case {
        float pitch;
        // The limit lies between 60 and 75 degrees down: -60 strikes without permission, -75 only
        // with it.
        bool allowed, strikes;
    } cases[] = {{-75, false, false}, {-60, false, true}, {-75, true, true}};
    for (auto c : cases) {
        w->allowDownwardMelee = c.allowed;
        rig.mouseLook->inputY = c.pitch;
        frames(1);
        rig.input->meleePress = true;
        frames(1);
        EXPECT_EQ(w->meleeActive, c.strikes) << c.pitch << " allowed " << c.allowed;
        EXPECT_EQ(w->bulletsLeft, 30) << "a stroke spends no cartridge";
        // Half a second outlasts the stroke, so the next case starts with none active.
        seconds(0.5f);
        EXPECT_FALSE(w->meleeActive);
    }
}

TEST_F(WeaponOffhandMeleeTest, EmptyGunStrikesWhenAsked) {
    configure = [](game::WeaponBehavior& w) {
        w.offhandMeleeAttack = true;
        w.meleeIfNoAmmo = true;
        w.ammo = 0;
    };
    open(1);
    settle();
    // The stroke comes from the fire control here; meleePress is not set.
    rig.input->firePress = true;
    rig.input->fireHold = true;
    frames(1);
    EXPECT_TRUE(w->meleeActive);
}

}  // namespace
}  // namespace weapontest
