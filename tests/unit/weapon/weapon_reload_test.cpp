// Reloads: magazine and per-cartridge, their triggers and their cancellation.
#include "tests/unit/weapon/WeaponFixture.h"

namespace weapontest {
namespace {

// Follows cartridges from the reserve (ammo) into the magazine (bulletsLeft), checking both counts
// around the moments they change. An empty magazine starts its reload unasked, so most tests wait
// in untilReloading() and measure their times from there, not from open(). Others start with a
// part-filled magazine and trigger the reload by button or by a direct call.
struct WeaponReloadTest : WeaponFixture {
    // Frames until the automatic reload of the empty magazine has begun.
    void untilReloading() {
        for (int i = 0; i < 600 && !w->reloading(); ++i) frames(1);
        ASSERT_TRUE(w->reloading());
    }
};

TEST_F(WeaponReloadTest, NoReloadInTheFirstTwoSeconds) {
    open(1);
    seconds(1.9f);
    EXPECT_FALSE(w->reloading());
    EXPECT_FALSE(rig.ironSights->reloading);
}

TEST_F(WeaponReloadTest, MagazineReloadFillsAfterItsTime) {
    open(1);
    untilReloading();
    EXPECT_TRUE(rig.ironSights->reloading);
    // The reload ends between 1.7 and 1.76 s, and the whole magazine arrives at once: 30 out of
    // 150 leaves 120.
    seconds(1.7f);
    EXPECT_EQ(w->bulletsLeft, 0);
    seconds(0.06f);
    EXPECT_EQ(w->bulletsLeft, 30);
    EXPECT_EQ(w->ammo, 120);
    EXPECT_FALSE(rig.ironSights->reloading);
}

TEST_F(WeaponReloadTest, SprintCancelsEarlyAndCompletesPastHalfway) {
    struct Case {
        float at;
        // Halfway is near 0.87 s. A sprint at 0.8 s leaves both counts untouched, while one at 1.0
        // s grants the full magazine at once.
        int magazine, reserve;
    } cases[] = {{0.8f, 0, 150}, {1.0f, 30, 120}};
    for (auto c : cases) {
        open(1);
        untilReloading();
        seconds(c.at);
        rig.body->sprinting = true;
        rig.body->moving = true;
        frames(1);
        EXPECT_FALSE(w->reloading()) << c.at;
        EXPECT_EQ(w->bulletsLeft, c.magazine) << c.at;
        EXPECT_EQ(w->ammo, c.reserve) << c.at;
        seconds(1);  // still sprinting: nothing more happens
        EXPECT_EQ(w->bulletsLeft, c.magazine) << c.at;
    }
}

TEST_F(WeaponReloadTest, PerCartridgeLoadsOneAtOnceThenOneEveryStep) {
    configure = [](game::WeaponBehavior& w) {
        w.bulletsPerClip = 5;
        w.bulletsToReload = 1;
        w.ammo = 20;
    };
    open(1);
    untilReloading();
    // The first cartridge goes in as the reload begins, so five need only four steps of 1.75 s,
    // the last ending at 7 s.
    EXPECT_EQ(w->bulletsLeft, 1);
    double t0 = engine::Time::time();
    auto until = [&](double t) {
        while (engine::Time::time() < t0 + t) frames(1);
    };
    for (int n = 2; n <= 5; ++n) {
        // Deadlines count from t0, so frame rounding does not build up from step to step.
        until((n - 1) * 1.75 - 0.05);
        EXPECT_EQ(w->bulletsLeft, n - 1);
        until((n - 1) * 1.75 + 0.05);
        EXPECT_EQ(w->bulletsLeft, n);
    }
    EXPECT_EQ(w->ammo, 15);
    EXPECT_FALSE(rig.ironSights->reloading);
    frames(1);
    EXPECT_TRUE(w->lastReload);  // the closing animation
    seconds(1.1f);
    EXPECT_TRUE(w->lastReload);
    seconds(0.15f);
    EXPECT_FALSE(w->lastReload);
    // Long enough to show that the full magazine starts no further reload.
    seconds(2);
    EXPECT_EQ(w->bulletsLeft, 5);
    EXPECT_FALSE(w->reloading());
}

TEST_F(WeaponReloadTest, ShortReserveFillsPartly) {
    configure = [](game::WeaponBehavior& w) { w.ammo = 12; };
    open(1);
    untilReloading();
    seconds(1.8f);
    // Only the 12 in reserve go in, and the reserve stops at zero.
    EXPECT_EQ(w->bulletsLeft, 12);
    EXPECT_EQ(w->ammo, 0);
}

TEST_F(WeaponReloadTest, ButtonReloadsAndTakesTheScopeDown) {
    configure = [](game::WeaponBehavior& w) { w.bulletsLeft = 10; };
    open(1);
    settle();
    rig.input->zoomHold = true;
    frames(1);
    EXPECT_TRUE(rig.shooter->zoomed);
    rig.input->reloadPress = true;
    frames(1);
    EXPECT_TRUE(w->reloading());
    EXPECT_FALSE(rig.shooter->zoomed);
    EXPECT_TRUE(w->sprintReloadState);
    seconds(1.8f);
    EXPECT_EQ(w->bulletsLeft, 30);
    // Only the missing 20 are taken, so 150 becomes 130.
    EXPECT_EQ(w->ammo, 130);
    frames(1);
    EXPECT_TRUE(rig.shooter->zoomed);  // the zoom control is still held
}

TEST_F(WeaponReloadTest, CheckForReloadRefusesAFullMagazineOrHeldFire) {
    configure = [](game::WeaponBehavior& w) { w.bulletsLeft = 30; };
    open(1);
    settle();
    EXPECT_FALSE(w->CheckForReload());
    w->bulletsLeft = 20;
    rig.input->fireHold = true;
    EXPECT_FALSE(w->CheckForReload());
    rig.input->fireHold = false;
    // This call starts the reload, which is why the next one is refused.
    EXPECT_TRUE(w->CheckForReload());
    EXPECT_FALSE(w->CheckForReload()) << "one reload at a time";
}

TEST_F(WeaponReloadTest, AShotEndsAPerCartridgeReload) {
    configure = [](game::WeaponBehavior& w) {
        w.bulletsPerClip = 8;
        w.bulletsToReload = 1;
        w.bulletsLeft = 0;
    };
    open(1);
    untilReloading();
    seconds(1.8f);
    seconds(1.8f);
    // Cartridges went in at 0, 1.75 and 3.5 s, and 3.6 s have passed.
    ASSERT_EQ(w->bulletsLeft, 3);
    seconds(1.8f);  // bulletsLeft 4 >= 2 steps, last step long enough ago? not yet
    rig.input->fireHold = true;
    // The reload need not end on the first frame of held fire, so up to 200 are allowed.
    for (int i = 0; i < 200 && w->reloading(); ++i) frames(1);
    EXPECT_FALSE(w->reloading());
    EXPECT_EQ(w->bulletsReloaded, 0);
}

}  // namespace
}  // namespace weapontest
