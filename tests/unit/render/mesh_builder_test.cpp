// Procedural meshes: every shape is closed where it should be, faces outward
// (the renderer culls back faces), and has the size the scenes expect.
#include <gtest/gtest.h>

#include "engine/render/MeshBuilder.h"
#include "tests/unit/render/MeshChecks.h"

namespace {

using namespace engine;
using namespace engine::render;
using meshtest::signedVolume;
using Shape = MeshRenderer::Shape;

// The expected volumes are positive, so a shape wound inward fails as surely as one of the wrong
// size, because signedVolume would come out negative.
TEST(MeshBuilder, ShapesFaceOutwardWithTheirExpectedSizeAndVolume) {
    constexpr float kPi = 3.14159265f;
    // The volumes come from solids of radius 0.5. The capsule, 2 high, is a cylinder of height 1
    // (pi / 4) plus two half spheres that make one whole sphere (pi / 6), about 1.309 together.
    struct Case {
        Shape shape;
        Vec3 size;
        float volume, tolerance;
    } cases[] = {
        {Shape::Box, Vec3(1), 1, 1e-4f},
        {Shape::Sphere, Vec3(1), kPi / 6, 0.03f},
        {Shape::Cylinder, Vec3(1, 2, 1), kPi * 0.25f * 2, 0.03f},
        {Shape::Capsule, Vec3(1, 2, 1), kPi * 0.25f * 1 + kPi / 6, 0.04f},
    };
    for (const Case& c : cases) {
        MeshData m = shapeMesh(c.shape);
        EXPECT_EQ(m.indices.size() % 3, 0u);
        Vec3 size = m.boundsMax - m.boundsMin;
        EXPECT_NEAR(size.x, c.size.x, 1e-3f) << int(c.shape);
        EXPECT_NEAR(size.y, c.size.y, 1e-3f) << int(c.shape);
        EXPECT_NEAR(size.z, c.size.z, 1e-3f) << int(c.shape);
        // The tolerance is a fraction of the volume. A sphere of flat facets holds a little less
        // than the true pi / 6, about 0.524, and 0.03 lets it differ by about 0.016.
        EXPECT_NEAR(signedVolume(m), c.volume, c.volume * c.tolerance) << int(c.shape);
        for (const Vertex& v : m.vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1, 1e-3f);
            EXPECT_EQ(v.color.a, 1) << "basic shapes take the material colour";
        }
    }
}

// A single sheet encloses nothing, so signedVolume cannot tell which way it faces. Each triangle's
// winding is compared with the expected normal instead.
TEST(MeshBuilder, FlatShapesFaceTheirDocumentedWay) {
    for (auto [shape, normal] :
         {std::pair{Shape::Plane, Vec3(0, 1, 0)}, std::pair{Shape::Quad, Vec3(0, 0, -1)}}) {
        MeshData m = shapeMesh(shape);
        ASSERT_EQ(m.indices.size(), 6u);
        for (size_t i = 0; i < 6; i += 3) {
            Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                 c = m.vertices[m.indices[i + 2]].position;
            // Only the sign matters here: the cross product's length is twice the triangle's area,
            // so its dot with the normal is positive for any size of triangle wound the right way.
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), normal), 0) << int(shape);
        }
    }
    Vec3 plane = shapeMesh(Shape::Plane).boundsMax - shapeMesh(Shape::Plane).boundsMin;
    EXPECT_NEAR(plane.x, 10, 1e-4f);
    EXPECT_NEAR(plane.z, 10, 1e-4f);
}

// A post's hidden ends are left out, and a dome is the sphere's upper half:
// the closed part keeps its place, size and facing.
TEST(MeshBuilder, OpenEndsAndDomesKeepTheVisibleSurface) {
    constexpr float kPi = 3.14159265f;
    constexpr int kSlices = 10;
    using Ends = MeshBuilder::Ends;
    struct Case {
        Ends ends;
        bool top, bottom;
    } cases[] = {{Ends::Both, true, true},
                 {Ends::Top, true, false},
                 {Ends::Bottom, false, true},
                 {Ends::None, false, false}};
    for (const Case& c : cases) {
        MeshData m = MeshBuilder().tinted().cylinder(Mat4(1), kSlices, c.ends).build();
        // Each slice of the wall takes two triangles and each closed end adds one more per slice,
        // so ten slices give 40 triangles with both ends, 30 with one and 20 with none.
        EXPECT_EQ(m.indices.size() / 3, size_t(kSlices * (2 + int(c.top) + int(c.bottom)))) << int(c.ends);
        bool up = false, down = false;
        for (const Vertex& v : m.vertices) {
            // Wall normals lie level, so only the vertices of an end cap can have a normal
            // pointing almost straight up or down.
            up |= v.normal.y > 0.99f;
            down |= v.normal.y < -0.99f;
        }
        EXPECT_EQ(up, c.top) << int(c.ends);
        EXPECT_EQ(down, c.bottom) << int(c.ends);
        // Leaving out an end must not shorten the post: the wall alone still spans the full height
        // of 1.
        EXPECT_NEAR(m.boundsMax.y - m.boundsMin.y, 1, 1e-4f);
    }
    MeshData dome = MeshBuilder().tinted().dome(Mat4(1), 16, 5).build();
    EXPECT_NEAR(dome.boundsMin.y, 0, 1e-5f);
    EXPECT_NEAR(dome.boundsMax.y, 0.5f, 1e-5f);
    EXPECT_NEAR(dome.boundsMax.x - dome.boundsMin.x, 1, 1e-3f) << "the rim is the equator";
    // The open base lies through the centre, so the volume seen from there is the half sphere's.
    EXPECT_NEAR(signedVolume(dome), kPi / 12, kPi / 12 * 0.05f);
    // Of the five rings, the one at the pole narrows to a point and needs one triangle per slice,
    // while the other four need two: 16 * 9 = 144. A base disc would add 16 more.
    EXPECT_EQ(dome.indices.size() / 3, size_t(16 * (2 * 5 - 1)));
}

// A negative scale on one axis reverses the winding of every triangle. Unless the builder turns
// them back, the volume here would be -2 instead of 2.
TEST(MeshBuilder, MirroredPartsStillFaceOutward) {
    MeshData m = MeshBuilder().tinted().box(MeshBuilder::at(Vec3(0), Vec3(-2, 1, 1))).build();
    EXPECT_NEAR(signedVolume(m), 2, 1e-4f);
}

TEST(MeshBuilder, NamedPropsAreRealWorldSizedAndStandOnTheOrigin) {
    struct Case {
        const char* name;
        float minHeight, maxHeight, minLength, maxLength;  // length: the longest horizontal side
    } cases[] = {
        {"boiler", 4, 5.5f, 2, 4.5f},
        {"container", 2.5f, 2.7f, 6, 6.2f},
        {"barricade", 0.6f, 1, 1.9f, 2.1f},
        {"car", 1.3f, 1.6f, 4.1f, 4.4f},
        {"house", 8, 9.5f, 8, 9},
        {"tree", 4, 6.5f, 2.5f, 4},
        {"lamp", 4.9f, 5.2f, 0.9f, 1.3f},
        {"crate", 1, 1.1f, 1, 1.4f},
        {"barrel", 0.85f, 1, 0.55f, 0.7f},
        {"rifle", 0.1f, 0.4f, 1.3f, 1.5f},
        {"bullet", 0.005f, 0.03f, 0.03f, 0.05f},
        {"water_tower", 9, 10.5f, 3.5f, 4.5f},
        {"gable", 0.99f, 1.01f, 0.99f, 1.01f},
        // the street furniture
        {"bollards", 0.9f, 1.0f, 2.5f, 2.7f},
        {"hydrant", 0.7f, 0.9f, 0.35f, 0.6f},
        {"signpost", 2.8f, 3.0f, 0.8f, 1.0f},
        {"road_sign", 2.55f, 2.7f, 0.6f, 0.7f},
        {"traffic_light", 3.4f, 3.7f, 0.3f, 0.4f},
        {"bus_shelter", 2.4f, 2.6f, 3.8f, 4.0f},
        {"planter", 1.1f, 1.4f, 0.9f, 1.1f},
        {"bike_rack", 0.85f, 1.0f, 1.6f, 2.0f},
        {"scooter", 0.95f, 1.2f, 1.6f, 1.8f},
        {"poster_board", 2.1f, 2.3f, 1.3f, 1.5f},
        {"cafe_table", 2.4f, 2.6f, 2.1f, 2.3f},
        {"power_pole", 8.5f, 8.7f, 20.5f, 21.5f},
        {"power_pole_end", 8.5f, 8.7f, 1.6f, 1.8f},
        {"ac_unit", 0.6f, 0.8f, 0.9f, 1.1f},
        {"roof_tank", 2.6f, 2.8f, 1.8f, 2.0f},
        {"satellite_dish", 1.3f, 1.6f, 0.8f, 1.0f},
        {"antenna", 3.1f, 3.3f, 1.0f, 1.2f},
        {"window_box", 0.4f, 0.5f, 0.95f, 1.1f},
    };
    // Every row must also be found by name below, and the names here are distinct, so equal counts
    // mean the table covers the whole list. A new prop needs a row here before this passes.
    EXPECT_EQ(namedMeshNames().size(), std::size(cases));
    for (const Case& c : cases) {
        auto m = namedMesh(c.name);
        ASSERT_TRUE(m) << c.name;
        Vec3 size = m->boundsMax - m->boundsMin;
        // The longer of the two horizontal sides is taken, so the ranges hold whether a prop is
        // built along x or along z.
        float length = std::max(size.x, size.z);
        EXPECT_GE(size.y, c.minHeight) << c.name;
        EXPECT_LE(size.y, c.maxHeight) << c.name;
        EXPECT_GE(length, c.minLength) << c.name;
        EXPECT_LE(length, c.maxLength) << c.name;
        // The rifle and the bullet are not held to the ground. Every other prop must have its
        // lowest point within 6 cm of y = 0, so that placing it at ground height neither sinks nor
        // floats it.
        if (std::string(c.name) != "rifle" && std::string(c.name) != "bullet") {
            EXPECT_NEAR(m->boundsMin.y, 0, 0.06f) << c.name << " should stand on the origin";
        }
        // The two opposite faces of the gable cancel each other in the sum, so its volume is zero
        // and the test for a positive one cannot apply.
        if (std::string(c.name) == "gable")  // a flat wall with a face each way
            EXPECT_NEAR(signedVolume(*m), 0, 1e-6f);
        else
            EXPECT_GT(signedVolume(*m), 0) << c.name << " faces inward somewhere";
    }
    EXPECT_FALSE(namedMesh("no such prop"));
}

// A set is dressed with dozens of these: each stays a few hundred triangles,
// and the power line's wires hang lowest halfway to the next pole.
TEST(MeshBuilder, StreetFurnitureIsLightAndTheWiresSag) {
    for (const char* name :
         {"bollards", "hydrant", "signpost", "road_sign", "traffic_light", "bus_shelter", "planter",
          "bike_rack", "scooter", "poster_board", "cafe_table", "power_pole", "power_pole_end", "ac_unit",
          "roof_tank", "satellite_dish", "antenna", "window_box"}) {
        auto m = namedMesh(name);
        ASSERT_TRUE(m) << name;
        EXPECT_LE(m->indices.size() / 3, 800u) << name;
    }
    auto pole = namedMesh("power_pole");
    // The starting values make an empty selection fail: with no vertex near the middle lowMid
    // stays at 100, and with none at the far end atEnd stays at 0.
    float lowMid = 100, atEnd = 0;
    for (const Vertex& v : pole->vertices) {
        // The span runs about 21 m along z, so its middle is at 10.5 and vertices from 9 to 12
        // count as halfway.
        if (std::abs(v.position.z - 10.5f) < 1.5f) lowMid = std::min(lowMid, v.position.y);
        if (v.position.z > 20.5f) atEnd = std::max(atEnd, v.position.y);
    }
    EXPECT_GT(atEnd, 8.1f) << "the wires reach the next pole's arm";
    EXPECT_LT(lowMid, atEnd - 0.5f) << "and sag between";
}

}  // namespace
