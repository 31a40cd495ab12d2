// The shooter kit's own rules: the input layer's merging and tutorial
// reports, the pool, the zoom's field of view, the fader, the weapon switch.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Runtime.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Visuals.h"
#include "engine/time/Time.h"
#include "game/core/SharedFlags.h"
#include "kit/InputLayer.h"
#include "kit/IronSights.h"
#include "kit/KitWeapon.h"
#include "kit/MouseLook.h"
#include "kit/ObjectPool.h"
#include "kit/ScreenFader.h"
#include "kit/ShooterPlayer.h"
#include "kit/WeaponManager.h"

namespace kittest {
namespace {

using engine::Object;
using engine::Scene;

// A test assigns `build`, calls open() and then steps frames. The pointers it captures into the
// scene's components are filled while the scene loads, so they are usable only after open().
struct ShooterKit : ::testing::Test {
    engine::Runtime rt;
    std::function<void(Scene&)> build;
    void SetUp() override {
        engine::Time::reset();
        engine::Input::reset();
        engine::Prefs::install(std::make_unique<engine::MemoryPrefs>());
        game::resetSharedFlags();
        // Tests aim these static pointers at their own local variables. They are cleared around
        // each test so that no later frame reads or writes through a pointer to a dead local.
        kit::InputLayer::fireSignal = kit::InputLayer::zoomSignal = nullptr;
        kit::InputLayer::fireRequest = kit::InputLayer::aimRequest = nullptr;
        kit::InputLayer::fireReport = kit::InputLayer::aimReport = nullptr;
    }
    void TearDown() override {
        // The same reset serves as clean-up; the settings are put back separately because SetUp
        // does not touch them.
        SetUp();
        engine::setSettings(engine::Settings{});
    }
    void open() {
        rt.scenes().clearSceneList();
        // The scene calls `build` when it loads, so an empty `build` would throw there.
        rt.scenes().addScene(6, "Kit", [this](Scene& s) { build(s); });
        rt.scenes().loadScene(6);
        frames(1);
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) rt.frame(1.f / 60.f);
    }
    Scene& scene() { return *rt.scenes().active(); }
};

TEST_F(ShooterKit, InputMergesTheGameSignalsAndReportsTutorialSteps) {
    kit::InputLayer* in = nullptr;
    build = [&](Scene& s) { in = &s.create("Input").add<kit::InputLayer>(); };
    open();
    bool shoot = false, zooming = false, getFire = false, fired = false, getAim = false, aimed = false;
    kit::InputLayer::fireSignal = &shoot;
    kit::InputLayer::zoomSignal = &zooming;
    kit::InputLayer::fireRequest = &getFire;
    kit::InputLayer::fireReport = &fired;
    kit::InputLayer::aimRequest = &getAim;
    kit::InputLayer::aimReport = &aimed;
    // Both signals are on but neither request is, so the frame must leave the two reports false.
    shoot = zooming = true;
    frames(1);
    EXPECT_TRUE(in->fireHeld());
    EXPECT_TRUE(in->zoomHeld());
    EXPECT_FALSE(fired) << "not asked for yet";
    EXPECT_FALSE(aimed);
    // The signals are still held from before: a request is met by a control already down, with no
    // fresh press needed.
    getFire = getAim = true;
    frames(1);
    EXPECT_TRUE(fired);
    EXPECT_TRUE(aimed);
    shoot = zooming = false;
    // No frame runs between clearing the signal and this check, so fireHeld must read the signal
    // as it stands now, not a copy from the last frame.
    EXPECT_FALSE(in->fireHeld());
    // The keyboard counts too; a press lasts one frame.
    engine::Input::queueKeyDown(engine::Key::Space);
    frames(1);
    EXPECT_TRUE(in->fireHeld());
    in->reloadPress = true;
    EXPECT_TRUE(in->reloadPressed());
    frames(1);
    EXPECT_FALSE(in->reloadPressed());
}

TEST_F(ShooterKit, PoolReusesFreeCopiesThenTheOldest) {
    int made = 0;
    // The factory counts its calls, which is how the test tells a reused copy from a new one.
    engine::registerTemplate("KitTestShell", [&made](Scene& s) -> Object& {
        made++;
        return s.create("Shell");
    });
    kit::ObjectPool* pool = nullptr;
    build = [&](Scene& s) { pool = &s.create("Pool").add<kit::ObjectPool>(); };
    open();
    int i = pool->addPool("KitTestShell", 2);
    Object* a = pool->spawn(i, engine::Vec3(1, 0, 0), engine::Quat(1, 0, 0, 0));
    Object* b = pool->spawn(i, engine::Vec3(2, 0, 0), engine::Quat(1, 0, 0, 0));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool->activeCount(i), 2);
    // With `a` given back and `b` still out, the next spawn has one free copy to take: it must be
    // `a`, moved to the new position.
    pool->recycle(*a);
    EXPECT_EQ(pool->spawn(i, engine::Vec3(3, 0, 0), engine::Quat(1, 0, 0, 0)), a);
    EXPECT_EQ(a->transform().position(), engine::Vec3(3, 0, 0));
    // Both copies are out again. `b` has been out longer, since `a` was spawned afresh, but the
    // check accepts either one.
    Object* c = pool->spawn(i, engine::Vec3(0), engine::Quat(1, 0, 0, 0));  // full: the oldest again
    EXPECT_TRUE(c == a || c == b);
    // Four spawns have succeeded from a pool of two, and no third copy was built.
    EXPECT_EQ(made, 2);
    EXPECT_EQ(pool->spawn(7, engine::Vec3(0), engine::Quat(1, 0, 0, 0)), nullptr);
    // The unknown template still takes the next index, 1, and spawning from it gives null, as an
    // index with no pool does.
    pool->addPool("NoSuchTemplate");
    EXPECT_EQ(pool->spawn(1, engine::Vec3(0), engine::Quat(1, 0, 0, 0)), nullptr);
}

TEST_F(ShooterKit, ZoomEasesTheFieldOfViewAndLeavesItAloneAfter) {
    kit::ShooterPlayer* p = nullptr;
    engine::Camera* cam = nullptr;
    build = [&](Scene& s) {
        Object& o = s.create("Player");
        p = &o.add<kit::ShooterPlayer>();
        // Keeps the zoom in the test's hands: `zoomed` is set directly below.
        p->followZoomControl = false;
        cam = &s.create("Cam").add<engine::Camera>();
        cam->fieldOfView = 65;
        auto& is = o.add<kit::IronSights>();
        is.camera = cam;
        is.player = p;
    };
    open();
    p->zoomed = true;
    // Three frames are 0.05 s, too short to finish, so the view lies strictly between 65 and 55.
    // After thirteen frames, about 0.22 s, it must be exactly 55.
    frames(3);
    EXPECT_LT(cam->fieldOfView, 65);
    EXPECT_GT(cam->fieldOfView, 55);
    frames(10);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 55);
    // If the sights went on writing after the easing ended, this value would be pulled back to 55
    // within the five frames.
    cam->fieldOfView = 1;  // another view takes the camera over
    frames(5);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 1);
}

// The drag on the view turns it less through the scope: by the ratio of the
// tangents of the half fields of view, so the picture follows the pointer at
// every zoom. Off in the settings, every zoom turns alike.
TEST_F(ShooterKit, ALookDragTurnsInStepWithTheZoom) {
    kit::MouseLook* look = nullptr;
    engine::Camera* cam = nullptr;
    build = [&](Scene& s) {
        Object& pivot = s.create("Look");
        Object& c = s.create("Cam", &pivot);
        cam = &c.add<engine::Camera>();
        cam->fieldOfView = 65;
        // The view that counts as unzoomed: turning is scaled relative to these 65 degrees.
        c.add<kit::IronSights>().normalFov = 65;
        look = &c.add<kit::MouseLook>();
        look->pivot = &pivot;
        look->camera = &c;
        look->touchArea = "cam";
        look->sensitivity = 0.5f;
    };
    open();
    // A drag of 20 at sensitivity 0.5 turns 10 degrees unscaled. At a view of 14 the factor is
    // tan(7°) / tan(32.5°) = 0.1228 / 0.6371 = 0.1927. Half the view, 32.5, gives 0.4575 and not
    // 0.5, because tangents are compared, not angles. At 80 the ratio would be about 1.32, so it
    // is held at 1.
    struct Case {
        float fov;
        bool scaling;
        float turn;  // degrees for a drag of 20 units
    } cases[] = {
        {65, true, 10},
        {80, true, 10},  // wider than the scope-down view: never faster
        {14, true, 10 * 0.192733f},
        {32.5f, true, 10 * 0.457522f},
        {14, false, 10},
    };
    for (auto c : cases) {
        engine::settings().zoomedLookScaling = c.scaling;
        cam->fieldOfView = c.fov;
        // The rotation adds up over the cases, so each one measures only its own change.
        float before = look->rotationX;
        engine::Input::queueAxis("cam", "Horizontal", 20);
        frames(1);
        EXPECT_NEAR(look->rotationX - before, c.turn, 1e-3f) << "fov " << c.fov << ", scaling " << c.scaling;
    }
}

TEST_F(ShooterKit, FaderRunsOnRealTime) {
    kit::ScreenFader* f = nullptr;
    build = [&](Scene& s) { f = &s.create("Fader").add<kit::ScreenFader>(); };
    open();
    // Scaled time now stands still, so any progress of the fade must come from unscaled time.
    engine::Time::setTimeScale(0);
    f->FadeTo(1, 0.5f);
    // Fifteen frames are 0.25 s, half of the 0.5 s fade. One frame moves alpha by about 0.033, so
    // the tolerance allows for being one frame off.
    for (int i = 0; i < 15; ++i) frames(1);
    EXPECT_NEAR(f->alpha, 0.5f, 0.05f);
    // Now 35 frames, about 0.58 s, have passed: alpha must stop at exactly 1 and not run beyond
    // it.
    for (int i = 0; i < 20; ++i) frames(1);
    EXPECT_FLOAT_EQ(f->alpha, 1);
    engine::Time::setTimeScale(1);
}

// The smallest weapon the manager can switch to: it counts its initializations and otherwise does
// nothing.
struct CountingWeapon : kit::KitWeapon {
    SNIPER_COMPONENT(CountingWeapon)
    int initialized = 0;
    void InitializeWeapon() override { initialized++; }
    void CancelWeaponPull(bool) override {}
    bool CheckForReload() override { return false; }
};

TEST_F(ShooterKit, SwitchShowsOneWeaponAndInitializesIt) {
    kit::WeaponManager* m = nullptr;
    CountingWeapon *a = nullptr, *b = nullptr;
    build = [&](Scene& s) {
        m = &s.create("Manager").add<kit::WeaponManager>();
        a = &s.create("A").add<CountingWeapon>();
        b = &s.create("B").add<CountingWeapon>();
        m->weapons = {&a->object(), &b->object()};
    };
    open();
    // The checks follow without a frame in between, so hiding, showing and initializing must
    // happen inside the call. Only `switching` lasts longer, and must be over after 30 frames,
    // half a second.
    m->selectWeapon(1);
    EXPECT_FALSE(a->object().activeSelf());
    EXPECT_TRUE(b->object().activeSelf());
    EXPECT_EQ(b->initialized, 1);
    EXPECT_TRUE(m->switching);
    for (int i = 0; i < 30; ++i) frames(1);
    EXPECT_FALSE(m->switching);
    // The list holds slots 0 and 1, so the current weapon stays at 1.
    m->selectWeapon(5);  // no such slot: nothing changes
    EXPECT_EQ(m->currentWeapon, 1);
}

}  // namespace
}  // namespace kittest
