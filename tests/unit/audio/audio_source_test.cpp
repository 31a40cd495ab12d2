// Audio sources against the audio clock: when plays, one-shots and scheduled
// plays start (as the recording backend sees them), how volume is made up,
// pause holding every clock, loops, pitch, and what cuts what off.
#include <cmath>

#include "engine/scene/StaticFields.h"
#include "tests/unit/audio/AudioScene.h"

using namespace engine;
using namespace audiotest;

namespace {

using Kind = AudioEvent::Kind;

// Counts what reaches a backend, for the changes the recording does not keep.
struct SpyBackend : AudioBackend {
    // Points at a vector owned by the test: the backend itself is moved into Audio, so the test
    // reads the results through its own locals.
    std::vector<VoiceParams>* changes;
    int* starts;
    explicit SpyBackend(std::vector<VoiceParams>* c, int* s) : changes(c), starts(s) {}
    std::string_view name() const override { return "spy"; }
    void start(VoiceId, const AudioClipPtr&, const AudioEvent&, const VoiceParams&) override { ++*starts; }
    // Stores a copy per call, so the vector's size is the number of updates sent and back() is the
    // latest one.
    void change(VoiceId, const VoiceParams& p) override { changes->push_back(p); }
    void stop(VoiceId, const AudioEvent&) override {}
    void finished(VoiceId) override {}
};

}  // namespace

using AudioSourceTest = AudioScene;

TEST_F(AudioSourceTest, OneShotIsRecordedAtTheAudioTimeOfItsFrame) {
    auto& gun = source("gunSounds");
    auto shot = clipOf("shot", 1.5f);
    // The clock has to be off zero before the shot, or an event stamped with 0 would pass the time
    // checks below.
    frames(10);
    gun.playOneShot(shot, 0.9f);
    ASSERT_EQ(events().size(), 1u);
    const AudioEvent& e = events()[0];
    EXPECT_EQ(e.kind, Kind::OneShot);
    EXPECT_EQ(e.clip, "shot");
    EXPECT_EQ(e.source, "gunSounds");
    EXPECT_DOUBLE_EQ(e.time, 10 * kFrame);
    EXPECT_DOUBLE_EQ(e.time, Audio::dspTime());
    EXPECT_FLOAT_EQ(e.volume, 0.9f);
    EXPECT_FALSE(e.loop);
    EXPECT_TRUE(gun.isPlaying());
}

// Follows one scheduled play across its due time: waiting, silent up to the last frame before it,
// then started by the next frame.
TEST_F(AudioSourceTest, ScheduledPlayStartsAtItsTimeAndNotBefore) {
    auto& src = source("autoFire", clipOf("shot", 1));
    frames(3);
    const double due = Audio::dspTime() + 0.5;
    src.playScheduled(due);
    EXPECT_TRUE(src.isPlaying()) << "a scheduled source counts as playing";
    EXPECT_FLOAT_EQ(src.time(), 0);
    int framesBefore = 0;
    // Stops one frame short of the due time. The condition looks a frame ahead, so each frame run
    // in the body ends before `due` and must leave the recording without a start.
    while (Audio::dspTime() + kFrame < due) {
        frames(1);
        ++framesBefore;
        ASSERT_EQ(Audio::recording()->countStarts("shot"), 0) << "started early at " << Audio::dspTime();
    }
    // 31 frames stay silent and the 32nd is the first to reach 0.5 s, so this count depends on
    // kFrame and changes with it.
    EXPECT_EQ(framesBefore, 31);
    frames(1);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].kind, Kind::Scheduled);
    // The event keeps two times: the one asked for, exactly as passed in, and the one of the frame
    // that started it, up to a frame later.
    EXPECT_DOUBLE_EQ(events()[0].scheduledTime, due);
    EXPECT_GE(events()[0].time, due);
    EXPECT_LT(events()[0].time, due + kFrame) << "it starts in the first frame at or after its time";
}

TEST_F(AudioSourceTest, ScheduledPlayRunsOnRealTimeWhileTheTimeScaleIsZero) {
    auto& src = source("autoFire", clipOf("shot", 1));
    // A clock on scaled time would stand still here and the shot would never come due.
    Time::setTimeScale(0);
    src.playScheduled(Audio::dspTime() + 0.25);
    seconds(0.25f);
    EXPECT_EQ(Audio::recording()->countStarts("shot"), 1);
    EXPECT_GT(Audio::dspTime(), 0.2) << "the audio clock moves on real time";
}

TEST_F(AudioSourceTest, ScheduledTimeAlreadyPassedStartsAtOnce) {
    auto& src = source("autoFire", clipOf("shot", 1));
    // Moves the clock on far enough that 0.05 s ago is still a time after zero.
    frames(8);
    src.playScheduled(Audio::dspTime() - 0.05);
    // No frame runs between the call and this check, so the start has to happen inside
    // playScheduled itself.
    ASSERT_EQ(events().size(), 1u);
    EXPECT_DOUBLE_EQ(events()[0].time, Audio::dspTime());
}

TEST_F(AudioSourceTest, AlternatingTwoSourcesKeepsEveryShotWhileOneSourceCutsItsLast) {
    auto shot = clipOf("shot", 1);
    auto& a = source("autoFireAsource1", shot);
    auto& b = source("autoFireAsource2", shot);
    // The shots fall due at 0.1 s and 0.2 s. After 0.25 s the 1 s clips are 0.15 s and 0.05 s in,
    // so both sources are still sounding.
    double t = Audio::dspTime() + 0.1;
    a.playScheduled(t);
    b.playScheduled(t + 0.1);
    seconds(0.25f);
    EXPECT_EQ(Audio::recording()->countStarts("shot"), 2);
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    // Empties the recording but leaves the voices playing, so the indexes below count from the
    // third shot.
    Audio::recording()->clear();
    a.playScheduled(Audio::dspTime());  // a third shot on the first source
    // Exactly two events, the cut and the new start, in that order. A third would mean that the
    // second source had been disturbed too.
    ASSERT_EQ(events().size(), 2u);
    EXPECT_EQ(events()[0].kind, Kind::Stop) << "the same source cuts its previous shot";
    EXPECT_EQ(events()[0].source, "autoFireAsource1");
    EXPECT_EQ(events()[1].kind, Kind::Scheduled);
}

TEST_F(AudioSourceTest, VolumeIsMasterTimesSourceTimesScaleTimesDistance) {
    struct Case {
        const char* what;
        float master, volume, scale, blend;
        AudioSource::Rolloff rolloff;
        float minD, maxD, distance;
        bool mute;
        float expected;
    };
    using R = AudioSource::Rolloff;
    // Worked rows: linear half way is (11 - 6) / (11 - 1) = 0.5; log past max stops at 1 / 50 =
    // 0.02 although the source is 100 away; half 3D mixes a silent 3D part with a full 2D part,
    // 0.5 * 0 + 0.5 * 1 = 0.5; all factors give 0.5 * 0.8 * 1 * (1 / 4) = 0.1.
    const Case cases[] = {
        {"2D ignores distance", 1, 1, 1, 0, R::Logarithmic, 1, 500, 100, false, 1},
        {"master x source", 0.5f, 0.8f, 1, 0, R::Logarithmic, 1, 500, 0, false, 0.4f},
        {"one-shot scale", 1, 0.5f, 0.5f, 0, R::Logarithmic, 1, 500, 0, false, 0.25f},
        {"master above 1 is taken as 1", 1.3f, 1, 1, 0, R::Logarithmic, 1, 500, 0, false, 1},
        {"master below 0 is silence", -0.1f, 1, 1, 0, R::Logarithmic, 1, 500, 0, false, 0},
        {"muted", 1, 1, 1, 0, R::Logarithmic, 1, 500, 0, true, 0},
        {"log: full inside min", 1, 1, 1, 1, R::Logarithmic, 2, 500, 1.5f, false, 1},
        {"log: min over distance", 1, 1, 1, 1, R::Logarithmic, 1, 500, 10, false, 0.1f},
        {"log: no fall past max", 1, 1, 1, 1, R::Logarithmic, 1, 50, 100, false, 0.02f},
        {"linear: half way", 1, 1, 1, 1, R::Linear, 1, 11, 6, false, 0.5f},
        {"linear: silent past max", 1, 1, 1, 1, R::Linear, 1, 11, 20, false, 0},
        {"half 3D blends with 2D", 1, 1, 1, 0.5f, R::Linear, 1, 11, 20, false, 0.5f},
        {"all factors at once", 0.5f, 0.8f, 1, 1, R::Logarithmic, 1, 500, 4, false, 0.1f},
    };
    auto clip = clipOf("c", 1);
    for (const Case& c : cases) {
        // Drops the previous row's start and the stop that ended it, so that each row sees just
        // its own one-shot.
        Audio::recording()->clear();
        AudioListener::volume = c.master;
        auto& s = source(c.what, clip, Vec3(0, 0, c.distance));
        s.volume = c.volume;
        s.spatialBlend = c.blend;
        s.rolloff = c.rolloff;
        s.minDistance = c.minD;
        s.maxDistance = c.maxD;
        s.mute = c.mute;
        // Checked twice per row: the volume the source computes, and below it the volume that goes
        // into the recorded event. The two must not drift apart.
        EXPECT_NEAR(s.effectiveVolume(c.scale), c.expected, 1e-5f) << c.what;
        s.playOneShot(clip, c.scale);
        ASSERT_EQ(events().size(), 1u) << c.what;
        EXPECT_NEAR(events()[0].volume, c.expected, 1e-5f) << c.what << " (as recorded)";
        s.stop();
    }
}

TEST_F(AudioSourceTest, MovingListenerAndMasterVolumeReachTheBackendDuringPlay) {
    std::vector<VoiceParams> changes;
    int starts = 0;
    Audio::useBackend(std::make_unique<SpyBackend>(&changes, &starts));
    auto& s = source("bgSoundCalm", clipOf("music", 10), Vec3(0, 0, 10));
    // With full 3D blend the volume depends on the listener's distance. At the default 2D setting,
    // moving the listener could not change it.
    s.spatialBlend = 1;
    s.play();
    frames(2);
    EXPECT_TRUE(changes.empty()) << "nothing changed, nothing sent";
    // Halves the distance from 10 to 5, so the volume goes from 1 / 10 to 1 / 5 = 0.2.
    listener->transform().setPosition(Vec3(0, 0, 5));
    frames(1);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes.back().volume, 0.2f, 1e-5f);
    AudioListener::volume = 0;  // the pause panel silences everything
    frames(1);
    // One frame adds one update for the voice, on top of the one for the move.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes.back().volume, 0);
    // Position and master volume both change before the next frame. The source at x = 0 is now 5
    // to the right of the listener at the same depth, so the pan goes almost fully right.
    listener->transform().setPosition(Vec3(-5, 0, 10));  // source now to the listener's right
    AudioListener::volume = 1;
    frames(1);
    EXPECT_GT(changes.back().pan, 0.9f);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEverySourceAndItsScheduledPlays) {
    auto& music = source("bgSoundCalm", clipOf("music", 1));
    auto& gun = source("autoFire", clipOf("shot", 1));
    auto& ui = source("uiClick", clipOf("click", 1));
    ui.ignoreListenerPause = true;
    music.play();
    ui.play();
    seconds(0.25f);
    AudioListener::pause = true;
    // Scheduled during the pause and due well within the 2 s that follow, so nothing but the pause
    // can hold it back.
    gun.playScheduled(Audio::dspTime() + 0.25);
    seconds(2);
    // A pause set in a frame takes effect from that frame's audio tick, which
    // still counts the frame: 0.25 s and one frame.
    EXPECT_NEAR(music.time(), 0.25f + kFrame, 1e-4f) << "time stands still while paused";
    // A listener pause leaves isPlaying true, whereas pausing the source itself makes it false.
    EXPECT_TRUE(music.isPlaying()) << "held, not stopped";
    EXPECT_EQ(Audio::recording()->countStarts("shot"), 0) << "a scheduled play waits for the pause to end";
    EXPECT_FALSE(ui.isPlaying()) << "a source that ignores the pause plays on and ends";
    AudioListener::pause = false;
    // One frame is enough for the held shot, though it was due 0.25 s after the pause began: the
    // audio clock ran on during the pause, and the due time is long past.
    frames(1);
    EXPECT_EQ(Audio::recording()->countStarts("shot"), 1);
    // The music resumes from about 0.27 s, so 0.7 s more brings it to about 0.97 s of its 1 s, and
    // the next 0.1 s takes it past the end.
    seconds(0.7f);
    EXPECT_TRUE(music.isPlaying());
    seconds(0.1f);
    EXPECT_FALSE(music.isPlaying()) << "ends after the rest of its length";
}

TEST_F(AudioSourceTest, SourcePauseHoldsItsVoicesUntilUnpaused) {
    auto& s = source("endAudio", clipOf("completed", 1));
    s.play();
    seconds(0.5f);
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    seconds(1);
    s.unPause();
    EXPECT_NEAR(s.time(), 0.5f + kFrame, 1e-4f) << "held after the frame in which it was paused";
    seconds(0.25f);
    // The first frame after unPause does not count yet, which evens out the extra frame counted at
    // the pause: 0.5 + kFrame + 0.25 - kFrame = 0.75.
    EXPECT_NEAR(s.time(), 0.75f, 1e-4f);
}

TEST_F(AudioSourceTest, LoopsWrapAndOthersEnd) {
    auto& loopSrc = source("bgSoundChaos", clipOf("alarm", 0.5f));
    loopSrc.loop = true;
    loopSrc.play();
    auto& once = source("endAudio", clipOf("failed", 0.5f));
    once.play();
    once.playOneShot(clipOf("extra", 0.25f));
    auto& oneShotOnLoop = source("loopingOneShot", clipOf("x", 0.5f));
    // The loop flag is on the source, yet the one-shot it plays has to end after its own 0.25 s.
    oneShotOnLoop.loop = true;
    oneShotOnLoop.playOneShot(clipOf("click", 0.25f));
    seconds(1.25f);
    EXPECT_TRUE(loopSrc.isPlaying());
    // 1.25 s is two whole passes of the 0.5 s clip and 0.25 s of a third.
    EXPECT_NEAR(loopSrc.time(), 0.25f, 1e-4f);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_FALSE(oneShotOnLoop.isPlaying()) << "one-shots never loop";
    EXPECT_TRUE(events().back().loop == false);
}

TEST_F(AudioSourceTest, PitchSetsThePaceAndZeroFreezes) {
    auto& fast = source("fast", clipOf("reload", 1));
    fast.pitch = 2;
    fast.play();
    auto& frozen = source("frozen", clipOf("travel", 1));
    frozen.pitch = 0;
    frozen.play();
    seconds(0.25f);
    EXPECT_NEAR(fast.time(), 0.5f, 1e-4f);
    // 0.55 s at double pace covers 1.1 s, more than the 1 s clip holds.
    seconds(0.3f);
    EXPECT_FALSE(fast.isPlaying());
    EXPECT_TRUE(frozen.isPlaying());
    EXPECT_FLOAT_EQ(frozen.time(), 0);
    frozen.pitch = 0.5f;  // slow motion
    // This frame is still counted at the old pitch of 0, so the 0.5 s after it at half pace give
    // exactly 0.25 s of clip.
    frames(1);            // the new pitch applies from here
    seconds(0.5f);
    EXPECT_NEAR(frozen.time(), 0.25f, 1e-4f);
    // The second event is the frozen source's start. It keeps the pitch of that moment and is not
    // altered by the later change to 0.5.
    EXPECT_FLOAT_EQ(events()[1].pitch, 0);
}

TEST_F(AudioSourceTest, PlayRestartsStopSilencesEverythingAndDisablingStops) {
    auto& s = source("gunSounds", clipOf("shot", 2));
    s.play();
    s.playOneShot(clipOf("reload", 2));
    seconds(0.5f);
    s.play();
    EXPECT_FLOAT_EQ(s.time(), 0) << "play starts over";
    // In order: the clip's start, the one-shot's start, the stop of the first play, and the
    // restart. Stopping the source then adds one Stop for each of its two voices, which makes six.
    ASSERT_EQ(events().size(), 4u);
    EXPECT_EQ(events()[2].kind, Kind::Stop);
    EXPECT_EQ(events()[2].clip, "shot") << "the one-shot goes on";
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(events().size(), 6u) << "both voices stopped";
    s.play();
    // Deactivating the object cuts the voice right away, with no frame in between.
    s.object().setActive(false);
    EXPECT_EQ(events().back().kind, Kind::Stop);
    s.play();
    EXPECT_EQ(events().back().kind, Kind::Stop) << "an inactive source does not play";
    s.object().setActive(true);
    // The object is active again, so the missing clip is the one thing left that can prevent the
    // play.
    s.clip = nullptr;
    s.play();
    EXPECT_FALSE(s.isPlaying()) << "no clip, nothing to play";
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndDestroyStops) {
    Object* o = nullptr;
    rt.scenes().addScene(1, "Next", [&](Scene& sc) {
        o = &sc.create("bgSoundCalm");
        auto& s = o->add<AudioSource>();
        s.clip = clipOf("calm", 5);
        // Looping keeps the clip from running out by itself, so the Stop at the end can come only
        // from the destroy.
        s.loop = true;
        // Clip and flags are set after the component is added, so the automatic play has to wait
        // until they are filled in. Starting inside add would find no clip.
        s.playOnAwake = true;
    });
    rt.scenes().loadScene(1);
    ASSERT_EQ(Audio::recording()->countStarts("calm"), 1);
    EXPECT_TRUE(events().back().loop);
    rt.scenes().active()->destroy(o);
    // The Stop is looked for after a full frame, not straight after the destroy call.
    frames(1);
    EXPECT_EQ(events().back().kind, Kind::Stop);
    EXPECT_EQ(events().back().clip, "calm");
}

TEST_F(AudioSourceTest, MasterVolumeAndPauseAreReachableByName) {
    const StaticField* vol = findStaticField("AudioListener.volume");
    const StaticField* pause = findStaticField("AudioListener.pause");
    ASSERT_TRUE(vol && pause);
    // set reports success through its result, so a value the field refuses would end the test
    // here.
    ASSERT_TRUE(vol->set(Value(0.3f)));
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.3f);
    ASSERT_TRUE(pause->set(Value(true)));
    EXPECT_TRUE(AudioListener::pause);
    // Both fields are static and outlive any one scene. Each was moved off its default above, so
    // the reset has to restore both, not just leave them alone.
    Audio::reset();
    EXPECT_FLOAT_EQ(AudioListener::volume, 1);
    EXPECT_FALSE(AudioListener::pause);
}
