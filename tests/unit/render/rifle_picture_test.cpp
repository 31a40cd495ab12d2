// The rifle pictures without OpenGL: the portrait camera stands where the
// model fills its view, and the renders against black, against white and
// under further lights make one clean, see-through, premultiplied picture.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/RiflePicture.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Visuals.h"

namespace {

using namespace engine;
using namespace engine::render;

// The corners of a box of `size` round `centre`.
std::vector<Vec3> boxCorners(Vec3 centre, Vec3 size) {
    std::vector<Vec3> out;
    for (int i = 0; i < 8; ++i)
        out.push_back(centre + Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f) * size);
    return out;
}

TEST(RiflePicture, TheFramedModelFillsTheViewAndStaysInIt) {
    // A rifle's proportions (long along z), away from the origin.
    const std::vector<Vec3> rifle = boxCorners(Vec3(3, 1, -2), Vec3(0.06f, 0.22f, 1.5f));
    struct Case {
        const char* what;
        Vec3 euler;
        float fovY, aspect, margin;
    } cases[] = {
        {"side on", Vec3(0, -90, 0), 15, 1024.f / 384, 0.04f},
        {"three-quarter, from above", Vec3(10, -110, 0), 15, 1024.f / 384, 0.04f},
        {"from the muzzle end, steep", Vec3(45, 180, 0), 30, 1, 0.1f},
        {"a tall picture", Vec3(5, -80, 0), 40, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Quat rot = quatFromEuler(c.euler);
        Vec3 at = framedCameraPosition(rifle, rot, c.fovY, c.aspect, c.margin);
        // Seen as the renderer sees it.
        Mat4 view = glm::mat4_cast(glm::conjugate(rot)) * glm::translate(Mat4(1), -at);
        Mat4 proj = glm::perspectiveLH_NO(glm::radians(c.fovY), c.aspect, 0.01f, 100.f);
        float reach = 0;
        for (const Vec3& p : rifle) {
            Vec4 clip = proj * view * Vec4(p, 1);
            ASSERT_GT(clip.w, 0) << "a corner behind the camera";
            Vec2 ndc = Vec2(clip) / clip.w;
            EXPECT_LE(std::abs(ndc.x), 1 - c.margin + 1e-4f);
            EXPECT_LE(std::abs(ndc.y), 1 - c.margin + 1e-4f);
            reach = std::max({reach, std::abs(ndc.x), std::abs(ndc.y)});
        }
        EXPECT_NEAR(reach, 1 - c.margin, 1e-3f) << "the model does not fill the picture";
    }
}

TEST(RiflePicture, CornersAreTheEnabledMeshesWorldBounds) {
    Scene s("Portrait", -1);
    Object& a = s.create("Barrel");
    a.transform().setPosition(Vec3(1, 0, 0));
    a.transform().setLocalScale(Vec3(2, 1, 1));
    a.add<MeshRenderer>().shape = MeshRenderer::Shape::Box;
    Object& off = s.create("Hidden");
    off.transform().setPosition(Vec3(50, 0, 0));
    off.add<MeshRenderer>().setEnabled(false);
    std::vector<Vec3> corners = meshCorners(s);
    ASSERT_EQ(corners.size(), 8u);
    auto [lo, hi] = std::minmax_element(corners.begin(), corners.end(),
                                        [](const Vec3& p, const Vec3& q) { return p.x < q.x; });
    EXPECT_NEAR(lo->x, 0, 1e-5f);
    EXPECT_NEAR(hi->x, 2, 1e-5f);
}

TEST(RiflePicture, RendersMakeOnePremultipliedSeeThroughPicture) {
    using Px = std::array<int, 4>;
    struct Case {
        const char* what;
        Px black, white, rim;  // one render pixel each (alpha ignored)
        Px want;               // the picture's pixel
    } cases[] = {
        {"the model covers it", {100, 50, 20, 255}, {100, 50, 20, 255}, {0, 0, 0, 255}, {100, 50, 20, 255}},
        {"the background", {0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}, {0, 0, 0, 0}},
        {"an edge half covered", {60, 30, 10, 255}, {188, 158, 138, 255}, {0, 0, 0, 255}, {60, 30, 10, 127}},
        {"the rim light adds on",
         {100, 50, 20, 255},
         {100, 50, 20, 255},
         {40, 40, 60, 255},
         {140, 90, 80, 255}},
        {"no brighter than its coverage",
         {120, 30, 10, 255},
         {248, 158, 138, 255},
         {90, 0, 0, 255},
         {127, 30, 10, 127}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto px = [](const Px& p) { return std::vector<uint8_t>(p.begin(), p.end()); };
        std::vector<uint8_t> out = composeRiflePicture(px(c.black), px(c.white), {px(c.rim)}, 1, 1, 1);
        ASSERT_EQ(out.size(), 4u);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(out[k], c.want[k], 1) << "channel " << k;
    }
}

TEST(RiflePicture, RendersAreAveragedDownAndTurnedTopRowFirst) {
    // Renders of 2 x 4 pixels for a 1 x 2 picture. The bottom render rows (read
    // first) are half covered in red; the top ones are background.
    std::vector<uint8_t> black(2 * 4 * 4, 0), white(2 * 4 * 4, 255);
    for (int i = 0; i < 4; ++i) {  // the two bottom rows: one covered pixel of two
        if (i % 2) continue;
        uint8_t* b = &black[i * 4];
        uint8_t* w = &white[i * 4];
        b[0] = w[0] = 200;
        b[1] = b[2] = w[1] = w[2] = 0;
    }
    std::vector<uint8_t> out = composeRiflePicture(black, white, {}, 1, 2, 2);
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out[3], 0) << "the top row of the picture is the top of the render";
    EXPECT_NEAR(out[4 + 3], 128, 1) << "half the samples covered";
    EXPECT_NEAR(out[4 + 0], 100, 1) << "premultiplied by that coverage";
    // Renders of the wrong size make an empty picture, not a read past their end.
    EXPECT_EQ(composeRiflePicture({1, 2, 3}, white, {}, 1, 2, 2), std::vector<uint8_t>(8, 0));
}

}  // namespace
