// Timed sequences against the frame clock: scaled and real waits under
// several time scales, leftover carrying, stopping, and physics-step waits.
#include <gtest/gtest.h>

#include "engine/app/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

class Waiter : public Component {
    SNIPER_COMPONENT(Waiter)
public:
    std::vector<std::pair<std::string, double>> log;  // (mark, real time when reached)

    Sequence waitScaledTwice(float s) {
        // Logged before the first wait, so the mark shows that startSequence() runs the body at
        // once and not in the next frame.
        log.push_back({"begin", Time::unscaledTime()});
        co_await wait(s);
        log.push_back({"first", Time::unscaledTime()});
        co_await wait(s);
        log.push_back({"second", Time::unscaledTime()});
    }
    Sequence waitRealOnce(float s) {
        co_await waitReal(s);
        log.push_back({"real", Time::unscaledTime()});
    }
    // Has no end of its own and runs until it is stopped or its object goes. It writes through n,
    // so the counter must outlive the last frame that is run.
    Sequence countFrames(int* n) {
        for (;;) {
            co_await nextFrame();
            ++*n;
        }
    }
    Sequence countSteps(int* n) {
        for (;;) {
            co_await nextPhysicsStep();
            ++*n;
        }
    }
    // Returns the first entry with this mark, or -1 if it was not reached. Real times start at 0,
    // so a negative result means "not yet".
    double timeOf(const std::string& mark) const {
        for (auto& [m, t] : log)
            if (m == mark) return t;
        return -1;
    }
};

struct World : ::testing::Test {
    Runtime rt;
    Object* obj = nullptr;
    Waiter* w = nullptr;
    void SetUp() override {
        Time::reset();
        Input::reset();
        // The builder runs at each load of scene 0, so after a second load obj and w point to the
        // new holder and its Waiter.
        rt.scenes().addScene(0, "Test", [this](Scene& s) {
            obj = &s.create("holder");
            w = &obj->add<Waiter>();
        });
        rt.scenes().loadScene(0);
    }
    void frames(int n, float dt = 1.f / 60) {
        for (int i = 0; i < n; ++i) rt.frame(dt);
    }
};

}  // namespace

struct ScaleCase {
    float scale;
    float wait;
    // A negative value marks a wait that must not end.
    double firstAt;  // real seconds when the first wait ends (at 60 fps, starting at t=0)
};

class SequenceScaled : public World, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(SequenceScaled, ScaledWaitStretchesWithTheTimeScale) {
    auto c = GetParam();
    Time::setTimeScale(c.scale);
    w->startSequence("twice", w->waitScaledTwice(c.wait));
    EXPECT_EQ(w->log.size(), 1u) << "runs at once up to its first wait";
    // 45 real seconds cover the slowest case that ends: at scale 0.05 a wait of 1 s takes 20 s, so
    // the second ends at 40 s.
    frames(60 * 45);
    if (c.firstAt < 0) {
        EXPECT_LT(w->timeOf("first"), 0) << "time scale 0 never ends a scaled wait";
        return;
    }
    // A wait can end only on a frame, so it may be up to one frame late.
    EXPECT_NEAR(w->timeOf("first"), c.firstAt, 1.0 / 60 + 1e-6);
    // The second wait counts from the planned end of the first (leftover carried).
    EXPECT_NEAR(w->timeOf("second"), 2 * c.firstAt, 1.0 / 60 + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, SequenceScaled,
                         ::testing::Values(ScaleCase{1.f, 1.f, 1.0}, ScaleCase{0.5f, 1.f, 2.0},
                                           ScaleCase{0.05f, 1.f, 20.0}, ScaleCase{0.f, 1.f, -1}),
                         [](const ::testing::TestParamInfo<ScaleCase>& i) {
                             // Test names may hold only letters, digits and underscores, so the
                             // scale is given in hundredths: 0.5 becomes scale50.
                             return "scale" + std::to_string(static_cast<int>(i.param.scale * 100));
                         });

TEST_F(World, RealWaitIgnoresTheTimeScale) {
    for (float scale : {1.f, 0.5f, 0.05f, 0.f}) {
        // timeOf() returns the first match, so an entry from the round before would hide the new
        // one.
        w->log.clear();
        Time::setTimeScale(scale);
        // Real time runs on from round to round, so the wait is measured from its own start.
        double start = Time::unscaledTime();
        w->startSequence("real", w->waitRealOnce(1.5f));
        frames(120);
        EXPECT_NEAR(w->timeOf("real") - start, 1.5, 1.0 / 60 + 1e-6) << "scale " << scale;
    }
}

TEST_F(World, LeftoverIsCarriedOverLongFrames) {
    // 0.2 s waits with 0.15 s frames: ends at 0.3 (first frame past 0.2) and
    // at 0.45 (first frame past 0.4), not at 0.6.
    w->startSequence("twice", w->waitScaledTwice(0.2f));
    frames(2, 0.15f);
    EXPECT_NEAR(w->timeOf("first"), 0.3, 1e-6);
    // The first wait ended 0.1 s late, so the second has only 0.1 s left, which fits into one
    // frame of 0.15 s.
    frames(1, 0.15f);
    EXPECT_NEAR(w->timeOf("second"), 0.45, 1e-6);
}

TEST_F(World, AWaitNeverEndsInTheFrameItBegan) {
    // Even a wait of 0 s takes a frame, so two of them need two frames and cannot both end in one.
    w->startSequence("zero", w->waitScaledTwice(0.f));
    EXPECT_LT(w->timeOf("first"), 0);
    frames(1);
    EXPECT_GE(w->timeOf("first"), 0);
    EXPECT_LT(w->timeOf("second"), 0);
}

TEST_F(World, StopByNameAndAll) {
    int a = 0, b = 0;
    w->startSequence("a", w->countFrames(&a));
    w->startSequence("b", w->countFrames(&b));
    frames(3);
    w->stopSequence("a");
    frames(3);
    // Stopped after 3 frames, a keeps its count while b goes on to 6: stopping by name leaves the
    // component's other sequences alone.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 6);
    EXPECT_FALSE(w->isSequenceRunning("a"));
    w->stopAllSequences();
    frames(2);
    EXPECT_EQ(b, 6);
    EXPECT_EQ(w->runningSequenceCount(), 0);
}

TEST_F(World, DeactivatingStopsSequencesButDisablingDoesNot) {
    int n = 0;
    w->startSequence("count", w->countFrames(&n));
    w->setEnabled(false);
    frames(2);
    EXPECT_EQ(n, 2) << "a disabled component's sequences go on";
    obj->setActive(false);
    // Switched back on before a frame runs, yet the count stays at 2: activation does not resume
    // what deactivation ended.
    obj->setActive(true);
    frames(2);
    EXPECT_EQ(n, 2) << "deactivation ended them";
}

TEST_F(World, PhysicsStepsPerScaledSecond) {
    int steps = 0;
    w->startSequence("steps", w->countSteps(&steps));
    struct Case {
        float scale;
        int expected;
    };
    // At 50 steps per scaled second, scale 0.05 gives 2.5 steps in one real second. The tolerance
    // of 1 covers that half step and any part of a step left from the case before.
    for (Case c : {Case{1.f, 50}, Case{0.5f, 25}, Case{0.05f, 2}, Case{0.f, 0}}) {
        steps = 0;
        Time::setTimeScale(c.scale);
        frames(60);  // one real second
        EXPECT_NEAR(steps, c.expected, 1) << "scale " << c.scale;
    }
}

TEST_F(World, SceneLoadEndsSequencesExceptOnSurvivingObjects) {
    int local = 0, kept = 0;
    Object& keeper = rt.scenes().active()->create("keeper");
    auto& kw = keeper.add<Waiter>();
    // Must come before the load, which ends the sequences of objects that belong to the old scene.
    rt.scenes().dontDestroyOnLoad(keeper);
    kw.startSequence("kept", kw.countFrames(&kept));
    w->startSequence("local", w->countFrames(&local));
    frames(2);
    rt.scenes().loadScene(0);
    frames(3);
    EXPECT_EQ(local, 2);
    // 2 frames before the load and 3 after it: the sequence goes on without starting again.
    EXPECT_EQ(kept, 5);
    // The same object, not a copy, now lives in the persistent scene, so references to it stay
    // valid across the load.
    EXPECT_EQ(rt.scenes().persistent().find("keeper"), &keeper);
}
