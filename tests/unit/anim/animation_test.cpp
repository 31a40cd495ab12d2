// The simple clip player: cross-fades, wrap modes, sampling of keys, and the
// animation service's frame (scaled time, disabled players).
#include "tests/unit/anim/AnimTestScene.h"

using namespace animtest;

namespace {

// The player sits on the root of the figure, so clip paths such as "Body/Arm" are resolved from
// there. Each test adds its own clips.
struct AnimationPlayer : AnimScene {
    Object* fig = nullptr;
    Animation* anim = nullptr;
    void SetUp() override {
        AnimScene::SetUp();
        fig = &figure();
        anim = &fig->add<Animation>();
    }
    float arm() { return pitchOf(*fig, "Body/Arm"); }
};

}  // namespace

TEST_F(AnimationPlayer, CrossFadeBlendsLinearlyOverItsTime) {
    // Both clips hold a constant pitch, 0 and 80, so the arm's angle reads directly as 80 times
    // the weight of "high".
    anim->addClip(holdPitch("low", 0));
    anim->addClip(holdPitch("high", 80));
    anim->play("low");
    frames(1, 0.1f);
    ASSERT_NEAR(arm(), 0, 0.01);

    anim->crossFade("high", 1.0f);
    // The game repeats its cross-fade every frame; that must not slow the fade.
    for (int i = 0; i < 5; ++i) {
        anim->crossFade("high", 1.0f);
        frames(1, 0.1f);
    }
    EXPECT_NEAR(arm(), 40, 0.5) << "half-way between the poses at half the fade";
    EXPECT_TRUE(anim->isPlaying("low")) << "the outgoing clip plays on while it fades out";
    EXPECT_NEAR(anim->state("high")->weight, 0.5f, 1e-3);

    // Six frames and not five: 1.1 s in total, so rounding in the summed frame times cannot leave
    // the fade just short of its end.
    for (int i = 0; i < 6; ++i) {
        anim->crossFade("high", 1.0f);
        frames(1, 0.1f);
    }
    EXPECT_NEAR(arm(), 80, 0.01) << "fully the new pose after the fade";
    EXPECT_FALSE(anim->isPlaying("low"));
    EXPECT_TRUE(anim->isPlaying("high"));
}

TEST_F(AnimationPlayer, CrossFadeFromNothingStartsAtTheCurrentPose) {
    // With no outgoing clip the blend starts from this pose: at half weight 20 + 0.5 * (80 - 20) =
    // 50.
    fig->child("Body/Arm")->transform().setLocalEulerAngles({20, 0, 0});
    anim->addClip(holdPitch("high", 80));
    anim->crossFade("high", 1.0f);
    frames(5, 0.1f);
    EXPECT_NEAR(arm(), 50, 0.5) << "no snap to a rest pose before the blend";
    frames(6, 0.1f);
    EXPECT_NEAR(arm(), 80, 0.01);
}

TEST_F(AnimationPlayer, CrossFadeBackMidwayReversesFromWhereItIs) {
    anim->addClip(holdPitch("low", 0));
    anim->addClip(holdPitch("high", 80));
    anim->play("low");
    frames(1, 0.1f);
    anim->crossFade("high", 1.0f);
    frames(3, 0.1f);  // 30 % of the way up
    // "high" stands at 0.3, a pitch of 24. The fade back moves weights by 0.1 a frame, so one
    // frame gives 0.2 * 80 = 16, and the three that follow are enough to reach zero and stop
    // "high".
    anim->crossFade("low", 1.0f);
    frames(1, 0.1f);
    EXPECT_NEAR(arm(), 16, 0.5) << "weights move on from 0.3, they do not jump";
    frames(3, 0.1f);
    EXPECT_NEAR(arm(), 0, 0.01);
    EXPECT_FALSE(anim->isPlaying("high"));
}

TEST_F(AnimationPlayer, WrapModesAtTheEndOfTheClip) {
    struct Case {
        WrapMode wrap;
        int frames;  // of 0.1 s
        float pitch;
        bool playing;
    };
    // The sweep turns 90 degrees a second, 9 a frame. After 15 frames Loop is 0.5 s into its
    // second pass and PingPong is 0.5 s from the start on its way back, so both show 45. Once and
    // ClampForever hold the same end pose, but only ClampForever still counts as playing.
    const Case cases[] = {
        {WrapMode::Once, 3, 27, true},     {WrapMode::Once, 10, 90, false},  // stops on its last frame
        {WrapMode::Once, 15, 90, false},                                     // and keeps that pose
        {WrapMode::Loop, 15, 45, true},    {WrapMode::PingPong, 15, 45, true},
        {WrapMode::PingPong, 8, 72, true}, {WrapMode::ClampForever, 15, 90, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "wrap " << static_cast<int>(c.wrap) << ", " << c.frames << " frames");
        Object& f = figure("w");
        auto& a = f.add<Animation>();
        a.addClip(sweep("sweep", c.wrap));
        ASSERT_TRUE(a.play("sweep"));
        frames(c.frames, 0.1f);
        EXPECT_NEAR(pitchOf(f, "Body/Arm"), c.pitch, 0.2);
        EXPECT_EQ(a.isPlaying("sweep"), c.playing);
        EXPECT_EQ(a.isPlaying(), c.playing);
        scene->destroy(&f);
        // A frame of zero length lets the destruction take effect without advancing time.
        frames(1, 0);
    }
}

TEST_F(AnimationPlayer, OnceClipCanBePlayedAgainAfterItEnded) {
    anim->addClip(sweep("sweep", WrapMode::Once));
    anim->play("sweep");
    // 1.2 s runs past the one-second clip, so it has stopped by itself.
    frames(12, 0.1f);
    ASSERT_FALSE(anim->isPlaying());
    anim->play("sweep");
    frames(3, 0.1f);
    EXPECT_NEAR(arm(), 27, 0.2) << "a stopped clip restarts from its beginning";
}

TEST_F(AnimationPlayer, PlayingTheClipThatPlaysDoesNotRewindIt) {
    anim->addClip(sweep("sweep", WrapMode::Loop));
    anim->play("sweep");
    // If play() rewound the clip, the arm would stay at 9 degrees; carrying on gives 5 * 9 = 45.
    // Only rewind() goes back, which is why the next frame shows 9 again.
    for (int i = 0; i < 5; ++i) {
        anim->play("sweep");
        frames(1, 0.1f);
    }
    EXPECT_NEAR(arm(), 45, 0.2);
    anim->rewind("sweep");
    frames(1, 0.1f);
    EXPECT_NEAR(arm(), 9, 0.2);
}

TEST_F(AnimationPlayer, StopLeavesThePoseAndSpeedScalesTime) {
    anim->addClip(sweep("sweep", WrapMode::Loop));
    anim->play("sweep");
    // Speed belongs to the clip's state: 0.4 s at half speed is 0.2 s of clip, or 18 degrees.
    // Stopping afterwards does not put the joint back to rest.
    anim->state("sweep")->speed = 0.5f;
    frames(4, 0.1f);
    EXPECT_NEAR(arm(), 18, 0.2);
    anim->stop();
    frames(3, 0.1f);
    EXPECT_NEAR(arm(), 18, 0.2);
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationPlayer, ScaledTimeStandsStillAtTimeScaleZero) {
    anim->addClip(sweep("sweep", WrapMode::Loop));
    anim->play("sweep");
    frames(2, 0.1f);
    // The frames still run with 0.1 s each, but the player advances by scaled time, so the arm
    // keeps its 18 degrees. The base fixture's TearDown sets the scale back to 1.
    Time::setTimeScale(0);
    frames(5, 0.1f);
    EXPECT_NEAR(arm(), 18, 0.2);
}

TEST_F(AnimationPlayer, DefaultClipPlaysWhenEnabledAndUnknownNamesAreRefused) {
    Object& f = figure("auto");
    // Inactive while it is being set up, so that the clip and its name are in place when
    // activation starts the default clip.
    f.setActive(false);
    auto& a = f.add<Animation>();
    a.addClip(sweep("sweep", WrapMode::Loop));
    a.clip = "sweep";
    f.setActive(true);
    EXPECT_TRUE(a.isPlaying("sweep"));
    EXPECT_FALSE(a.play("nothing"));
    EXPECT_FALSE(a.crossFade("nothing"));
    EXPECT_TRUE(a.isPlaying("sweep")) << "a refused name leaves what plays alone";
}

TEST_F(AnimationPlayer, DisabledPlayerIsNotAdvancedAndDestroyedJointsAreSkipped) {
    anim->addClip(sweep("sweep", WrapMode::Loop));
    anim->play("sweep");
    frames(2, 0.1f);
    anim->setEnabled(false);
    frames(3, 0.1f);
    EXPECT_NEAR(arm(), 18, 0.2);
    // The clip resumes at 0.2 s where it was left, without catching up on the disabled frames: one
    // more frame gives 27, not 54.
    anim->setEnabled(true);
    frames(1, 0.1f);
    EXPECT_NEAR(arm(), 27, 0.2);
    scene->destroy(fig->child("Body/Arm"));
    frames(3, 0.1f);  // no crash: the joint is gone
    EXPECT_TRUE(anim->isPlaying());
}

TEST(AnimationClipKeys, SamplingBetweenKeys) {
    AnimationClip c("c", 2, WrapMode::Once);
    // The empty path names the object that carries the player; "J" is a joint below it.
    c.move("", 0, {0, 0, 0}).move("", 2, {4, 0, 0}).rotate("J", 1, Vec3(0, 90, 0));
    c.rotate("J", 0, Vec3(0, 0, 0));  // keys may come in any order
    const AnimationTrack* root = c.track("");
    const AnimationTrack* j = c.track("J");
    ASSERT_TRUE(root && j);
    // A quarter of the way between the keys at 0 and 2 s: 4 * 0.25 = 1.
    EXPECT_NEAR(c.samplePosition(*root, 0.5f, {}).x, 1, 1e-5);
    EXPECT_NEAR(c.samplePosition(*root, 5, {}).x, 4, 1e-5) << "clamped after the last key";
    EXPECT_NEAR(eulerFromQuat(c.sampleRotation(*j, 0.5f, {})).y, 45, 1e-3) << "slerp half-way";
    // The last rotation key is at 1 s, so its value holds for the rest of the two-second clip.
    EXPECT_NEAR(eulerFromQuat(c.sampleRotation(*j, 1.5f, {})).y, 90, 1e-3);

    c.interpolation = Interpolation::Smooth;
    // Smoothstep at a quarter: 3 * 0.0625 - 2 * 0.015625 = 0.15625. Half-way it gives 0.5, the
    // same as linear, hence 2 below.
    EXPECT_NEAR(c.samplePosition(*root, 0.5f, {}).x, 4 * 0.15625f, 1e-4) << "eased out of the first key";
    EXPECT_NEAR(c.samplePosition(*root, 1, {}).x, 2, 1e-4);

    c.move("", 3, {9, 9, 9});
    EXPECT_FLOAT_EQ(c.length, 3) << "a key past the end lengthens the clip";
    // With the length now 3, 4.5 s loops to 4.5 - 3 = 1.5, while PingPong runs back from the end:
    // 6 - 4.5 = 1.5 and 6 - 3.5 = 2.5.
    EXPECT_FLOAT_EQ(c.localTime(4.5f, WrapMode::Loop), 1.5f);
    EXPECT_FLOAT_EQ(c.localTime(4.5f, WrapMode::PingPong), 1.5f);
    EXPECT_FLOAT_EQ(c.localTime(3.5f, WrapMode::PingPong), 2.5f);
    EXPECT_FLOAT_EQ(c.localTime(4.5f, WrapMode::ClampForever), 3);
}

TEST(AnimationClipKeys, RotationTakesTheShortWayRound) {
    AnimationClip c("c", 1);
    c.rotate("J", 0, Vec3(0, 170, 0)).rotate("J", 1, Vec3(0, -170, 0));
    // The short arc is 20 degrees, with its middle at 180. Rounding may give that as 180 or -180,
    // so the absolute value is compared.
    float yaw = wrapAngle180(eulerFromQuat(c.sampleRotation(*c.track("J"), 0.5f, {})).y);
    EXPECT_NEAR(std::abs(yaw), 180, 1e-2) << "through 180, not through 0";
}

TEST_F(AnimationPlayer, ClipEventsFireOncePerPassAlsoOnTheLastFrame) {
    auto& receiver = fig->add<EventReceiver>();
    // The length is no multiple of the 0.1 s frame: the last step goes from 0.5 past 0.55, and the
    // end event must still fire although the clip stops in that step.
    AnimationClip once("once", 0.55f, WrapMode::Once);
    once.event(0.25f, "AnimComplete").event(0.55f, "AnimComplete2");
    AnimationClip loop("loop", 0.5f, WrapMode::Loop);
    loop.event(0.25f, "Say", "step");
    anim->addClip(once);
    anim->addClip(loop);

    anim->play("once");
    frames(10, 0.1f);
    EXPECT_EQ(receiver.count("AnimComplete"), 1);
    EXPECT_EQ(receiver.count("AnimComplete2"), 1) << "the event on the clip's very end";
    EXPECT_FALSE(anim->isPlaying());

    anim->play("loop");
    // One second of a half-second loop passes the event at 0.25 and at 0.75 s.
    frames(10, 0.1f);  // two cycles
    EXPECT_EQ(receiver.count("Say"), 2);
    Time::setTimeScale(0);
    frames(10, 0.1f);
    EXPECT_EQ(receiver.count("Say"), 2) << "scaled time: nothing moves, nothing fires";
}

TEST_F(AnimationPlayer, JointThatOnlyTheOldClipMovedGoesBackToRest) {
    Object& body = *fig->child("Body");
    // This height, set before anything plays, is the rest value the body must return to.
    body.transform().setLocalPosition({0, 1, 0});
    AnimationClip crouch("crouch", 1, WrapMode::Loop);
    crouch.move("Body", 0, {0, 0.5f, 0}).move("Body", 1, {0, 0.5f, 0});
    anim->addClip(crouch);
    anim->addClip(holdPitch("arm", 30));  // moves the arm only
    anim->play("crouch");
    frames(2, 0.1f);
    ASSERT_NEAR(body.transform().localPosition().y, 0.5f, 1e-5);
    // 0.5 s of frames outlasts the 0.4 s fade. The arm clip has no track for the body, so as
    // "crouch" fades out the body blends towards its rest height of 1.
    for (int i = 0; i < 5; ++i) {
        anim->crossFade("arm", 0.4f);
        frames(1, 0.1f);
    }
    EXPECT_NEAR(body.transform().localPosition().y, 1, 1e-5) << "not left half-way down by the fade";
    EXPECT_NEAR(arm(), 30, 0.01);
}
