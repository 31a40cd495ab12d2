// The view kick of a shot by stance, and its climb.
#include <algorithm>

#include "tests/unit/weapon/WeaponFixture.h"

namespace weapontest {
namespace {

// Calls WeaponKick() directly, with no frames between shots, and reads what it leaves in three
// places: the full kick in kickRotation, the camera's own rotation, and the climb in the mouse
// look's recoilY. SetUp cuts the zoom control and the mouse look off, so the stance flags and
// camera rotation a test sets by hand stay as set. The last test turns the mouse look on again and
// runs frames to see the climb used up.
struct WeaponRecoilTest : WeaponFixture {
    void SetUp() override {
        WeaponFixture::SetUp();
        open(1);
        rig.shooter->followZoomControl = false;
        rig.mouseLook->setEnabled(false);  // keeps the camera where the kick leaves it
    }
    // Up and side kick of many shots (degrees, up positive): their ranges.
    struct Range {
        // The bounds start inverted, so the first shot replaces all four.
        float upMin = 1e9f, upMax = -1e9f, sideMin = 1e9f, sideMax = -1e9f;
    };
    Range kicks(int n = 400) {
        Range r;
        auto& cam = rig.camera->transform();
        for (int i = 0; i < n; ++i) {
            // Each kick also moves the camera a little. Starting from no rotation every time keeps
            // the shots from adding up and lets kickRotation be read as the kick alone.
            cam.setLocalRotation(engine::Quat(1, 0, 0, 0));
            w->WeaponKick();
            engine::Vec3 e = engine::eulerFromQuat(w->kickRotation);
            // Up is a negative x turn: an x of 350 wraps to -10 and counts as 10 degrees up.
            float up = -engine::wrapAngle180(e.x), side = -engine::wrapAngle180(e.y);
            r.upMin = std::min(r.upMin, up);
            r.upMax = std::max(r.upMax, up);
            r.sideMin = std::min(r.sideMin, side);
            r.sideMax = std::max(r.sideMax, side);
        }
        return r;
    }
};

TEST_F(WeaponRecoilTest, KickRangesByStance) {
    struct Case {
        const char* stance;
        bool zoomed, prone, crouched, moving;
        // The side kick runs from -side to side. In each row the largest up kick is 3.5 times the
        // side and the smallest is three quarters of the largest: 7 gives 24.5 and 18.375.
        float upMin, upMax, side;
    } cases[] = {
        {"zoomed", true, false, false, false, 10.5f, 14, 4},
        {"prone", false, true, false, false, 10.5f, 14, 4},
        {"standing", false, false, false, false, 18.375f, 24.5f, 7},
        {"crouched still", false, false, true, false, 18.375f, 24.5f, 7},
        {"crouched moving", false, false, true, true, 28.875f, 38.5f, 11},
    };
    for (auto& c : cases) {
        rig.shooter->zoomed = c.zoomed;
        rig.body->prone = c.prone;
        rig.body->crouched = c.crouched;
        w->horizontal = c.moving ? 1.f : 0.f;
        w->vertical = 0;
        Range r = kicks();
        EXPECT_GE(r.upMin, c.upMin - 0.01f) << c.stance;
        EXPECT_LE(r.upMax, c.upMax + 0.01f) << c.stance;
        // The outer bounds alone would pass for a constant kick, so the shots must also come
        // within half a degree of the ends.
        EXPECT_LT(r.upMin, c.upMin + 0.5f) << c.stance << ": the whole range is used";
        EXPECT_GT(r.upMax, c.upMax - 0.5f) << c.stance;
        EXPECT_GE(r.sideMin, -c.side - 0.01f) << c.stance;
        EXPECT_LE(r.sideMax, c.side + 0.01f) << c.stance;
        EXPECT_LT(r.sideMin, -c.side + 0.5f) << c.stance;
    }
}

TEST_F(WeaponRecoilTest, CameraTakesATenthAtOnce) {
    rig.shooter->zoomed = true;
    auto& cam = rig.camera->transform();
    cam.setLocalRotation(engine::Quat(1, 0, 0, 0));
    w->WeaponKick();
    float full = engine::angleBetween(engine::Quat(1, 0, 0, 0), w->kickRotation);
    float taken = engine::angleBetween(engine::Quat(1, 0, 0, 0), cam.localRotation());
    // An upward kick of 14 degrees turns the camera by about 1.4 at once.
    EXPECT_NEAR(taken, full * 0.1f, 0.05f);
}

TEST_F(WeaponRecoilTest, NoKickInThirdPerson) {
    rig.cameraControl->thirdPerson = true;
    // Climb is switched on so that a recoilY of zero shows the third-person view stopping it.
    w->useViewClimb = true;
    rig.camera->transform().setLocalRotation(engine::Quat(1, 0, 0, 0));
    w->WeaponKick();
    EXPECT_EQ(rig.camera->transform().localRotation(), engine::Quat(1, 0, 0, 0));
    EXPECT_EQ(rig.mouseLook->recoilY, 0);
}

TEST_F(WeaponRecoilTest, ViewClimbGrowsOverAStringButNotProne) {
    w->useViewClimb = true;
    w->useRecoilIncrease = true;
    rig.shooter->zoomed = true;
    auto climbOf = [this](int shots) {
        rig.mouseLook->recoilY = 0;
        w->bulletsJustFired = shots;
        // The same seed gives each call the same random draws, so two climbs differ only by the
        // shot count and the stance.
        engine::Random::seed(3);
        w->WeaponKick();
        return rig.mouseLook->recoilY;
    };
    float early = climbOf(2), late = climbOf(10);
    EXPECT_GT(early, 0);
    // growth 1.2 early, 7^(1.2/1.75) at ten shots
    EXPECT_NEAR(late / early, std::pow(7.f, 1.2f / 1.75f) / 1.2f, 1e-3f);
    rig.body->prone = true;
    float proneEarly = climbOf(2), proneLate = climbOf(10);
    EXPECT_FLOAT_EQ(proneEarly, proneLate);
    rig.mouseLook->dzAiming = true;
    EXPECT_EQ(climbOf(10), 0);
}

TEST_F(WeaponRecoilTest, MouseLookTurnsTheClimbIntoView) {
    rig.mouseLook->setEnabled(true);
    frames(1);
    float before = rig.mouseLook->inputY;
    rig.mouseLook->recoilY = 3;
    // Within a second the 3 degrees leave recoilY and arrive in inputY.
    seconds(1);
    EXPECT_NEAR(rig.mouseLook->inputY - before, 3, 0.01f);
    EXPECT_NEAR(rig.mouseLook->recoilY, 0, 0.01f);
}

}  // namespace
}  // namespace weapontest
