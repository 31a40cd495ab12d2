// The small scene behaviours: spinners, self-removing effects, the marker
// arrow, the cinematic relays and the debug-only ragdoll trial.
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
#include "engine/ui/Widgets.h"
#include "game/characters/CharacterGenericHandler.h"
#include "game/core/SharedFlags.h"
#include "game/misc/Arrow.h"
#include "game/misc/AutoDestroy.h"
#include "game/misc/BillBoard.h"
#include "game/misc/Effect_AutoDestruct.h"
#include "game/misc/Pointer.h"
#include "game/misc/RotateLoading.h"
#include "game/misc/SettingsRotate.h"
#include "game/misc/Test.h"
#include "game/misc/testingAnimation.h"

namespace {

using engine::Object;
using engine::Scene;
using engine::Time;

// Input, prefs, settings, shared flags and time are static state that outlives a Runtime, so each
// test resets them before its empty scene is loaded.
struct SmallBehaviours : ::testing::Test {
    engine::Runtime rt;
    void SetUp() override {
        Time::reset();
        engine::Input::reset();
        engine::Prefs::install(std::make_unique<engine::MemoryPrefs>());
        engine::setSettings(engine::Settings{});
        game::resetSharedFlags();
        rt.scenes().clearSceneList();
        rt.scenes().addScene(0, "Trial", [](Scene&) {});
        rt.scenes().loadScene(0);
    }
    // Undoes what a test may leave behind: the ragdoll trial turns the debug keys on, and the
    // effects test ends at half speed.
    void TearDown() override {
        engine::setSettings(engine::Settings{});
        Time::setTimeScale(1);
    }
    Scene& scene() { return *rt.scenes().active(); }
    void frames(int n, float fps = 60) {
        for (int i = 0; i < n; i++) rt.frame(1.f / fps);
    }
    // Looks at inactive objects too, so false means the object is gone and not merely switched
    // off.
    bool alive(const char* name) { return scene().findIncludingInactive(name) != nullptr; }
};

// Two clocks are told apart by changing the frame rate. The loading spinner turns -10 degrees a
// frame, so six frames give -60 whatever their length; the cog turns one degree per physics step.
TEST_F(SmallBehaviours, SpinnersTurnPerFrameAndPerStep) {
    Object& loading = scene().create("Spinner");
    loading.add<game::RotateLoading>();
    Object& cog = scene().create("Cog");
    cog.add<game::SettingsRotate>();
    frames(3, 120);  // 3 frames of 1/120 s: -30 degrees, and one physics step (0.02 s) not yet due
    EXPECT_NEAR(engine::wrapAngle180(loading.transform().localEulerAngles().z), -30, 1e-3);
    frames(3, 30);  // frame rate does not matter to the spinner: -10 a frame
    EXPECT_NEAR(engine::wrapAngle180(loading.transform().localEulerAngles().z), -60, 1e-3);
    // 6 frames: 3/120 + 3/30 s = 0.125 s = 6 steps of 0.02 s
    EXPECT_NEAR(cog.transform().localEulerAngles().z, 6, 1e-3);
}

TEST_F(SmallBehaviours, EffectsRemoveThemselvesAfterTheirLifetimeInGameTime) {
    scene().create("Blood").add<game::AutoDestroy>();
    scene().create("Spark").add<game::Effect_AutoDestruct>();
    frames(1);
    frames(43);  // 0.73 s
    EXPECT_TRUE(alive("Spark"));
    frames(3);
    EXPECT_FALSE(alive("Spark"));
    frames(27);  // 1.233 s since the first frame
    EXPECT_TRUE(alive("Blood"));
    Time::setTimeScale(0.5f);
    // An effect counting unscaled time would be gone by now: three frames would be 0.05 s to it,
    // while all five slowed frames, after which the effect is gone, add only 0.042 s.
    frames(3);  // half speed: 0.025 s more
    EXPECT_TRUE(alive("Blood"));
    frames(2);
    EXPECT_FALSE(alive("Blood"));
}

TEST_F(SmallBehaviours, ArrowGoesWhenItsPersonRunsOrDies) {
    for (const char* how : {"running", "dead"}) {
        Object& person = scene().create("Person");
        auto& c = person.add<game::CharacterGenericHandler>();
        c.releventState = "walking";
        Object& arrow = scene().create("Arrow");
        arrow.add<game::Arrow>().thisChar = &c;
        // While the person walks the arrow has to stay; without this check an arrow that vanished
        // at once would pass too.
        frames(2);
        EXPECT_TRUE(alive("Arrow"));
        // Wrapped in a string because == on two char pointers compares addresses, not text.
        if (std::string(how) == "running")
            c.releventState = "running";
        else
            c.dead = true;
        frames(1);
        EXPECT_FALSE(alive("Arrow")) << how;
        EXPECT_TRUE(alive("Person"));
        // The lookups go by name, so this person must be gone before the next pass makes another
        // "Person".
        scene().destroy(&person);
        frames(1);
    }
}

TEST_F(SmallBehaviours, BillBoardTakesTheMainCameraRotation) {
    Object& cam = scene().create("Cam");
    // The tag marks this as the main camera; its name is deliberately a different one.
    cam.tag = "MainCamera";
    cam.add<engine::Camera>();
    cam.transform().setEulerAngles({20, 135, 0});
    Object& sprite = scene().create("Sprite");
    sprite.add<game::BillBoard>();
    frames(2);
    // The sprite takes on the camera's rotation and does not turn toward its position; both
    // objects stand at the same point here, so there would be no direction to turn to.
    EXPECT_LT(engine::angleBetween(sprite.transform().rotation(), cam.transform().rotation()), 0.01f);
}

TEST_F(SmallBehaviours, TestTurnsByTheLookAreaInWorldSpace) {
    Object& o = scene().create("Look");
    o.add<game::Test>();
    frames(1);
    engine::Input::queueAxis("cam", "Vertical", 5);
    engine::Input::queueAxis("cam", "Horizontal", 30);
    frames(1);
    // Vertical input is negated: 5 gives a pitch of -5, wrapped because the angle may be read back
    // as 355. Horizontal input keeps its sign.
    EXPECT_NEAR(engine::wrapAngle180(o.transform().eulerAngles().x), -5, 1e-3);
    EXPECT_NEAR(o.transform().eulerAngles().y, 30, 1e-3);
}

TEST_F(SmallBehaviours, PointerFindsItsChild) {
    Object& o = scene().create("Marker");
    Object& child = scene().create("Pointer", &o);
    auto& rect = child.add<engine::RectTransform>();
    // The child and its rect must exist before this line. No frame runs before the check, so the
    // lookup has to be done by the time add returns.
    auto& p = o.add<game::Pointer>();
    EXPECT_EQ(p.pointerRect.get(), &rect);
}

TEST_F(SmallBehaviours, RagdollTrialOnlyWithTheDebugKeys) {
    engine::registerTemplate("TrialRagdoll", [](Scene& s) -> Object& { return s.create("TrialRagdoll"); });
    Object& o = scene().create("Figure");
    o.add<game::testingAnimation>().refeenceRagdoll = "TrialRagdoll";
    frames(1);
    engine::Input::queueKeyTap(engine::Key::Space);
    // The first tap comes with default settings and must change nothing; the same tap is repeated
    // below with debugKeys on, and then the figure gives way to the object its template name
    // builds.
    frames(2);
    EXPECT_TRUE(alive("Figure"));
    EXPECT_FALSE(alive("TrialRagdoll"));
    engine::Settings s;
    s.debugKeys = true;
    engine::setSettings(s);
    engine::Input::queueKeyTap(engine::Key::Space);
    frames(2);
    EXPECT_FALSE(alive("Figure"));
    EXPECT_TRUE(alive("TrialRagdoll"));
}

}  // namespace
