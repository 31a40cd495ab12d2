// State machines: transitions on parameters and exit times, blends, the
// intro-cinematic events in scaled and real time, and camera paths.
#include "tests/unit/anim/AnimTestScene.h"

using namespace animtest;

namespace {

struct AnimatorMachine : AnimScene {
    Object* fig = nullptr;
    // Stays null until start() runs. The cinematic test relies on that to tell its first case,
    // which must create the Animator, from the later ones.
    Animator* animator = nullptr;
    EventReceiver* receiver = nullptr;
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();

    // The receiver sits on the figure itself, the same object that start() gives the Animator, and
    // records in calls the clip events that the tests count.
    void SetUp() override {
        AnimScene::SetUp();
        fig = &figure();
        receiver = &fig->add<EventReceiver>();
    }
    // Adds the Animator once the controller is complete (as a scene builder would).
    Animator& start(Animator::UpdateMode mode = Animator::UpdateMode::Normal) {
        // The figure is off while the component is added and its fields are filled in. Enabling
        // enters the first state, so the controller and the update mode must both be in place
        // before the figure is switched on again.
        fig->setActive(false);
        animator = &fig->add<Animator>();
        animator->controller = controller;
        animator->updateMode = mode;
        fig->setActive(true);
        return *animator;
    }
    // A holdPitch state shows up here as its own angle, so poses can be checked as plain numbers:
    // 60 while Walk holds, 40 halfway through a blend from 0 to 80.
    float arm() { return pitchOf(*fig, "Body/Arm"); }
};

// A cinematic of 2.05 s that holds on its last frame, with the two relay
// events: the first at 0.45 s, the second on the very last frame. (Times lie
// between the tests' 0.1 s frames, so that sums of frame times decide nothing.)
AnimationClip cinematic() {
    // The empty path moves the figure itself, from y 10 down to y 2. With frames of 0.1 s the
    // fifth goes from 0.4 to 0.5 and crosses the first event; the 21st goes from 2.0 to 2.1 and
    // crosses the second, which shares its time with the end of the clip.
    AnimationClip c("intro", 2.05f, WrapMode::Once);
    c.move("", 0, {0, 10, -20}).move("", 2.05f, {0, 2, 0});
    c.event(0.45f, "AnimComplete").event(2.05f, "AnimComplete2");
    return c;
}

}  // namespace

TEST_F(AnimatorMachine, BoolTransitionsBothWays) {
    controller->addState("Idle", holdPitch("idle", 0));
    controller->addState("Walk", holdPitch("walk", 60));
    // A blend of 0 completes the switch within one frame, so the state name and the arm can be
    // checked right after it.
    controller->addTransition("Idle", "Walk").ifTrue("walking").blend(0);
    controller->addTransition("Walk", "Idle").ifFalse("walking").blend(0);
    start();
    // Nothing has set "walking" yet, so these frames also check that an unset bool counts as
    // false.
    frames(3, 0.1f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->setBool("walking", true);
    EXPECT_TRUE(animator->getBool("walking"));
    frames(1, 0.1f);
    EXPECT_EQ(animator->currentStateName(), "Walk");
    EXPECT_NEAR(arm(), 60, 0.01);
    animator->setBool("walking", false);
    frames(1, 0.1f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorMachine, TriggerIsUsedUpByOneTransition) {
    controller->addState("Idle", holdPitch("idle", 0));
    AnimationClip fire = sweep("fire", WrapMode::Once);
    controller->addState("Fire", fire, 2, false);  // half a second at speed 2
    controller->addTransition("Idle", "Fire").trigger("Fire").blend(0);
    // The exit time counts passes of the clip, not seconds. At speed 2 the one-second clip reaches
    // 1 after 0.5 s, so the six frames below leave one frame to spare.
    controller->addTransition("Fire", "Idle").exitAt(1).blend(0);
    start();
    frames(1, 0.1f);
    animator->setTrigger("Fire");
    frames(1, 0.1f);
    EXPECT_EQ(animator->currentStateName(), "Fire");
    frames(6, 0.1f);
    EXPECT_EQ(animator->currentStateName(), "Idle") << "left at the exit time";
    // The trigger is the only condition out of Idle, so one that was still set would send the
    // machine straight back to Fire.
    frames(5, 0.1f);
    EXPECT_EQ(animator->currentStateName(), "Idle") << "the trigger fired one transition only";

    animator->setTrigger("Fire");
    // Both calls come between two frames, so no update sees the trigger while it is set.
    animator->resetTrigger("Fire");
    frames(2, 0.1f);
    EXPECT_EQ(animator->currentStateName(), "Idle") << "a reset trigger does nothing";
}

TEST_F(AnimatorMachine, NumericConditions) {
    struct Case {
        const char* name;
        float speed;
        int gear;
        const char* expected;
    };
    const Case cases[] = {
        {"slow", 0.5f, 0, "Idle"},    {"fast", 2.5f, 0, "Run"},     {"exactly at the bound", 2, 0, "Idle"},
        {"backwards", -1, 0, "Back"}, {"gear 3", 0.5f, 3, "Drive"}, {"gear 2", 0.5f, 2, "Idle"},
    };
    controller->addState("Idle", holdPitch("idle", 0));
    controller->addState("Run", holdPitch("run", 10));
    controller->addState("Back", holdPitch("back", 20));
    controller->addState("Drive", holdPitch("drive", 30));
    // Declared as a float by hand, which gives the wrong-kind setBool at the end something to
    // clash with.
    controller->addFloat("speed", 0);
    // The comparison is strict: a speed of exactly 2 stays in Idle, as the row "exactly at the
    // bound" expects.
    controller->addAnyStateTransition("Run").greater("speed", 2).blend(0);
    controller->addAnyStateTransition("Back").less("speed", 0).blend(0);
    controller->addAnyStateTransition("Drive").equals("gear", 3).blend(0);
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No transition leads back to Idle, so each case has to return there by hand. Otherwise
        // "exactly at the bound" would still report the Run that "fast" left behind. Both
        // parameters are set anew too, because they outlast a case.
        animator->play("Idle");
        animator->setFloat("speed", c.speed);
        animator->setInteger("gear", c.gear);
        frames(1, 0.1f);
        EXPECT_EQ(animator->currentStateName(), c.expected);
        EXPECT_EQ(animator->getInteger("gear"), c.gear);
    }
    // Neither call may disturb the stored values: "speed" must still hold the 0.5 of the last
    // case, "gear 2".
    animator->setFloat("no such parameter", 1);
    animator->setBool("speed", true);  // wrong kind: ignored
    EXPECT_FLOAT_EQ(animator->getFloat("speed"), 0.5f);
}

TEST_F(AnimatorMachine, TransitionBlendsOverItsDuration) {
    controller->addState("A", holdPitch("a", 0));
    controller->addState("B", holdPitch("b", 80));
    controller->addTransition("A", "B").ifTrue("go").blend(1.0f);
    start();
    animator->setBool("go", true);
    frames(1, 0.1f);  // the transition begins
    // The frame that starts the transition adds nothing to its progress. Five more make 0.5 of the
    // 1 s blend, so the arm is halfway from 0 to 80; the six after that go past the end by one
    // frame.
    frames(5, 0.1f);
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_EQ(animator->nextStateName(), "B");
    EXPECT_NEAR(arm(), 40, 0.5);
    frames(6, 0.1f);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_EQ(animator->currentStateName(), "B");
    EXPECT_NEAR(arm(), 80, 0.01);
}

TEST_F(AnimatorMachine, LoopingExitTimeIsMetEvenWhenAFrameJumpsOverIt) {
    controller->addState("Loop", sweep("loop", WrapMode::Loop), 1, true);
    controller->addState("Next", holdPitch("next", 0));
    // Both must hold: the exit time has to be passed and "leave" has to be true.
    controller->addTransition("Loop", "Next").exitAt(0.9f).ifTrue("leave").blend(0);
    start();
    frames(8, 0.1f);  // 0.8 into the first cycle
    animator->setBool("leave", true);
    // The clock goes from 0.8 to 1.05, which is 0.05 into the second cycle. Comparing only that
    // position with 0.9 would miss the exit, so the whole span of the frame has to be looked at.
    frames(1, 0.25f);  // jumps from 0.8 over 0.9 into the next cycle
    EXPECT_EQ(animator->currentStateName(), "Next");

    // "leave" is still true, since a bool is not used up as a trigger is. Only the exit time holds
    // the state now: 0.1 is too early, and nine more frames reach 1.0.
    animator->play("Loop");
    frames(1, 0.1f);
    EXPECT_EQ(animator->currentStateName(), "Loop") << "not before the exit time";
    frames(9, 0.1f);
    EXPECT_EQ(animator->currentStateName(), "Next");
}

TEST_F(AnimatorMachine, CinematicEventsFireOnceEachAtTheirTimes) {
    struct Case {
        const char* name;
        Animator::UpdateMode mode;
        float timeScale;
        bool fires;
    };
    const Case cases[] = {
        {"scaled time at scale 1", Animator::UpdateMode::Normal, 1, true},
        {"real time while the game is stopped", Animator::UpdateMode::UnscaledTime, 0, true},
        {"scaled time while the game is stopped", Animator::UpdateMode::Normal, 0, false},
    };
    controller->addState("Intro", cinematic(), 1, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::setTimeScale(c.timeScale);
        receiver->calls.clear();
        // Only the first case creates the Animator. The others switch the figure off and on, which
        // rewinds the clip but does not go through start(), so the update mode is assigned
        // separately below.
        if (animator)
            fig->setActive(false), fig->setActive(true);  // enabling enters the first state again
        else
            start(c.mode);
        animator->updateMode = c.mode;
        // The frame count runs on from case to case, so event frames are measured from here.
        int64_t startFrame = Time::frameCount();
        frames(40, 0.1f);  // 4 s: well past the end of the 2 s clip
        if (!c.fires) {
            EXPECT_TRUE(receiver->calls.empty());
            // The case before left the figure at y 2, so finding it at 10 shows that the first key
            // is applied on entering the state, even when no time passes.
            EXPECT_NEAR(fig->transform().position().y, 10, 1e-4) << "the camera waits at its first key";
            continue;
        }
        ASSERT_EQ(receiver->calls.size(), 2u);
        EXPECT_EQ(receiver->calls[0].op, "AnimComplete");
        EXPECT_EQ(receiver->calls[0].frame - startFrame, 5) << "the frame that passes 0.45 s";
        EXPECT_EQ(receiver->calls[1].op, "AnimComplete2");
        EXPECT_EQ(receiver->calls[1].frame - startFrame, 21) << "the frame that reaches the end";
        EXPECT_NEAR(fig->transform().position().y, 2, 1e-4) << "the camera holds the last key";
    }
}

TEST_F(AnimatorMachine, OneLongFrameFiresEveryEventItCrossesInOrder) {
    AnimationClip c("quick", 0.3f, WrapMode::Once);
    // The events are added out of order, 0.1 before 0.05, yet must arrive sorted by time. The
    // single frame of 0.33 s passes all three and the end of the clip.
    c.event(0.1f, "AnimComplete").event(0.05f, "Say", "first").event(0.25f, "AnimComplete2");
    controller->addState("Quick", c, 1, false);
    start();
    frames(1, 0.33f);
    ASSERT_EQ(receiver->calls.size(), 3u);
    EXPECT_EQ(receiver->calls[0].op, "Say");
    EXPECT_EQ(receiver->calls[0].arg, "first");
    EXPECT_EQ(receiver->calls[1].op, "AnimComplete");
    EXPECT_EQ(receiver->calls[2].op, "AnimComplete2");
    frames(5, 0.33f);
    EXPECT_EQ(receiver->calls.size(), 3u) << "a clip that holds its end fires nothing more";
}

TEST_F(AnimatorMachine, EventsOfALoopFireEveryCycleAlsoAtTheStart) {
    AnimationClip c("loop", 0.5f, WrapMode::Loop);
    // An event at time 0 is due as soon as the state is entered and again at each wrap, so the
    // start of a cycle has to count as crossed.
    c.event(0, "AnimComplete").event(0.25f, "Say", "mid");
    controller->addState("Loop", c, 1, true);
    start();
    frames(9, 0.1f);  // 0.9 s
    EXPECT_EQ(receiver->count("AnimComplete"), 2) << "at 0 and at 0.5";
    EXPECT_EQ(receiver->count("Say"), 2);
    // Going from 0.9 to 1.23 passes the wrap at 1.0 but stops just short of the next "mid" at
    // 1.25, so only the first count rises.
    frames(1, 0.33f);  // 1.23 s
    EXPECT_EQ(receiver->count("AnimComplete"), 3);
    EXPECT_EQ(receiver->count("Say"), 2);
    frames(1, 0.33f);  // 1.56 s: passes 1.25 and 1.5 in one frame
    EXPECT_EQ(receiver->count("Say"), 3);
    EXPECT_EQ(receiver->count("AnimComplete"), 4);
}

TEST_F(AnimatorMachine, EventThatSwitchesTheCinematicOffEndsItsFrame) {
    AnimationClip c("intro", 0.3f, WrapMode::Once);
    c.event(0.1f, "AnimComplete2").event(0.2f, "AnimComplete");
    controller->addState("Intro", c, 1, false);
    // AnimComplete2 comes first here, and the receiver answers it by switching the figure off. The
    // same frame also crosses 0.2, so the Animator has to notice the change between two events.
    // The second one is dropped, not kept for later frames.
    receiver->deactivateOnSecond = true;
    start();
    frames(1, 0.33f);
    ASSERT_EQ(receiver->calls.size(), 1u);
    EXPECT_FALSE(fig->activeInHierarchy());
    frames(3, 0.1f);
    EXPECT_EQ(receiver->calls.size(), 1u);
}

TEST_F(AnimatorMachine, IntroCinematicWaitsForItsSwitchInRealTime) {
    // The mission intro: a first part that ends by showing the briefing, a
    // wait, and a second part after the start button sets "switch".
    AnimationClip first("introA", 1, WrapMode::Once);
    first.move("", 0, {0, 20, -40}).move("", 1, {0, 10, -20}).event(1, "AnimComplete");
    AnimationClip second("introB", 1, WrapMode::Once);
    // The second part starts on the pose where the first one ends, so the cut without a blend
    // shows no jump.
    second.move("", 0, {0, 10, -20}).move("", 1, {0, 2, 0}).event(1, "AnimComplete2");
    controller->addState("IntroA", first, 1, false);
    controller->addState("IntroB", second, 1, false);
    // IntroA holds its end, so its exit time stays met however late the switch comes. Here it is
    // set a full second after the clip ran out.
    controller->addTransition("IntroA", "IntroB").ifTrue("switch").exitAt(1).blend(0);
    start(Animator::UpdateMode::UnscaledTime);
    Time::setTimeScale(0);
    frames(20, 0.1f);
    EXPECT_EQ(receiver->count("AnimComplete"), 1);
    EXPECT_EQ(animator->currentStateName(), "IntroA") << "waits for the switch";
    EXPECT_NEAR(fig->transform().position().y, 10, 1e-4);
    animator->setBool("switch", true);
    // The first frame makes the switch and the other five play 0.5 s of IntroB, which puts z
    // halfway between -20 and 0.
    frames(6, 0.1f);
    EXPECT_EQ(animator->currentStateName(), "IntroB");
    EXPECT_NEAR(fig->transform().position().z, -10, 0.3) << "the camera flies on";
    frames(10, 0.1f);
    EXPECT_EQ(receiver->count("AnimComplete2"), 1);
    EXPECT_EQ(receiver->count("AnimComplete"), 1);
}

TEST_F(AnimatorMachine, ControllerWithUnknownStatesAndNoConditionsNeverFires) {
    controller->addState("A", holdPitch("a", 0));
    controller->addState("B", holdPitch("b", 50));
    controller->addTransition("A", "Missing").ifTrue("x");
    // An empty list of conditions must not count as "all met", or the machine would leave A on the
    // first frame.
    controller->addTransition("A", "B");  // neither condition nor exit time
    start();
    animator->setBool("x", true);
    frames(3, 0.1f);
    EXPECT_EQ(animator->currentStateName(), "A");
    EXPECT_FALSE(animator->play("Missing"));
    // crossFade needs no transition in the controller, so B can be reached although the one from A
    // never fires.
    EXPECT_TRUE(animator->crossFade("B", 0.2f));
    frames(3, 0.1f);
    EXPECT_EQ(animator->currentStateName(), "B");
}
