// The synthesized sound set: every name the game uses is there, sounds like
// something (not silence, no clipping, no broken samples), has a length that
// fits its use, is made once and the same way every time; the music loops
// without a click at the seam.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/SoundBank.h"

using namespace engine;

namespace {

struct Expected {
    const char* name;
    float minSeconds, maxSeconds;
};

const Expected kSounds[] = {
    {"shot", 0.8f, 3},         {"boltReload", 0.4f, 1.5f}, {"zoomIn", 0.02f, 0.3f},
    {"zoomOut", 0.02f, 0.3f},  {"gunfire", 0.8f, 3},       {"hurt", 0.15f, 1},
    {"death", 0.6f, 3},        {"explosion", 1.5f, 5},     {"buttonClick", 0.01f, 0.2f},
    {"footstep", 0.05f, 0.5f}, {"bulletWhoosh", 0.5f, 3},  {"impact", 0.1f, 0.8f},
    {"ricochet", 0.2f, 1},     {"calmMusic", 8, 16},       {"alarmMusic", 8, 16},
    {"menuMusic", 8, 16},      {"ambienceStreet", 6, 12},  {"ambienceYard", 6, 12},
    {"ambienceSiege", 6, 12},  {"ambiencePark", 6, 12},
};

// Music and the sets' ambiences play on a loop; everything else once.
bool looped(const std::string& name) {
    return name.find("Music") != std::string::npos || name.rfind("ambience", 0) == 0;
}

float rms(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s) sum += double(x) * x;
    return s.empty() ? 0.f : static_cast<float>(std::sqrt(sum / s.size()));
}

}  // namespace

TEST(SoundBank, EveryNamedSoundIsThereAndSoundsRight) {
    EXPECT_EQ(SoundBank::names().size(), std::size(kSounds));
    for (const Expected& e : kSounds) {
        AudioClipPtr c = SoundBank::get(e.name);
        ASSERT_TRUE(c) << e.name;
        EXPECT_EQ(c->name, e.name);
        EXPECT_GE(c->length(), e.minSeconds) << e.name;
        EXPECT_LE(c->length(), e.maxSeconds) << e.name;
        float peak = 0;
        bool finite = true;
        for (float x : c->samples) {
            peak = std::max(peak, std::abs(x));
            finite = finite && std::isfinite(x);
        }
        EXPECT_TRUE(finite) << e.name;
        EXPECT_LT(peak, 1.0f) << e.name << " clips";
        EXPECT_GT(peak, 0.3f) << e.name << " is too quiet";
        EXPECT_GT(rms(c->samples), 0.01f) << e.name << " is nearly silent";
    }
}

TEST(SoundBank, MadeOnceAndAlikeEveryTime) {
    AudioClipPtr a = SoundBank::get("shot");
    EXPECT_EQ(a, SoundBank::get("shot")) << "cached";
    AudioClipPtr fresh = SoundBank::synthesize("shot");
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, a);
    EXPECT_EQ(fresh->samples, a->samples) << "deterministic";
    EXPECT_EQ(SoundBank::get("laser"), nullptr);
    EXPECT_EQ(SoundBank::synthesize(""), nullptr);
}

TEST(SoundBank, EffectsEndQuietlyAndMusicLoopsWithoutAClick) {
    for (const Expected& e : kSounds) {
        const auto& s = SoundBank::get(e.name)->samples;
        ASSERT_GT(s.size(), 2u);
        if (looped(e.name)) {
            // Across the seam the wave moves no more than it does inside the loop.
            float seam = std::abs(s.front() - s.back());
            float biggestStep = 0;
            for (size_t i = 1; i < s.size(); ++i)
                biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
            EXPECT_LE(seam, biggestStep) << e.name;
            EXPECT_GT(rms({s.begin(), s.begin() + s.size() / 8}), 0.02f) << e.name << " starts from silence";
        } else {
            EXPECT_LT(std::abs(s.back()), 0.01f) << e.name << " ends with a click";
        }
    }
}
