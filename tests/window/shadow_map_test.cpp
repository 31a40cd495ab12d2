// The renderer's shortcuts against the plain way of drawing, in a real
// window: the kept shadow map (patched round the casters that moved) must
// show what a map drawn whole shows, and meshes a few pixels across drawn
// coarse or left out must depend on their size on the screen, zoom included.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/WindowDriver.h"
#include "engine/scene/Visuals.h"

#include "tests/window/Pictures.h"

namespace {

using namespace engine;

constexpr int kW = 320, kH = 240;

class KeptShadows : public windowtest::SuiteWindow {
protected:
    void SetUp() override {
        SuiteWindow::SetUp();
        if (HasFatalFailure()) return;
        std::string error;
        ASSERT_TRUE(renderer_.init(&error)) << error;
        runtime_.scenes().addScene(0, "Yard", [this](Scene& s) { build(s); });
        runtime_.scenes().loadScene(0);
        scene_ = runtime_.scenes().active();
    }

    // A yard seen from above at a slant: the ground, a crate that stands
    // still (so it is merged into a batch), a ball that walks, a low sun.
    void build(Scene& s) {
        Object& ground = s.create("Ground");
        ground.transform().setLocalScale(Vec3(12, 1, 12));  // 120 m: drawn as ground, after the rest
        ground.add<MeshRenderer>().shape = MeshRenderer::Shape::Plane;
        crate_ = &s.create("Crate");
        crate_->transform().setPosition(Vec3(-3, 1, 0));
        crate_->transform().setLocalScale(Vec3(2));
        crate_->add<MeshRenderer>().color = Color{0.8f, 0.6f, 0.4f, 1};
        ball_ = &s.create("Ball");
        ball_->transform().setPosition(Vec3(4, 1, 2));
        ball_->transform().setLocalScale(Vec3(1.5f));
        ball_->add<MeshRenderer>().shape = MeshRenderer::Shape::Sphere;
        sun_ = &s.create("Sun");
        sun_->transform().setLocalEulerAngles(Vec3(35, 60, 0));
        sun_->add<Light>();
        Object& cam = s.create("Camera");
        cam.transform().setPosition(Vec3(0, 14, -16));
        cam.transform().lookAt(Vec3(0, 0, 1));
        camera_ = &cam.add<Camera>();
        camera_->farClipPlane = 300;
    }

    std::vector<unsigned char> draw(const render::RenderQuality& q, Vec4 shown = Vec4(0),
                                    Vec3 glass = Vec3(0)) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        renderer_.draw(runtime_.scenes().liveScenes(), Vec2(kW, kH), q, shown, glass);
        std::vector<unsigned char> px(static_cast<size_t>(kW) * kH * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    static int differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        int n = 0;
        for (size_t i = 0; i + 3 < a.size(); i += 4)
            if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++n;
        return n;
    }

    render::SceneRenderer renderer_;
    Runtime runtime_;
    Scene* scene_ = nullptr;
    Object *crate_ = nullptr, *ball_ = nullptr, *sun_ = nullptr;
    std::vector<Object*> crowd_;
    Camera* camera_ = nullptr;
};

TEST_F(KeptShadows, PatchedMapShowsWhatAWholeMapShows) {
    const render::RenderQuality high = render::renderQuality(2);
    render::RenderQuality whole = high;
    whole.redrawShadowsEveryFrame = true;
    struct Case {
        const char* what;
        std::function<void(int frame)> change;  // each frame before the last
        bool patched;                           // drawn in patches, not whole
    } cases[] = {
        {"the ball walks", [this](int f) { ball_->transform().setPosition(Vec3(4 - 0.2f * f, 1, 2)); }, true},
        {"the merged crate moves once",
         [this](int f) {
             if (f == 3) crate_->transform().setPosition(Vec3(-1, 1, 3));
         },
         true},
        {"the crate is taken away",
         [this](int f) {
             if (f == 3) crate_->setActive(false);
         },
         true},
        {"the sun turns",
         [this](int f) { sun_->transform().setLocalEulerAngles(Vec3(35 + f, 60 + 2 * f, 0)); }, false},
        // Spread out, each in a patch of its own: past patching, the whole
        // map every frame, never a frame behind.
        {"a crowd walks all over the map",
         [this](int f) {
             for (int i = 0; i < 20; ++i) {
                 if (f == 0) {
                     crowd_.push_back(&scene_->create("Walker"));
                     crowd_.back()->add<MeshRenderer>().shape = MeshRenderer::Shape::Capsule;
                 }
                 crowd_[static_cast<size_t>(i)]->transform().setPosition(
                     Vec3(-57 + 6.f * static_cast<float>(i), 1,
                          -30 + 15.f * static_cast<float>(i % 5) + 0.3f * f));
             }
         },
         false},
    };
    // Long enough for the crate to settle into a batch first.
    for (int i = 0; i < 40; ++i) draw(high);
    std::vector<unsigned char> before = draw(high);
    EXPECT_TRUE(renderer_.stats().shadowReused) << "a still yard keeps its map";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> kept;
        bool sawPatches = false, sawWhole = false;
        for (int f = 0; f < 7; ++f) {
            c.change(f);
            kept = draw(high);
            sawPatches |= renderer_.stats().shadowPatches > 0;
            sawWhole |= renderer_.stats().shadowRedrawn;
        }
        EXPECT_GT(differing(before, kept), 100) << "the change shows";
        EXPECT_EQ(sawPatches, c.patched);
        EXPECT_EQ(sawWhole, !c.patched);
        std::vector<unsigned char> reference = draw(whole);
        EXPECT_TRUE(renderer_.stats().shadowRedrawn);
        EXPECT_EQ(differing(kept, reference), 0) << "the kept map is stale somewhere";
        before = reference;
    }
}

// Through a scope only the glass's circle is shaded: inside it every pixel
// is what the whole view shows there, outside it (past the polygon round it)
// what is left outside the part shown. Off centre in a part that is not
// square, so that the ring's quads reach out to unequal edges.
TEST_F(KeptShadows, AScopesGlassShowsTheViewAndNothingIsShadedOutsideIt) {
    const render::RenderQuality high = render::renderQuality(2);
    for (int i = 0; i < 3; ++i) draw(high);
    const std::vector<unsigned char> whole = draw(high);
    const Vec4 shown(60, 30, 200, 180);  // x, y from the bottom left, w, h
    const Vec3 glass(150, 125, 80);      // centre, radius
    const std::vector<unsigned char> scoped = draw(high, shown, glass);
    auto at = [&](const std::vector<unsigned char>& px, int x, int y) {
        const unsigned char* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
        return Vec3(p[0], p[1], p[2]);
    };
    const Vec3 untouched = at(scoped, 0, 0);  // outside the part shown
    int inside = 0, seen = 0, outside = 0, wrongIn = 0, wrongOut = 0;
    const float polygon = glass.z / std::cos(3.14159265f / 32);
    for (int y = static_cast<int>(shown.y); y < static_cast<int>(shown.y + shown.w); ++y)
        for (int x = static_cast<int>(shown.x); x < static_cast<int>(shown.x + shown.z); ++x) {
            float r = glm::length(Vec2(x + 0.5f, y + 0.5f) - Vec2(glass));
            if (r < glass.z) {
                ++inside;
                wrongIn += at(scoped, x, y) != at(whole, x, y);
                seen += at(whole, x, y) != untouched;
            } else if (r > polygon + 0.5f) {
                ++outside;
                wrongOut += at(scoped, x, y) != untouched;
            }
        }
    EXPECT_GT(seen, inside / 2) << "the yard fills the glass";
    EXPECT_GT(outside, 2000);
    EXPECT_EQ(wrongIn, 0) << "of " << inside << " pixels under the glass";
    EXPECT_EQ(wrongOut, 0) << "of " << outside << " pixels under the tube";
}

TEST_F(KeptShadows, SmallRoundMeshesAreDrawnCoarseOrLeftOutBySizeOnTheScreen) {
    render::RenderQuality flat = render::renderQuality(2);
    flat.shadowMapSize = 0;                        // only the camera's pass counts
    ball_->transform().setLocalScale(Vec3(0.1f));  // 5 cm across
    enum Detail { Full, Medium, Coarse, LeftOut };
    struct Case {
        float distance, fov;
        Detail detail;
    } cases[] = {
        {0.5f, 60, Full},     // close: every slice
        {1.5f, 60, Medium},   // a dozen pixels: fewer slices
        {20, 60, Coarse},     // a few pixels: fewest
        {150, 60, LeftOut},   // under a pixel: left out
        {150, 2, Coarse},     // the same through a strong zoom: back
        {150, 0.5f, Medium},  // zoomed further
        {150, 0.2f, Full},    // and further still: every slice
    };
    // The ball's own triangles: the frame's, less those of the frame without it.
    auto ballTriangles = [&] {
        int with = renderer_.stats().triangles;
        ball_->setActive(false);
        draw(flat);
        ball_->setActive(true);
        return with - renderer_.stats().triangles;
    };
    std::map<Detail, int> triangles;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " m at " << c.fov << " degrees");
        camera_->fieldOfView = c.fov;
        Transform& cam = camera_->transform();
        ball_->transform().setPosition(cam.position() + cam.forward() * c.distance);
        draw(flat);
        EXPECT_EQ(renderer_.stats().tiny, c.detail == LeftOut ? 1 : 0);
        EXPECT_EQ(renderer_.stats().coarse, c.detail == Medium || c.detail == Coarse ? 1 : 0);
        int n = ballTriangles();
        if (triangles.count(c.detail)) {
            EXPECT_EQ(n, triangles[c.detail]) << "one mesh a level";
        }
        triangles[c.detail] = n;
    }
    EXPECT_GT(triangles[Full], triangles[Medium]);
    EXPECT_GT(triangles[Medium], triangles[Coarse]);
    EXPECT_GT(triangles[Coarse], 0);
    EXPECT_EQ(triangles[LeftOut], 0);
}

// A batch is a square of the town, and a view (a scope's above all) takes in
// part of it: the members in view are drawn, as they were one by one before
// they settled, and the part of the view a scope shows culls the rest.
TEST_F(KeptShadows, ABatchSeenInPartDrawsTheMembersInViewOnly) {
    render::RenderQuality flat = render::renderQuality(2);
    flat.shadowMapSize = 0;  // only the camera's pass counts
    crate_->setActive(false);
    ball_->setActive(false);
    for (int i = 0; i < 10; ++i) {
        Object& c = scene_->create("Crate");
        c.transform().setPosition(Vec3(2 + 4.f * static_cast<float>(i), 1, 30));
        c.add<MeshRenderer>();
    }
    camera_->transform().setPosition(Vec3(20, 3, 16));
    camera_->transform().lookAt(Vec3(20, 1, 30));
    camera_->fieldOfView = 40;
    draw(flat);
    const render::DrawStats single = renderer_.stats();
    for (int i = 0; i < 40; ++i) draw(flat);  // settled and merged
    const std::vector<unsigned char> whole = draw(flat);
    const render::DrawStats merged = renderer_.stats();
    EXPECT_EQ(single.batches, 0);
    EXPECT_EQ(merged.batches, 2) << "the ground's, and the crates' square";
    EXPECT_EQ(merged.meshes, single.meshes);
    EXPECT_EQ(merged.triangles, single.triangles);
    EXPECT_GE(merged.culled, 6) << "most of the row is out of the view";

    const Vec4 shown(0, 0, kW / 4, kH);  // the left quarter, x, y from the bottom left, w, h
    const std::vector<unsigned char> part = draw(flat, shown);
    EXPECT_LT(renderer_.stats().triangles, merged.triangles);
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW / 4; ++x) {
            size_t at = (static_cast<size_t>(y) * kW + x) * 4;
            for (int k = 0; k < 3; ++k) wrong += part[at + k] != whole[at + k];
        }
    EXPECT_EQ(wrong, 0) << "the part shown is as the whole view shows it";
}

// Street clutter is marked as detail: the lowest quality leaves it out,
// merged into the ground's squares or drawn on its own, and the rest of the
// set is drawn the same; every other level draws it.
TEST_F(KeptShadows, DetailMeshesAreLeftOutAtLowOnly) {
    crate_->get<MeshRenderer>()->detail = true;  // settles into a batch of its own kind
    ball_->get<MeshRenderer>()->detail = true;   // moved every frame: drawn on its own
    auto meshesAt = [&](int level) {
        render::RenderQuality q = render::renderQuality(level);
        q.shadowMapSize = 0;  // only the camera's pass counts
        for (int frame = 0; frame < 12; ++frame) {
            ball_->transform().setPosition(Vec3(4, 1, 2 + 0.1f * frame));
            draw(q);
        }
        return renderer_.stats().meshes;
    };
    int high = meshesAt(2), medium = meshesAt(1), low = meshesAt(0);
    EXPECT_EQ(medium, high);
    EXPECT_EQ(low, high - 2) << "the crate and the ball, and nothing else, left out";
    crate_->get<MeshRenderer>()->detail = false;
    ball_->get<MeshRenderer>()->detail = false;
    EXPECT_EQ(meshesAt(0), high);
}

}  // namespace
