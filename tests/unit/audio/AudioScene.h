#pragma once
// A small scene for audio tests: a runtime, a listener at the origin facing
// +Z, the recording backend, and frames of 1/64 s (exact in binary, so that
// audio times compare without rounding).
#include <gtest/gtest.h>

#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace audiotest {

inline constexpr float kFrame = 1.f / 64;

// A clip of `seconds` of a quiet square wave (content does not matter here).
inline engine::AudioClipPtr clipOf(const char* name, float seconds) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = name;
    c->samples.resize(static_cast<size_t>(seconds * engine::kAudioSampleRate));
    for (size_t i = 0; i < c->samples.size(); ++i) c->samples[i] = (i / 50) % 2 ? 0.25f : -0.25f;
    return c;
}

struct AudioScene : ::testing::Test {
    engine::Runtime rt;
    engine::Scene* scene = nullptr;
    engine::AudioListener* listener = nullptr;

    void SetUp() override {
        engine::Time::reset();
        engine::Input::reset();
        engine::Audio::useBackend(nullptr);
        engine::Audio::reset();
        rt.scenes().addScene(0, "Audio", [this](engine::Scene& s) {
            listener = &s.create("ears").add<engine::AudioListener>();
        });
        rt.scenes().loadScene(0);
        scene = rt.scenes().active();
    }
    void TearDown() override {
        engine::Time::setTimeScale(1);
        engine::Audio::useBackend(nullptr);
        engine::Audio::reset();
    }

    engine::AudioSource& source(const char* name, engine::AudioClipPtr clip = nullptr,
                                engine::Vec3 at = engine::Vec3(0)) {
        auto& o = scene->create(name);
        o.transform().setPosition(at);
        auto& s = o.add<engine::AudioSource>();
        s.clip = std::move(clip);
        return s;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
    const std::vector<engine::AudioEvent>& events() { return engine::Audio::recording()->events(); }
};

}  // namespace audiotest
