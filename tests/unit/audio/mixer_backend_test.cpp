// The SDL2_mixer backend on the dummy audio driver: it opens without a sound
// card, plays clips through sources, keeps one chunk per clip and pitch step,
// follows pitch changes (and holds deep slow motion silent), loops, pauses,
// and frees channels of voices that stop or run out.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "engine/audio/MixerBackend.h"
#include "engine/audio/SoundBank.h"
#include "tests/unit/audio/AudioScene.h"

using namespace engine;
using namespace audiotest;

namespace {

struct MixerBackendTest : AudioScene {
    MixerAudioBackend* mixer = nullptr;
    std::optional<std::string> driverBefore;
    void SetUp() override {
        AudioScene::SetUp();
        if (const char* d = std::getenv("SDL_AUDIODRIVER")) driverBefore = d;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        auto m = MixerAudioBackend::open(&error);
        ASSERT_TRUE(m) << error;
        mixer = m.get();
        Audio::useBackend(std::move(m));
    }
    void TearDown() override {
        AudioScene::TearDown();  // closes the device
        if (driverBefore)
            setenv("SDL_AUDIODRIVER", driverBefore->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    // Real time for the dummy device to play through its buffers.
    bool waitUntilSilent(double limitSeconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
        while (mixer->playingChannels() > 0 && std::chrono::steady_clock::now() < until) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return mixer->playingChannels() == 0;
    }
};

}  // namespace

TEST_F(MixerBackendTest, OpensOnTheDummyDriverAndPlaysAClip) {
    EXPECT_EQ(Audio::backend().name(), "mixer");
    EXPECT_EQ(Audio::recording(), nullptr);
    auto& gun = source("gunSounds");
    gun.playOneShot(SoundBank::get("buttonClick"));
    EXPECT_EQ(mixer->playingChannels(), 1);
    EXPECT_EQ(mixer->cachedChunks(), 1);
    gun.playOneShot(SoundBank::get("buttonClick"));
    EXPECT_EQ(mixer->playingChannels(), 2);
    EXPECT_EQ(mixer->cachedChunks(), 1) << "one chunk per clip and pitch";
    EXPECT_TRUE(waitUntilSilent(3)) << "a 50 ms click plays out on the dummy device";
    // The device may finish before the game's own clock has passed the
    // clip's end: give the clock the clip's length too.
    frames(6);
    EXPECT_FALSE(gun.isPlaying());
}

TEST_F(MixerBackendTest, PitchStepsMakeNewChunksAndDeepSlowMotionIsHeldSilent) {
    auto& travel = source("travelingSound", clipOf("whoosh", 2));
    travel.play();
    frames(2);
    travel.pitch = 0.5f;  // the kill view's half speed
    frames(1);
    EXPECT_EQ(mixer->cachedChunks(), 2);
    EXPECT_EQ(mixer->playingChannels(), 1);
    travel.pitch = 0.001f;  // the bullet camera's crawl
    frames(1);
    EXPECT_EQ(mixer->playingChannels(), 0) << "too slow to hear";
    EXPECT_TRUE(travel.isPlaying()) << "but still playing on the game's clock";
    travel.pitch = 1;
    frames(1);
    EXPECT_EQ(mixer->playingChannels(), 1) << "picks up where it was";
    EXPECT_EQ(mixer->cachedChunks(), 2);
    travel.stop();
    EXPECT_EQ(mixer->playingChannels(), 0);
}

TEST_F(MixerBackendTest, LoopsPausesAndStops) {
    auto& music = source("bgSoundChaos", clipOf("alarm", 0.1f));
    music.loop = true;
    music.play();
    AudioListener::pause = true;
    frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    frames(1);
    EXPECT_EQ(mixer->playingChannels(), 1) << "a paused channel is held, not freed";
    auto& ui = source("menu");
    ui.playOneShot(clipOf("click", 0.5f));
    frames(1);
    EXPECT_EQ(mixer->playingChannels(), 1) << "a sound begun while paused waits without a channel";
    AudioListener::pause = false;
    frames(1);
    EXPECT_EQ(mixer->playingChannels(), 2) << "and starts when the pause ends";
    ui.stop();
    for (int i = 0; i < 20; ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(mixer->playingChannels(), 1) << "a 0.1 s loop still sounds after 0.2 s";
    // A new pitch step restarts the loop mid-clip; once that tail is out it loops whole.
    music.pitch = 1.5f;
    for (int i = 0; i < 20; ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(mixer->playingChannels(), 1);
    EXPECT_EQ(mixer->cachedChunks(), 3) << "the loop at two pitch steps, the click at one";
    music.stop();
    EXPECT_EQ(mixer->playingChannels(), 0);
}

TEST_F(MixerBackendTest, ManyVoicesAtOnceGrowTheChannels) {
    auto& crowd = source("crowd");
    auto step = SoundBank::get("footstep");
    for (int i = 0; i < 40; ++i) crowd.playOneShot(step);
    EXPECT_EQ(mixer->playingChannels(), 40);
    crowd.stop();
    EXPECT_EQ(mixer->playingChannels(), 0);
}
