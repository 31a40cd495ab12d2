// The order in which the engine calls components, creation during a frame,
// activation, destruction at the end of the frame, templates and references.
#include <gtest/gtest.h>

#include "engine/app/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

// A global, because components are created by the scene and have no link to the fixture. While it
// is null, note() drops its messages.
std::vector<std::string>* gLog = nullptr;
void note(const std::string& s) {
    if (gLog) gLog->push_back(s);
}

// Logs each engine call under the id held at that moment, so a line starting with "r" shows that
// the call came before the id was set.
class Recorder : public Component {
    SNIPER_COMPONENT(Recorder)
public:
    std::string id = "r";
    unsigned ticks() const override { return kUpdate | kPhysicsStep | kLateUpdate; }
    void awake() override { note(id + ".awake"); }
    void onEnable() override { note(id + ".enable"); }
    void onDisable() override { note(id + ".disable"); }
    void start() override { note(id + ".start"); }
    void update() override { note(id + ".update"); }
    void fixedUpdate() override { note(id + ".step"); }
    void lateUpdate() override { note(id + ".late"); }
    void onDestroy() override { note(id + ".destroy"); }
};

class Spawner : public Component {
    SNIPER_COMPONENT(Spawner)
public:
    unsigned ticks() const override { return kUpdate; }
    bool done = false;
    void update() override {
        // update() runs every frame; without this guard each frame would add another Recorder and
        // spoil the log.
        if (done) return;
        done = true;
        auto& o = scene().create("late");
        o.add<Recorder>().id = "late";  // id set after awake; awake logs "r"
    }
};

struct Lifecycle : ::testing::Test {
    Runtime rt;
    std::vector<std::string> log;
    void SetUp() override {
        // Time and input are shared by the whole process, so what an earlier test left behind must
        // be cleared before the first frame.
        Time::reset();
        Input::reset();
        gLog = &log;
    }
    // Members are destroyed in reverse order, so log goes before rt. Clearing the pointer first
    // keeps an onDestroy during the runtime's teardown from writing to a vector that no longer
    // exists.
    void TearDown() override { gLog = nullptr; }
    // The scene is loaded when this returns, so tests can use pointers set inside the builder
    // straight away.
    void build(std::function<void(Scene&)> b) {
        rt.scenes().addScene(0, "Test", std::move(b));
        rt.scenes().loadScene(0);
    }
};

}  // namespace

TEST_F(Lifecycle, OrderOfOneFrame) {
    build([](Scene& s) {
        auto& a = s.create("a").add<Recorder>();
        a.id = "a";
    });
    // The id was set after add(), yet awake already logs "a": inside a build, waking is held back
    // until the builder has finished.
    EXPECT_EQ(log, (std::vector<std::string>{"a.awake", "a.enable"})) << "woken when the build ends";
    log.clear();
    rt.frame(0.02f);  // exactly one physics step
    EXPECT_EQ(log, (std::vector<std::string>{"a.start", "a.step", "a.update", "a.late"}));
}

TEST_F(Lifecycle, ComponentMadeDuringAFrameStartsAtTheNextFrame) {
    build([](Scene& s) { s.create("spawner").add<Spawner>(); });
    rt.frame(0.02f);
    // Outside a build the component is woken inside add(), before its id is set, hence "r". It
    // gets no start and no ticks in the frame that made it.
    EXPECT_EQ(log, (std::vector<std::string>{"r.awake", "r.enable"}));
    log.clear();
    rt.frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"late.start", "late.step", "late.update", "late.late"}));
}

TEST_F(Lifecycle, InactiveObjectsWaitAndDisabledComponentsDoNotTick) {
    Object* o = nullptr;
    Recorder* r = nullptr;
    build([&](Scene& s) {
        o = &s.create("o");
        r = &o->add<Recorder>();
        // Switched off before the build ends, so the wake-up at that point passes it by.
        o->setActive(false);
    });
    rt.frame(0.02f);
    EXPECT_TRUE(log.empty()) << "an inactive object is not woken";
    o->setActive(true);
    // Activation wakes the component at once, without waiting for a frame.
    EXPECT_EQ(log, (std::vector<std::string>{"r.awake", "r.enable"}));
    log.clear();
    // Disabled before its first start, which is therefore put off, not lost: it comes in the first
    // frame after the component is enabled again.
    r->setEnabled(false);
    rt.frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"r.disable"})) << "disabled: no start, no ticks";
    log.clear();
    r->setEnabled(true);
    rt.frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"r.enable", "r.start", "r.step", "r.update", "r.late"}));
}

TEST_F(Lifecycle, DestructionHappensAtTheEndOfTheFrameAndEmptiesReferences) {
    Object* o = nullptr;
    build([&](Scene& s) {
        o = &s.create("parent");
        s.create("child", o).add<Recorder>().id = "child";
    });
    Ref<Object> ref(o);
    rt.frame(0.02f);
    log.clear();
    // The request is made between two frames and takes effect at the end of the next one. The
    // child is not named, but goes with its parent.
    rt.scenes().active()->destroy(o);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    rt.frame(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(rt.scenes().active()->findIncludingInactive("child"), nullptr);
    EXPECT_EQ(log.back(), "child.destroy");
}

TEST_F(Lifecycle, DelayedDestructionUsesScaledTime) {
    Object* o = nullptr;
    build([&](Scene& s) { o = &s.create("fx"); });
    Ref<Object> ref(o);
    rt.scenes().active()->destroy(o, 0.75f);
    // 37 frames make 0.74 s, just short of the 0.75 s delay. Two more make 0.78 s, past it with
    // room for rounding.
    for (int i = 0; i < 37; ++i) rt.frame(0.02f);
    EXPECT_TRUE(ref);
    for (int i = 0; i < 2; ++i) rt.frame(0.02f);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, TemplatesAreFullyBuiltBeforeInstantiateReturns) {
    // The return type must be written out: a lambda that deduces it would return the Object by
    // value instead of a reference to the one in the scene.
    registerTemplate("TestBullet", [](Scene& s) -> Object& {
        auto& o = s.create("bullet");
        s.create("trail", &o);
        o.add<Recorder>().id = "bullet";
        return o;
    });
    // An empty scene is enough, but there must be an active one to instantiate into.
    build([](Scene&) {});
    log.clear();
    Object& b = rt.scenes().active()->instantiate("TestBullet", Vec3(1, 2, 3), quatFromEuler({0, 90, 0}));
    // Woken after the builder ran, so what the builder set is in place.
    EXPECT_EQ(log, (std::vector<std::string>{"bullet.awake", "bullet.enable"}));
    EXPECT_NE(b.child("trail"), nullptr);
    EXPECT_NEAR(b.transform().position().y, 2, 1e-5);
    EXPECT_NEAR(b.transform().forward().x, 1, 1e-5) << "yaw 90 faces +X";
}

TEST_F(Lifecycle, LookupsSeeOnlyActiveObjects) {
    build([](Scene& s) {
        auto& a = s.create("a");
        a.tag = "target";
        auto& b = s.create("b");
        b.tag = "target";
        b.setActive(false);
    });
    Scene& s = *rt.scenes().active();
    // Both objects carry the tag, but b is inactive, so only a is counted.
    EXPECT_EQ(s.findAllWithTag("target").size(), 1u);
    EXPECT_EQ(s.find("b"), nullptr);
    EXPECT_NE(s.findIncludingInactive("b"), nullptr);
}

TEST(Transforms, EulerConventions) {
    // Positive pitch looks down, positive yaw turns right; round trip in [0, 360).
    EXPECT_NEAR((quatFromEuler({30, 0, 0}) * Vec3(0, 0, 1)).y, -0.5f, 1e-5);
    EXPECT_NEAR((quatFromEuler({0, 30, 0}) * Vec3(0, 0, 1)).x, 0.5f, 1e-5);
    // The pitches keep away from 90 degrees, where yaw and roll become the same turn and the
    // angles cannot be recovered uniquely. A pitch of 350 must come back as 350, not as -10.
    for (Vec3 e : {Vec3(10, 20, 30), Vec3(350, 200, 5), Vec3(80, 0, 0), Vec3(0, 359, 0)}) {
        Vec3 back = eulerFromQuat(quatFromEuler(e));
        EXPECT_NEAR(glm::length(quatFromEuler(back) * Vec3(0, 0, 1) - quatFromEuler(e) * Vec3(0, 0, 1)), 0,
                    1e-4);
        EXPECT_NEAR(back.x, e.x, 1e-3);
        EXPECT_NEAR(back.y, e.y, 1e-3);
    }
}
