// The light of each mission's time of day, as the level builder sets it.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/scene/Visuals.h"
#include "scenes/LevelBuilder.h"

namespace {

float luminance(engine::Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

engine::Environment lookOf(scenes::Weather w) {
    engine::Scene s("Weather", 0);
    scenes::applyWeather(s, w);
    return s.system<engine::Environment>();
}

// At dusk the low sun leaves most of the street in shade, where people are
// lit by the sky alone: that light is no dimmer than at a clear noon, so a
// guard stands out from the asphalt through the scope; the sky stays orange
// at the horizon under a darker, bluer zenith.
TEST(WeatherLight, DuskLightsTheShadeAsWellAsNoonUnderAnOrangeSky) {
    const engine::Environment dusk = lookOf(scenes::Weather::Dusk);
    const engine::Environment noon = lookOf(scenes::Weather::Noon);
    EXPECT_GE(luminance(dusk.ambient), luminance(noon.ambient));
    EXPECT_GT(dusk.skyHorizon.r, dusk.skyHorizon.b + 0.3f);
    EXPECT_GT(dusk.skyZenith.b, dusk.skyZenith.r);
    EXPECT_LT(luminance(dusk.skyZenith), luminance(dusk.skyHorizon));
}

}  // namespace
