// Settled meshes are merged into one vertex buffer with their placement and
// material colour baked in: the merged copy must stand where the original
// drew, face the same way, and show the same colours.
#include <gtest/gtest.h>

#include "engine/render/MeshBuilder.h"
#include "engine/render/Quality.h"
#include "tests/unit/render/MeshChecks.h"

namespace {

using namespace engine;
using namespace engine::render;
using meshtest::signedVolume;

TEST(MergedMesh, PlacementsKeepPositionSizeAndOutwardFaces) {
    const MeshData box = shapeMesh(MeshRenderer::Shape::Box);
    struct Case {
        const char* what;
        Vec3 position, scale, euler;
    } cases[] = {
        {"in place", Vec3(0), Vec3(1), Vec3(0)},
        {"moved, turned, stretched", Vec3(10, 2, -30), Vec3(2, 3, 4), Vec3(0, 35, 0)},
        {"mirrored on one axis", Vec3(-5, 0, 5), Vec3(-2, 1, 1), Vec3(0)},
        {"mirrored on all three", Vec3(1, 1, 1), Vec3(-1, -1, -1), Vec3(10, 20, 30)},
    };
    for (const Case& c : cases) {
        Mat4 m = MeshBuilder::at(c.position, c.scale, c.euler);
        MeshData merged;
        appendPlaced(merged, box, m, Vec3(1));
        ASSERT_EQ(merged.vertices.size(), box.vertices.size()) << c.what;
        float volume = std::abs(c.scale.x * c.scale.y * c.scale.z);
        EXPECT_NEAR(signedVolume(merged), volume, volume * 1e-3f) << c.what << ": faces turned inward";
        Vec3 centre = (merged.boundsMin + merged.boundsMax) * 0.5f;
        EXPECT_NEAR(glm::distance(centre, c.position), 0, 1e-3f) << c.what;
        for (size_t i = 0; i < box.vertices.size(); ++i) {
            const Vertex& v = merged.vertices[i];
            EXPECT_NEAR(glm::length(v.position - Vec3(m * Vec4(box.vertices[i].position, 1))), 0, 1e-4f);
            EXPECT_NEAR(glm::length(v.normal), 1, 1e-4f) << c.what;
        }
        // Normals point away from the middle, as the lighting expects.
        for (const Vertex& v : merged.vertices)
            EXPECT_GT(glm::dot(v.normal, v.position - centre), 0) << c.what;
    }
}

TEST(MergedMesh, MaterialColourIsBakedIntoTheTintedPartsOnly) {
    // A painted body that takes the material colour and a black tyre that does not.
    MeshBuilder b;
    b.tinted().box(MeshBuilder::at(Vec3(0, 1, 0)));
    b.color(Color{0.1f, 0.1f, 0.1f, 1}, 0).cylinder(MeshBuilder::at(Vec3(0, 0.3f, 0)));
    MeshData car = b.build();
    MeshData merged;
    const Vec3 red(0.9f, 0.1f, 0.1f);
    appendPlaced(merged, car, Mat4(1), red);
    ASSERT_EQ(merged.vertices.size(), car.vertices.size());
    for (size_t i = 0; i < car.vertices.size(); ++i) {
        const Vec4 in = car.vertices[i].color;
        const Vec4 out = merged.vertices[i].color;
        // What the lit shader shows: rgb * mix(1, material, a).
        Vec3 shown = Vec3(in) * glm::mix(Vec3(1), red, in.a);
        EXPECT_NEAR(glm::distance(Vec3(out), shown), 0, 1e-5f);
        EXPECT_EQ(out.a, 0) << "a merged vertex takes no material colour any more";
    }
}

TEST(MergedMesh, PartsAppendAfterEachOtherWithTheirOwnIndices) {
    const MeshData box = shapeMesh(MeshRenderer::Shape::Box);
    MeshData merged;
    appendPlaced(merged, box, MeshBuilder::at(Vec3(-10, 0, 0)), Vec3(1));
    appendPlaced(merged, box, MeshBuilder::at(Vec3(10, 0, 0)), Vec3(1));
    appendPlaced(merged, MeshData{}, Mat4(1), Vec3(1));  // an empty part adds nothing
    ASSERT_EQ(merged.vertices.size(), box.vertices.size() * 2);
    ASSERT_EQ(merged.indices.size(), box.indices.size() * 2);
    for (size_t i = box.indices.size(); i < merged.indices.size(); ++i)
        EXPECT_GE(merged.indices[i], box.vertices.size()) << "the second box points into the first one";
    EXPECT_NEAR(merged.boundsMin.x, -10.5f, 1e-4f);
    EXPECT_NEAR(merged.boundsMax.x, 10.5f, 1e-4f);
    EXPECT_NEAR(signedVolume(merged), 2, 1e-3f);
}

TEST(RenderQuality, EachLevelDrawsLessThanTheOneAbove) {
    RenderQuality low = renderQuality(0), medium = renderQuality(1), high = renderQuality(2);
    EXPECT_EQ(high.resolutionScale, 1);
    EXPECT_GT(high.shadowMapSize, 0);
    EXPECT_EQ(low.shadowMapSize, 0) << "low draws no sun shadows";
    EXPECT_LT(low.resolutionScale, medium.resolutionScale);
    EXPECT_LT(medium.resolutionScale, high.resolutionScale);
    EXPECT_LT(medium.shadowMapSize, high.shadowMapSize);
    EXPECT_LT(low.particleFraction, medium.particleFraction);
    EXPECT_LT(medium.particleFraction, high.particleFraction);
    // Out-of-range levels read as the nearest one the menus offer.
    EXPECT_EQ(renderQuality(7).shadowMapSize, high.shadowMapSize);
}

}  // namespace
