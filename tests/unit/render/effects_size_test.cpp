// Far effects keep a few pixels: a puff of dust or the shot's trace 300 m
// off would otherwise shrink below a pixel and vanish from the post's view.
#include <gtest/gtest.h>

#include "engine/render/EffectsDraw.h"

namespace {

using engine::render::atLeastPixels;

TEST(EffectSizes, GrowOnlyWhereTheyWouldCoverTooFewPixels) {
    // 1000 pixels a metre at 1 m: about a 57-degree view 1080 pixels high.
    const float ppm = 1000;
    struct Case {
        const char* what;
        float half, depth, minPixels, expected;
    };
    const Case cases[] = {
        {"near: as it is", 0.2f, 10, 3, 0.2f},
        {"far: grown to the floor", 0.2f, 300, 3, 0.5f * 3 * 300 / ppm},
        {"just at the floor", 0.0015f, 1, 3, 0.0015f},
        {"behind the eye: left alone", 0.2f, -5, 3, 0.2f},
        {"on the eye: left alone", 0.2f, 0, 3, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(atLeastPixels(c.half, c.depth, ppm, c.minPixels), c.expected);
    }
    EXPECT_FLOAT_EQ(atLeastPixels(0.2f, 300, 0, 3), 0.2f) << "no picture size known";
}

}  // namespace
