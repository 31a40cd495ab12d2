/*
 * Builds triangle meshes on the CPU: primitives and props assembled from them go into one
 * MeshBuilder, and build() hands over the finished MeshData. Primitives are modelled at about unit
 * size and placed by a matrix; their points pass through vertex(), which stamps the current colour
 * and surface, and their faces through triangle(), which settles the winding. Colour and surface
 * are sticky state, so a prop sets them before the parts they apply to. The colour's fourth
 * component is a tint weight, which appendPlaced() uses when it bakes placed copies into a larger
 * mesh. namedMesh() looks props up by name, while shapeMesh() covers the basic shapes.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {
namespace {

constexpr float kPi = 3.14159265358979f;

// The inverse transpose keeps normals perpendicular to the surface under uneven scale or shear.
// With scale (1, 2, 1) the normal (0.71, 0.71, 0) becomes about (0.89, 0.45, 0), leaning away from
// the stretched axis. A normal of zero length falls back to straight up.
Vec3 transformNormal(const Mat4& m, Vec3 n) {
    Vec3 t = glm::transpose(glm::inverse(glm::mat3(m))) * n;
    float len = glm::length(t);
    return len > 0 ? t / len : Vec3(0, 1, 0);
}

}  // namespace

void MeshData::computeBounds() {
    // An empty mesh keeps whatever bounds it already had.
    if (vertices.empty()) return;
    // Starting from a real vertex, not from zero, keeps the origin out of the box when the mesh
    // lies away from it.
    boundsMin = boundsMax = vertices[0].position;
    for (const Vertex& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

// The alpha of c is dropped: the fourth component stored per vertex is how strongly the placed
// object's tint applies, from 0 for the fixed colour to 1 for the full tint. It holds for the
// vertices added from here on.
MeshBuilder& MeshBuilder::color(Color c, float tint) {
    color_ = Vec4(c.r, c.g, c.b, tint);
    return *this;
}

MeshBuilder& MeshBuilder::tinted() {
    // White at full weight, so multiplying by the tint gives exactly the tint.
    return color(Color{1, 1, 1, 1}, 1);
}

MeshBuilder& MeshBuilder::surface(Surface s) {
    surface_ = static_cast<float>(s);
    return *this;
}

// Scale acts first, then rotation, then translation. Sizes are therefore given along the shape's
// own axes before it is turned: a cylinder's length goes in scale.y even when the angles lay it on
// its side.
Mat4 MeshBuilder::at(Vec3 position, Vec3 scale, Vec3 eulerDegrees) {
    Mat4 m = glm::translate(Mat4(1), position);
    m = m * glm::mat4_cast(quatFromEuler(eulerDegrees));
    return glm::scale(m, scale);
}

uint32_t MeshBuilder::vertex(const Mat4& m, Vec3 p, Vec3 normal) {
    // Position takes w = 1 so that translation applies; the normal goes through its own transform.
    mesh_.vertices.push_back({Vec3(m * Vec4(p, 1)), transformNormal(m, normal), color_, surface_});
    return base() - 1;
}

// Callers may pass the corners in any order: the face is turned to agree with the sum of its
// vertex normals. This also keeps faces right under a mirroring matrix. It needs vertices that
// already have outward normals, so they must be added first.
void MeshBuilder::triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& v = mesh_.vertices;
    Vec3 facing = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    Vec3 normals = v[a].normal + v[b].normal + v[c].normal;
    // Clockwise seen from outside in a left-handed space means the plain
    // cross product points outwards.
    if (glm::dot(facing, normals) < 0) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

// c is the centre, and u and v are half edges, so the corners are c ± u ± v. The four vertices
// belong to this face alone, which keeps its flat normal from blending with neighbouring faces.
void MeshBuilder::quadFace(const Mat4& m, Vec3 c, Vec3 u, Vec3 v, Vec3 n) {
    uint32_t i0 = vertex(m, c - u - v, n), i1 = vertex(m, c + u - v, n);
    uint32_t i2 = vertex(m, c + u + v, n), i3 = vertex(m, c - u + v, n);
    triangle(i0, i1, i2);
    triangle(i0, i2, i3);
}

MeshBuilder& MeshBuilder::box(const Mat4& m) {
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float sign : {-1.f, 1.f}) {
            Vec3 n = axes[a] * sign;
            // The other two axes in cyclic order, at half length. For a = 0 and sign = 1 the face
            // is centred on (0.5, 0, 0) and spans Y and Z. Six faces give 24 vertices and 12
            // triangles.
            Vec3 u = axes[(a + 1) % 3] * 0.5f, v = axes[(a + 2) % 3] * 0.5f;
            quadFace(m, n * 0.5f, u, v, n);
        }
    return *this;
}

// Lays rows of vertices from the north pole down to the angle lastTheta on a sphere of diameter 1,
// shared by sphere() and dome(). slices and stacks must be positive, since both are divisors.
void MeshBuilder::latitudes(const Mat4& m, int slices, int stacks, float lastTheta) {
    uint32_t first = base();
    for (int i = 0; i <= stacks; ++i) {
        float theta = lastTheta * static_cast<float>(i) / static_cast<float>(stacks);
        // One column more than slices: the last repeats the first position, so the strip closes
        // without wrapping its indices.
        for (int j = 0; j <= slices; ++j) {
            float phi = 2 * kPi * j / slices;
            Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            vertex(m, n * 0.5f, n);
        }
    }
    // A row that ends at a pole has no area on that side.
    const bool southPole = lastTheta >= kPi;
    // Rows are slices + 1 vertices long. With 24 slices, at(2, 3) is first + 53.
    auto at = [&](int i, int j) { return first + static_cast<uint32_t>(i * (slices + 1) + j); };
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            // This triangle has its edge on row i, which is a single point when i is 0; the next
            // one has its edge on row i + 1, a point only at the south pole. A sphere of 24 slices
            // and 16 stacks thus gets 720 triangles, not 768.
            if (i > 0) triangle(at(i, j), at(i, j + 1), at(i + 1, j + 1));
            if (i < stacks - 1 || !southPole) triangle(at(i, j), at(i + 1, j + 1), at(i + 1, j));
        }
}

MeshBuilder& MeshBuilder::sphere(const Mat4& m, int slices, int stacks) {
    latitudes(m, slices, stacks, kPi);
    return *this;
}

MeshBuilder& MeshBuilder::dome(const Mat4& m, int slices, int stacks) {
    // Stops at the equator and adds no floor, so the underside is open and should sit on something
    // that hides it.
    latitudes(m, slices, stacks, kPi / 2);
    return *this;
}

// A cylinder of diameter 1 and height 1 along Y, centred on the origin. The ends have vertices of
// their own because their normals run along the axis while the wall's point sideways; sharing them
// would round off the rim.
MeshBuilder& MeshBuilder::cylinder(const Mat4& m, int slices, Ends ends) {
    uint32_t side = base();
    for (int j = 0; j <= slices; ++j) {
        float phi = 2 * kPi * j / slices;
        Vec3 n(std::cos(phi), 0, std::sin(phi));
        vertex(m, n * 0.5f + Vec3(0, -0.5f, 0), n);
        vertex(m, n * 0.5f + Vec3(0, 0.5f, 0), n);
    }
    for (int j = 0; j < slices; ++j) {
        // Each column holds a bottom then a top vertex, so a and a + 1 are this column and a + 2
        // and a + 3 the next.
        uint32_t a = side + 2 * j;
        triangle(a, a + 1, a + 3);
        triangle(a, a + 3, a + 2);
    }
    for (float y : {-0.5f, 0.5f}) {
        bool top = y > 0;
        // Ends names what is kept: Bottom skips the top cap, Top skips the bottom one, and None
        // skips both.
        if (ends == Ends::None || (top ? ends == Ends::Bottom : ends == Ends::Top)) continue;
        Vec3 n(0, y * 2, 0);
        uint32_t center = vertex(m, Vec3(0, y, 0), n);
        // The rim follows its centre directly in the buffer, so the fan below can count on from
        // center + 1. The repeated last rim vertex closes it.
        for (int j = 0; j <= slices; ++j) {
            float phi = 2 * kPi * j / slices;
            vertex(m, Vec3(std::cos(phi) * 0.5f, y, std::sin(phi) * 0.5f), n);
        }
        for (int j = 0; j < slices; ++j) triangle(center, center + 1 + j, center + 2 + j);
    }
    return *this;
}

// height is the full height including both round caps. Height 2 and diameter 1 give r = 0.5 and
// half = 0.5, so the caps are centred at y = ±0.5 and reach ±1. A height below the diameter leaves
// no straight part, and the result is a sphere of that diameter.
MeshBuilder& MeshBuilder::capsule(const Mat4& m, float height, float diameter, int slices, int stacks) {
    float r = diameter * 0.5f;
    float half = std::max(0.f, height * 0.5f - r);  // half length of the straight part
    stacks = std::max(2, stacks & ~1);              // even: the equator row is duplicated for the two caps
    uint32_t first = base();
    for (int i = 0; i <= stacks + 1; ++i) {
        // With 4 stacks the rows i = 0 to 5 take k = 0, 1, 2, 2, 3, 4. The two rows at k = 2 are
        // the same ring, one at +half and one at -half, and the strip between them is the straight
        // wall.
        int k = i <= stacks / 2 ? i : i - 1;  // latitude index of this row
        float theta = kPi * k / stacks;
        float y = i <= stacks / 2 ? half : -half;
        for (int j = 0; j <= slices; ++j) {
            float phi = 2 * kPi * j / slices;
            Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            vertex(m, n * r + Vec3(0, y, 0), n);
        }
    }
    auto at = [&](int i, int j) { return first + static_cast<uint32_t>(i * (slices + 1) + j); };
    // The doubled ring makes stacks + 1 strips. The first and last touch a pole, so each leaves
    // out its triangle without area.
    for (int i = 0; i <= stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            if (i > 0) triangle(at(i, j), at(i, j + 1), at(i + 1, j + 1));
            if (i < stacks) triangle(at(i, j), at(i + 1, j + 1), at(i + 1, j));
        }
    return *this;
}

MeshBuilder& MeshBuilder::plane(const Mat4& m, float size) {
    // Level and facing up, size units along both X and Z; there is no face below.
    quadFace(m, Vec3(0), Vec3(0, 0, size * 0.5f), Vec3(size * 0.5f, 0, 0), Vec3(0, 1, 0));
    return *this;
}

MeshBuilder& MeshBuilder::quad(const Mat4& m) {
    // An upright unit square facing -Z, with nothing on its back.
    quadFace(m, Vec3(0), Vec3(0, 0.5f, 0), Vec3(0.5f, 0, 0), Vec3(0, 0, -1));
    return *this;
}

// Fills a unit box, with the ridge along local Z. Faces do not share vertices, so the edges stay
// sharp: 18 vertices and 8 triangles.
MeshBuilder& MeshBuilder::wedge(const Mat4& m) {
    // Two sloped faces meeting at the ridge (y = 0.5, x = 0), two gable ends.
    const Vec3 l0(-0.5f, -0.5f, -0.5f), l1(-0.5f, -0.5f, 0.5f), r0(0.5f, -0.5f, -0.5f), r1(0.5f, -0.5f, 0.5f);
    const Vec3 t0(0, 0.5f, -0.5f), t1(0, 0.5f, 0.5f);
    auto slope = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
        n = glm::normalize(n);
        uint32_t i0 = vertex(m, a, n), i1 = vertex(m, b, n), i2 = vertex(m, c, n), i3 = vertex(m, d, n);
        triangle(i0, i1, i2);
        triangle(i0, i2, i3);
    };
    // The slope climbs 1 over a run of 0.5, along (0.5, 1), so (-1, 0.5) is perpendicular to it:
    // -0.5 + 0.5 = 0. The other side mirrors this.
    slope(l0, l1, t1, t0, Vec3(-1, 0.5f, 0));
    slope(r0, t0, t1, r1, Vec3(1, 0.5f, 0));
    for (auto [a, b, c, z] : {std::tuple{l0, r0, t0, -1.f}, std::tuple{l1, r1, t1, 1.f}}) {
        Vec3 n(0, 0, z);
        // C++ leaves the order of the three vertex() calls open. It does not matter here, because
        // each index still names its own corner and triangle() sets the winding.
        triangle(vertex(m, a, n), vertex(m, b, n), vertex(m, c, n));
    }
    Vec3 down(0, -1, 0);
    uint32_t i0 = vertex(m, l0, down), i1 = vertex(m, r0, down), i2 = vertex(m, r1, down),
             i3 = vertex(m, l1, down);
    triangle(i0, i1, i2);
    triangle(i0, i2, i3);
    return *this;
}

MeshBuilder& MeshBuilder::gable(const Mat4& m) {
    // Both faces, so the wall shows and casts a shadow whichever end of the
    // roof it closes: two triangles in all.
    const Vec3 left(-0.5f, 0, 0), right(0.5f, 0, 0), top(0, 1, 0);
    // The two faces lie in the same plane but need separate vertices, as their normals are
    // opposite. Unlike the wedge, the shape stands on y = 0 and rises to y = 1.
    for (float z : {-1.f, 1.f}) {
        Vec3 n(0, 0, z);
        triangle(vertex(m, left, n), vertex(m, right, n), vertex(m, top, n));
    }
    return *this;
}

// Appends a transformed copy of part to into, baking in tint and surface so that many placed
// pieces can share one mesh. A non-empty into must already have correct bounds, as they are only
// widened here.
void appendPlaced(MeshData& into, const MeshData& part, const Mat4& model, Vec3 tint, Surface surface) {
    if (part.vertices.empty()) return;
    // Taken before any vertex is added: part's indices count from zero and are shifted by this
    // much.
    const uint32_t base = static_cast<uint32_t>(into.vertices.size());
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
    // A negative determinant means the model mirrors, which would turn the faces inside out. The
    // index loop swaps two corners to undo it, so 0, 1, 2 becomes 0, 2, 1.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    bool first = into.vertices.empty();
    into.vertices.reserve(into.vertices.size() + part.vertices.size());
    for (const Vertex& v : part.vertices) {
        Vertex w;
        w.position = Vec3(model * Vec4(v.position, 1));
        Vec3 n = normalMat * v.normal;
        float len = glm::length(n);
        // A normal too short to normalise keeps its untransformed value.
        w.normal = len > 1e-12f ? n / len : v.normal;
        // The weight blends the tint with white before multiplying. A grey of 0.8 at weight 0.8
        // under a tint of 0.5 gives 0.8 × (0.2 + 0.4) = 0.48. The stored weight becomes 0, so a
        // later tint leaves the baked colour alone.
        w.color = Vec4(Vec3(v.color) * glm::mix(Vec3(1), tint, v.color.a), 0);
        // A vertex that has a surface of its own, above 0.5, keeps it; the rest take the one given
        // for the whole piece.
        w.surface = v.surface > 0.5f ? v.surface : static_cast<float>(surface);
        // An empty target may hold unrelated bounds, so the first placed vertex replaces them.
        if (first) {
            into.boundsMin = into.boundsMax = w.position;
            first = false;
        }
        into.boundsMin = glm::min(into.boundsMin, w.position);
        into.boundsMax = glm::max(into.boundsMax, w.position);
        into.vertices.push_back(w);
    }
    into.indices.reserve(into.indices.size() + part.indices.size());
    // Whole triples only; leftover indices at the end are dropped.
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        into.indices.push_back(base + part.indices[i]);
        into.indices.push_back(base + part.indices[mirrored ? i + 2 : i + 1]);
        into.indices.push_back(base + part.indices[mirrored ? i + 1 : i + 2]);
    }
}

// Call it last: the bounds are computed while the vertices are still here, then the mesh is moved
// out of the builder.
MeshData MeshBuilder::build() {
    mesh_.computeBounds();
    return std::move(mesh_);
}

// Basic shapes are fully tinted, so an object's colour is its tint. Named adds nothing and yields
// a mesh without vertices; named props come from namedMesh() instead.
MeshData shapeMesh(MeshRenderer::Shape shape) {
    using S = MeshRenderer::Shape;
    MeshBuilder b;
    b.tinted();
    switch (shape) {
        case S::Box:
            b.box(Mat4(1));
            break;
        case S::Sphere:
            b.sphere(Mat4(1), 24, 16);
            break;
        case S::Capsule:
            b.capsule(Mat4(1), 2, 1, 20);
            break;
        case S::Cylinder:
            // The unit cylinder is stretched to 2 units tall, the same height as the capsule.
            b.cylinder(MeshBuilder::at(Vec3(0), Vec3(1, 2, 1)), 24);
            break;
        case S::Plane:
            b.plane(Mat4(1), 10);
            break;
        case S::Quad:
            b.quad(Mat4(1));
            break;
        case S::Named:
            break;
    }
    return b.build();
}

// ---- named props -------------------------------------------------------------
namespace {

using At = Mat4 (*)(Vec3, Vec3, Vec3);
// A function pointer carries no default arguments, so calls through it spell out the rotation, as
// Vec3(0) where there is none.
const At at = &MeshBuilder::at;
using Ends = MeshBuilder::Ends;
const Color kDark{0.12f, 0.12f, 0.13f, 1};
const Color kSteel{0.45f, 0.47f, 0.5f, 1};
const Color kGlass{0.16f, 0.22f, 0.3f, 1};
const Color kWood{0.45f, 0.3f, 0.17f, 1};
const Color kLight{1, 0.95f, 0.7f, 1};

void boiler(MeshBuilder& b) {
    // A vertical tank about 4.5 m tall on four legs, with a domed top and pipes.
    // The dome closes the tank: the top end and the dome's lower half would be inside.
    b.tinted().cylinder(at(Vec3(0, 2.2f, 0), Vec3(2.4f, 3.2f, 2.4f), Vec3(0)), 28, Ends::Bottom);
    // The dome has the same 28 slices and diameter as the tank, so its rim meets the wall at y =
    // 3.8 (2.2 + 1.6) vertex for vertex.
    b.dome(at(Vec3(0, 3.8f, 0), Vec3(2.4f, 1.1f, 2.4f), Vec3(0)), 28, 6);
    b.color(kSteel).cylinder(at(Vec3(0, 0.95f, 0), Vec3(2.5f, 0.15f, 2.5f), Vec3(0)), 28);
    b.cylinder(at(Vec3(0, 3.4f, 0), Vec3(2.5f, 0.15f, 2.5f), Vec3(0)), 28);
    for (float x : {-0.8f, 0.8f})
        for (float z : {-0.8f, 0.8f})
            b.color(kDark).box(at(Vec3(x, 0.3f, z), Vec3(0.15f, 0.6f, 0.15f), Vec3(0)));
    // Starts at y = 4.2, inside the dome whose top is at 4.35, so no gap shows at the joint.
    b.color(kSteel).cylinder(at(Vec3(0, 4.6f, 0), Vec3(0.3f, 0.8f, 0.3f), Vec3(0)), 12);
    b.cylinder(at(Vec3(1.5f, 2.6f, 0), Vec3(0.25f, 0.8f, 0.25f), Vec3(0, 0, 90)), 12);
    b.cylinder(at(Vec3(1.9f, 1.6f, 0), Vec3(0.25f, 2.2f, 0.25f), Vec3(0)), 12);
    b.color(kDark).box(at(Vec3(0, 2.2f, -1.22f), Vec3(0.7f, 0.5f, 0.05f), Vec3(0)));
}

void container(MeshBuilder& b) {
    // A 6 m shipping container (6.06 x 2.59 x 2.44), long along Z, ribbed sides.
    b.tinted().box(at(Vec3(0, 1.295f, 0), Vec3(2.44f, 2.59f, 6.06f), Vec3(0)));
    // Ribs are a little darker than the walls and follow the tint at only 80 percent.
    b.color(Color{0.8f, 0.8f, 0.8f, 1}, 0.8f);
    for (int i = 0; i < 14; ++i) {
        // Fourteen ribs run from z = -2.8 to 2.79. They straddle the wall at x = ±1.22 and stand
        // out 4.5 cm.
        float z = -2.8f + i * 0.43f;
        for (float x : {-1.24f, 1.24f}) b.box(at(Vec3(x, 1.295f, z), Vec3(0.05f, 2.45f, 0.12f), Vec3(0)));
    }
    b.color(kDark);
    for (float x : {-0.3f, 0.3f}) b.box(at(Vec3(x, 1.295f, 3.04f), Vec3(0.06f, 2.3f, 0.04f), Vec3(0)));
    for (float x : {-1.2f, 1.2f})
        for (float z : {-3.0f, 3.0f})
            for (float y : {0.05f, 2.54f}) b.box(at(Vec3(x, y, z), Vec3(0.12f, 0.12f, 0.12f), Vec3(0)));
}

void barricade(MeshBuilder& b) {
    // A concrete road barrier 2 m long (along X), 0.8 m tall, with a red-white band.
    b.tinted().box(at(Vec3(0, 0.15f, 0), Vec3(2, 0.3f, 0.6f), Vec3(0)));
    b.box(at(Vec3(0, 0.5f, 0), Vec3(2, 0.5f, 0.3f), Vec3(0)));
    for (int i = 0; i < 4; ++i) {
        b.color(i % 2 ? Color{0.95f, 0.95f, 0.95f, 1} : Color{0.8f, 0.1f, 0.1f, 1});
        // Four half-metre pieces cover x = -1 to 1. At 0.32 deep against the wall's 0.3, the band
        // shows 1 cm on both faces.
        b.box(at(Vec3(-0.75f + i * 0.5f, 0.65f, 0), Vec3(0.5f, 0.12f, 0.32f), Vec3(0)));
    }
}

void car(MeshBuilder& b) {
    // A 4.2 m saloon car facing +Z: painted body and cabin, glass, tyres, lights.
    b.tinted().box(at(Vec3(0, 0.65f, 0), Vec3(1.8f, 0.6f, 4.2f), Vec3(0)));
    b.box(at(Vec3(0, 1.2f, -0.2f), Vec3(1.6f, 0.55f, 2.2f), Vec3(0)));
    b.color(kGlass);
    b.box(at(Vec3(0, 1.2f, 0.92f), Vec3(1.5f, 0.45f, 0.05f), Vec3(-25, 0, 0)));
    b.box(at(Vec3(0, 1.2f, -1.32f), Vec3(1.5f, 0.45f, 0.05f), Vec3(20, 0, 0)));
    for (float x : {-0.81f, 0.81f}) b.box(at(Vec3(x, 1.22f, -0.2f), Vec3(0.02f, 0.4f, 1.9f), Vec3(0)));
    // The tyres are cylinders turned 90 degrees about Z, which points their local top to -X. That
    // is why the left pair keeps Top and the right pair Bottom.
    b.color(kDark);
    // The tyres' inner faces are inside the body: only the outer end is closed.
    for (float x : {-0.85f, 0.85f})
        for (float z : {-1.35f, 1.35f})
            b.cylinder(at(Vec3(x, 0.36f, z), Vec3(0.72f, 0.25f, 0.72f), Vec3(0, 0, 90)), 16,
                       x < 0 ? Ends::Top : Ends::Bottom);
    b.box(at(Vec3(0, 0.45f, 2.12f), Vec3(1.8f, 0.15f, 0.1f), Vec3(0)));
    b.box(at(Vec3(0, 0.45f, -2.12f), Vec3(1.8f, 0.15f, 0.1f), Vec3(0)));
    b.color(kLight);
    for (float x : {-0.65f, 0.65f}) b.box(at(Vec3(x, 0.75f, 2.11f), Vec3(0.3f, 0.15f, 0.02f), Vec3(0)));
    b.color(Color{0.8f, 0.05f, 0.05f, 1});
    for (float x : {-0.65f, 0.65f}) b.box(at(Vec3(x, 0.75f, -2.11f), Vec3(0.3f, 0.15f, 0.02f), Vec3(0)));
}

void rifle(MeshBuilder& b) {
    // A bolt-action sniper rifle 1.4 m long along +Z (muzzle at +Z), grip at the origin.
    b.tinted().box(at(Vec3(0, -0.02f, -0.3f), Vec3(0.05f, 0.12f, 0.35f), Vec3(0)));          // stock
    b.box(at(Vec3(0, 0.02f, 0.05f), Vec3(0.055f, 0.08f, 0.45f), Vec3(0)));                   // fore-end
    b.color(kDark).box(at(Vec3(0, 0.07f, 0.05f), Vec3(0.045f, 0.05f, 0.4f), Vec3(0)));       // action
    // Turned 90 degrees about X to lie along Z, so scale.y is the length: the barrel runs from z =
    // 0.2 to 0.9, and the brake overlaps its end.
    b.cylinder(at(Vec3(0, 0.07f, 0.55f), Vec3(0.022f, 0.7f, 0.022f), Vec3(90, 0, 0)), 10);   // barrel
    b.cylinder(at(Vec3(0, 0.07f, 0.92f), Vec3(0.035f, 0.08f, 0.035f), Vec3(90, 0, 0)), 10);  // muzzle brake
    b.cylinder(at(Vec3(0, 0.14f, 0.0f), Vec3(0.045f, 0.36f, 0.045f), Vec3(90, 0, 0)), 14);   // scope tube
    b.cylinder(at(Vec3(0, 0.14f, 0.2f), Vec3(0.06f, 0.08f, 0.06f), Vec3(90, 0, 0)), 14);     // objective bell
    b.cylinder(at(Vec3(0, 0.14f, -0.16f), Vec3(0.052f, 0.05f, 0.052f), Vec3(90, 0, 0)), 14);     // eyepiece
    b.box(at(Vec3(0, -0.06f, 0.08f), Vec3(0.035f, 0.12f, 0.08f), Vec3(0)));                      // magazine
    b.box(at(Vec3(0, -0.08f, -0.08f), Vec3(0.04f, 0.12f, 0.05f), Vec3(15, 0, 0)));               // grip
    b.cylinder(at(Vec3(0.04f, 0.08f, -0.05f), Vec3(0.015f, 0.06f, 0.015f), Vec3(0, 0, 90)), 8);  // bolt
}

void house(MeshBuilder& b) {
    // A two-storey house, 8 x 6 x 7 m (X x Y x Z), tinted walls, windows on
    // every side, a door on -Z and a gabled roof.
    b.tinted().box(at(Vec3(0, 3, 0), Vec3(8, 6, 7), Vec3(0)));
    // The wedge is 2.2 tall around y = 7.1, so it sits on the walls at y = 6 and peaks at 8.2. The
    // quarter turn about Y lays its ridge along X.
    b.color(Color{0.55f, 0.22f, 0.16f, 1})
        .wedge(at(Vec3(0, 7.1f, 0), Vec3(8.6f, 2.2f, 7.6f), Vec3(0, 90, 0)));
    // p is a point on the wall and n the wall's outward axis, which decides the thin side of the
    // pane.
    auto window = [&](Vec3 p, Vec3 n) {
        Vec3 size = std::abs(n.x) > 0 ? Vec3(0.08f, 1.3f, 1.0f) : Vec3(1.0f, 1.3f, 0.08f);
        b.color(Color{0.9f, 0.9f, 0.88f, 1})
            .box(at(p, size + Vec3(0.16f, 0.16f, 0.16f) - glm::abs(n) * 0.1f, Vec3(0)));
        // The frame is 0.08 + 0.16 - 0.1 = 0.14 thick and reaches 7 cm out from the wall. The
        // glass, moved out by 4 cm, reaches 8 cm, so it shows in front of the frame.
        b.color(kGlass).box(at(p + n * 0.04f, size, Vec3(0)));
    };
    for (float y : {1.7f, 4.5f}) {
        for (float x : {-2.6f, 0.f, 2.6f}) {
            // The lower middle place on this side is left out for the door.
            if (!(y < 2 && x == 0)) window(Vec3(x, y, -3.5f), Vec3(0, 0, -1));
            window(Vec3(x, y, 3.5f), Vec3(0, 0, 1));
        }
        for (float z : {-1.6f, 1.6f}) {
            window(Vec3(-4, y, z), Vec3(-1, 0, 0));
            window(Vec3(4, y, z), Vec3(1, 0, 0));
        }
    }
    b.color(kWood).box(at(Vec3(0, 1.05f, -3.52f), Vec3(1.1f, 2.1f, 0.08f), Vec3(0)));
    b.color(kDark).box(at(Vec3(2.6f, 7.6f, 1.5f), Vec3(0.6f, 1.6f, 0.6f), Vec3(0)));  // chimney
}

void tree(MeshBuilder& b) {
    // Both ends can stay open: the foot is on the ground, and the top at y = 3 is inside the
    // crown, which starts at y = 2.5.
    b.color(kWood).cylinder(at(Vec3(0, 1.5f, 0), Vec3(0.35f, 3, 0.35f), Vec3(0)), 10, Ends::None);
    b.tinted().sphere(at(Vec3(0, 3.8f, 0), Vec3(2.8f, 2.6f, 2.8f), Vec3(0)), 14, 10);
    b.sphere(at(Vec3(0.6f, 4.8f, 0.3f), Vec3(1.8f, 1.8f, 1.8f), Vec3(0)), 12, 8);
}

void lamp(MeshBuilder& b) {
    b.tinted().cylinder(at(Vec3(0, 2.5f, 0), Vec3(0.14f, 5, 0.14f), Vec3(0)), 10, Ends::Top);
    b.box(at(Vec3(0, 5, 0.5f), Vec3(0.1f, 0.1f, 1.0f), Vec3(0)));
    b.color(kLight).box(at(Vec3(0, 4.9f, 0.95f), Vec3(0.3f, 0.12f, 0.4f), Vec3(0)));
}

void crate(MeshBuilder& b) {
    b.tinted().box(at(Vec3(0, 0.5f, 0), Vec3(1, 1, 1), Vec3(0)));
    b.color(Color{0.35f, 0.23f, 0.12f, 1});
    for (float s : {-1.f, 1.f}) {
        // One diagonal brace per side face. Centred at 0.51 and 3 cm thick, it stands 2.5 cm out
        // from the crate.
        b.box(at(Vec3(0, 0.5f, 0.51f * s), Vec3(0.1f, 1.3f, 0.03f), Vec3(0, 0, 45)));
        b.box(at(Vec3(0.51f * s, 0.5f, 0), Vec3(0.03f, 1.3f, 0.1f), Vec3(45, 0, 0)));
    }
}

void barrel(MeshBuilder& b) {
    b.tinted().cylinder(at(Vec3(0, 0.45f, 0), Vec3(0.6f, 0.9f, 0.6f), Vec3(0)), 18, Ends::Top);
    b.color(kDark);
    for (float y : {0.2f, 0.7f})
        b.cylinder(at(Vec3(0, y, 0), Vec3(0.62f, 0.04f, 0.62f), Vec3(0)), 18, Ends::None);
}

void bullet(MeshBuilder& b) {
    // A rifle bullet 4 cm long along +Z, tip forward.
    b.tinted().cylinder(at(Vec3(0, 0, -0.005f), Vec3(0.008f, 0.03f, 0.008f), Vec3(90, 0, 0)), 10);
    // The stretched sphere begins inside the front of the cylinder, which ends at z = 0.01, and
    // forms the tip at z = 0.022.
    b.sphere(at(Vec3(0, 0, 0.012f), Vec3(0.008f, 0.008f, 0.02f), Vec3(0)), 10, 6);
}

void waterTower(MeshBuilder& b) {
    for (float x : {-1.5f, 1.5f})
        for (float z : {-1.5f, 1.5f}) b.color(kSteel).box(at(Vec3(x, 3, z), Vec3(0.2f, 6, 0.2f), Vec3(0)));
    // The tank fills y = 6 to 9, from the top of the legs to the base of the roof.
    b.tinted().cylinder(at(Vec3(0, 7.5f, 0), Vec3(4, 3, 4), Vec3(0)), 24);
    b.color(kDark).wedge(at(Vec3(0, 9.5f, 0), Vec3(4.2f, 1, 4.2f), Vec3(0)));
}

// ---- street furniture ---------------------------------------------------------
// Pieces the level dresses its streets with, each one mesh so a set of them
// costs few renderers. They stand on the origin with the road off their -X
// side and the kerb running along Z; the window box and the poster face -Z.
// Thin parts are kept thick enough to read at a hundred metres through the scope.

const Color kPaint{0.16f, 0.2f, 0.18f, 1};
const Color kWhite{0.92f, 0.92f, 0.9f, 1};
const Color kRed{0.78f, 0.12f, 0.1f, 1};
const Color kConcrete{0.62f, 0.61f, 0.58f, 1};
const Color kLeaf{0.26f, 0.44f, 0.2f, 1};
const Color kPoleWood{0.36f, 0.27f, 0.18f, 1};

// A post standing on `foot`: its foot end is never seen, and one that ends
// inside a cap or a box leaves its top open too (Ends::None).
void pole(MeshBuilder& b, Vec3 foot, float height, float diameter, int slices = 8, Ends ends = Ends::Top) {
    // A cylinder is centred on its middle, so it is raised by half the height to stand on foot.
    b.cylinder(at(foot + Vec3(0, height / 2, 0), Vec3(diameter, height, diameter), Vec3(0)), slices, ends);
}

void bollards(MeshBuilder& b) {
    // Three posts a metre and a bit apart, white bands near the top.
    for (float z : {-1.2f, 0.f, 1.2f}) {
        // Set again for every post, since the band leaves the colour white.
        b.color(kPaint);
        pole(b, Vec3(0, 0, z), 0.9f, 0.2f, 8, Ends::None);
        // Closes the open post; equal slices and diameter make the two rings coincide.
        b.dome(at(Vec3(0, 0.9f, z), Vec3(0.2f, 0.12f, 0.2f), Vec3(0)), 8, 2);
        // A band a few millimetres proud of the post: its ends would not show.
        b.color(kWhite).cylinder(at(Vec3(0, 0.73f, z), Vec3(0.21f, 0.1f, 0.21f), Vec3(0)), 8, Ends::None);
    }
}

void hydrant(MeshBuilder& b) {
    b.color(kRed);
    pole(b, Vec3(0), 0.65f, 0.28f, 10, Ends::None);
    b.dome(at(Vec3(0, 0.65f, 0), Vec3(0.28f, 0.2f, 0.28f), Vec3(0)), 10, 3);
    // A single bar through the post, 0.5 long against a diameter of 0.28, makes both side outlets.
    b.cylinder(at(Vec3(0, 0.45f, 0), Vec3(0.12f, 0.5f, 0.12f), Vec3(0, 0, 90)), 8);
    b.color(Color{0.85f, 0.8f, 0.75f, 1});
    pole(b, Vec3(0, 0.76f, 0), 0.06f, 0.1f);
    b.color(kDark);
    pole(b, Vec3(0), 0.06f, 0.36f, 10);
}

void signpost(MeshBuilder& b) {
    // A street-name post: two blades at right angles.
    b.color(kSteel);
    pole(b, Vec3(0), 2.9f, 0.08f);
    b.color(Color{0.12f, 0.38f, 0.22f, 1}).box(at(Vec3(0, 2.7f, 0.35f), Vec3(0.04f, 0.24f, 0.9f), Vec3(0)));
    b.color(Color{0.15f, 0.3f, 0.62f, 1}).box(at(Vec3(0.35f, 2.42f, 0), Vec3(0.9f, 0.24f, 0.04f), Vec3(0)));
    b.color(kWhite);
    // These strips are 5 mm thicker than the blades, so one box shows on both faces.
    b.box(at(Vec3(0, 2.7f, 0.35f), Vec3(0.045f, 0.08f, 0.7f), Vec3(0)));
    b.box(at(Vec3(0.35f, 2.42f, 0), Vec3(0.7f, 0.08f, 0.045f), Vec3(0)));
}

void roadSign(MeshBuilder& b) {
    // A round no-entry sign facing the traffic along the road.
    b.color(kSteel);
    pole(b, Vec3(0), 2.35f, 0.07f);
    // Turned about X so that the flat sides of the disc face along the road.
    b.color(kRed).cylinder(at(Vec3(0, 2.3f, 0), Vec3(0.62f, 0.04f, 0.62f), Vec3(90, 0, 0)), 16);
    b.color(kWhite).box(at(Vec3(0, 2.3f, 0), Vec3(0.42f, 0.1f, 0.06f), Vec3(0)));
}

void trafficLight(MeshBuilder& b) {
    b.color(kPaint);
    pole(b, Vec3(0), 3.1f, 0.14f, 8, Ends::None);  // its top is inside the lamps' box
    b.color(kDark).box(at(Vec3(0, 3.05f, 0), Vec3(0.32f, 0.95f, 0.3f), Vec3(0)));
    // Lamps on both faces along the road: red lit, amber and green dim.
    const Color lamps[] = {{1, 0.15f, 0.1f, 1}, {0.45f, 0.32f, 0.05f, 1}, {0.05f, 0.35f, 0.12f, 1}};
    for (int i = 0; i < 3; ++i)
        for (float z : {-0.16f, 0.16f})
            b.color(lamps[i]).cylinder(
                at(Vec3(0, 3.35f - i * 0.29f, z), Vec3(0.2f, 0.03f, 0.2f), Vec3(90, 0, 0)), 10,
                z > 0 ? Ends::Top : Ends::Bottom);  // the inner end is in the box
    b.color(Color{0.9f, 0.75f, 0.1f, 1}).box(at(Vec3(0, 1.1f, 0), Vec3(0.16f, 0.22f, 0.16f), Vec3(0)));
}

void busShelter(MeshBuilder& b) {
    // Open to the road: a roof, glass at the back and the ends, a bench, an advert.
    b.color(kSteel);
    for (float x : {-0.65f, 0.65f})
        for (float z : {-1.8f, 1.8f}) b.box(at(Vec3(x, 1.2f, z), Vec3(0.08f, 2.4f, 0.08f), Vec3(0)));
    b.color(Color{0.3f, 0.32f, 0.34f, 1}).box(at(Vec3(0, 2.45f, 0), Vec3(1.7f, 0.1f, 3.9f), Vec3(0)));
    b.color(kGlass).surface(Surface::Glass);
    b.box(at(Vec3(0.65f, 1.25f, 0), Vec3(0.04f, 1.9f, 3.5f), Vec3(0)));
    b.box(at(Vec3(0, 1.25f, -1.8f), Vec3(1.2f, 1.9f, 0.04f), Vec3(0)));
    // The surface must go back to Plain here, or the advert and the bench would be glass too. The
    // advert takes the place of the glass at this end.
    b.surface(Surface::Plain).tinted().box(at(Vec3(0, 1.25f, 1.8f), Vec3(1.2f, 1.7f, 0.06f), Vec3(0)));
    b.color(kWood).box(at(Vec3(0.4f, 0.45f, 0), Vec3(0.38f, 0.06f, 2.4f), Vec3(0)));
    b.color(kDark).box(at(Vec3(0.4f, 0.22f, 0), Vec3(0.3f, 0.44f, 0.06f), Vec3(0)));
}

void planter(MeshBuilder& b) {
    b.color(kConcrete).surface(Surface::Concrete).box(at(Vec3(0, 0.25f, 0), Vec3(1, 0.5f, 1), Vec3(0)));
    b.color(kLeaf)
        .surface(Surface::Leaves)
        .sphere(at(Vec3(0, 0.8f, 0), Vec3(0.95f, 0.8f, 0.95f), Vec3(0)), 10, 6);
    // Back to Plain for the blossoms, small tinted balls that poke out of the leaves.
    b.surface(Surface::Plain).tinted();
    for (Vec3 p : {Vec3(0.3f, 0.95f, 0.2f), Vec3(-0.25f, 1.05f, -0.15f), Vec3(0.05f, 1.15f, 0.3f)})
        b.sphere(at(p, Vec3(0.2f), Vec3(0)), 6, 4);
}

// c shifts the whole bicycle, which lets the rack place two of them between its three hoops.
void bicycle(MeshBuilder& b, Vec3 c) {
    // Across the kerb (along X), front wheel toward the road.
    b.color(kDark);
    for (float x : {-0.52f, 0.52f})
        b.cylinder(at(c + Vec3(x, 0.34f, 0), Vec3(0.66f, 0.05f, 0.66f), Vec3(90, 0, 0)), 12);
    b.tinted();
    b.box(at(c + Vec3(0, 0.55f, 0), Vec3(0.9f, 0.05f, 0.05f), Vec3(0, 0, -12)));
    b.box(at(c + Vec3(0.05f, 0.48f, 0), Vec3(0.05f, 0.4f, 0.05f), Vec3(0, 0, 20)));
    b.color(kDark).box(at(c + Vec3(0.15f, 0.8f, 0), Vec3(0.22f, 0.05f, 0.1f), Vec3(0)));
    b.box(at(c + Vec3(-0.45f, 0.9f, 0), Vec3(0.05f, 0.05f, 0.5f), Vec3(0)));
}

void bikeRack(MeshBuilder& b) {
    b.color(kSteel);
    for (float z : {-0.8f, 0.f, 0.8f}) {
        for (float x : {-0.3f, 0.3f}) b.box(at(Vec3(x, 0.4f, z), Vec3(0.05f, 0.8f, 0.05f), Vec3(0)));
        b.box(at(Vec3(0, 0.8f, z), Vec3(0.65f, 0.05f, 0.05f), Vec3(0)));
    }
    bicycle(b, Vec3(0, 0, -0.4f));
    bicycle(b, Vec3(0, 0, 0.4f));
}

void scooter(MeshBuilder& b) {
    // Parked along the kerb, facing +Z.
    b.color(kDark);
    for (float z : {-0.6f, 0.6f})
        b.cylinder(at(Vec3(0, 0.22f, z), Vec3(0.44f, 0.12f, 0.44f), Vec3(0, 0, 90)), 12);
    b.tinted().box(at(Vec3(0, 0.5f, -0.25f), Vec3(0.42f, 0.35f, 0.8f), Vec3(0)));
    b.box(at(Vec3(0, 0.65f, 0.55f), Vec3(0.3f, 0.6f, 0.14f), Vec3(-15, 0, 0)));
    b.color(kDark).box(at(Vec3(0, 0.78f, -0.3f), Vec3(0.34f, 0.1f, 0.6f), Vec3(0)));
    b.color(kSteel).box(at(Vec3(0, 1.0f, 0.62f), Vec3(0.6f, 0.04f, 0.04f), Vec3(0)));
}

void posterBoard(MeshBuilder& b) {
    // A framed poster on two legs, its face toward the road; the paper takes the tint.
    b.color(kPaint);
    for (float z : {-0.65f, 0.65f}) b.box(at(Vec3(0, 1.1f, z), Vec3(0.07f, 2.2f, 0.07f), Vec3(0)));
    b.box(at(Vec3(0, 1.35f, 0), Vec3(0.08f, 1.75f, 1.3f), Vec3(0)));
    // The layers step toward the road: board face at x = -0.04, paper at -0.06, dark line at
    // -0.07. The front faces never share a plane, which would make them flicker.
    b.tinted().box(at(Vec3(-0.05f, 1.45f, 0), Vec3(0.02f, 1.0f, 1.15f), Vec3(0)));
    b.color(kWhite).box(at(Vec3(-0.05f, 0.78f, 0), Vec3(0.02f, 0.32f, 1.15f), Vec3(0)));
    b.color(kDark).box(at(Vec3(-0.06f, 0.8f, 0), Vec3(0.02f, 0.08f, 0.9f), Vec3(0)));
}

void cafeTable(MeshBuilder& b) {
    // A round table under a parasol (the tint), two chairs.
    b.color(kWhite);
    pole(b, Vec3(0), 0.72f, 0.06f, 8, Ends::None);  // up to the table top
    b.cylinder(at(Vec3(0, 0.73f, 0), Vec3(0.75f, 0.03f, 0.75f), Vec3(0)), 12);
    for (float z : {-0.6f, 0.6f}) {
        b.color(kDark).box(at(Vec3(0, 0.45f, z), Vec3(0.42f, 0.05f, 0.42f), Vec3(0)));
        for (float x : {-0.18f, 0.18f})
            b.box(at(Vec3(x, 0.22f, z + 0.15f * (z > 0 ? 1 : -1)), Vec3(0.04f, 0.45f, 0.04f), Vec3(0)));
        // The sign pushes the chair's back away from the table, to z = ±0.8, and does the same for
        // the legs.
        b.box(at(Vec3(0, 0.7f, z + 0.2f * (z > 0 ? 1 : -1)), Vec3(0.42f, 0.5f, 0.04f), Vec3(0)));
    }
    b.color(kWhite);
    pole(b, Vec3(0, 0.73f, 0), 1.6f, 0.04f, 8, Ends::None);  // up into the parasol
    b.tinted().sphere(at(Vec3(0, 2.3f, 0), Vec3(2.2f, 0.45f, 2.2f), Vec3(0)), 12, 6);
}

void powerPole(MeshBuilder& b, bool wired) {
    // A wooden pole with a cross-arm; its three wires sag to the next pole 21 m along +Z.
    constexpr float kSpan = 21, kTop = 8.1f, kSag = 0.7f;
    b.color(kPoleWood);
    pole(b, Vec3(0), 8.6f, 0.24f);
    b.box(at(Vec3(0, 8.1f, 0), Vec3(1.7f, 0.12f, 0.12f), Vec3(0)));
    b.color(Color{0.75f, 0.78f, 0.72f, 1});
    for (float x : {-0.75f, 0.f, 0.75f}) pole(b, Vec3(x, 8.16f, 0), 0.18f, 0.08f, 6);
    // The last pole in a row has no next pole to reach.
    if (!wired) return;
    b.color(kDark);
    constexpr int kSegments = 8;
    for (float x : {-0.75f, 0.f, 0.75f})
        for (int i = 0; i < kSegments; ++i) {
            auto point = [&](int k) {
                float t = static_cast<float>(k) / kSegments;
                // A parabola through both insulators: the height is 8.3 at t = 0 and 1, and 7.6 in
                // the middle, where 4t(1 - t) is 1. The wires belong to this mesh, so its bounds
                // stretch the full 21 m.
                return Vec3(x, kTop + 0.2f - kSag * 4 * t * (1 - t), t * kSpan);
            };
            Vec3 a = point(i), c = point(i + 1);
            // A thin box sheared along the chord, so its ends meet the next segment's.
            Mat4 m(1);
            m[0] = Vec4(0.045f, 0, 0, 0);
            m[1] = Vec4(0, 0.045f, 0, 0);
            // The box's Z axis becomes the whole chord. Since a unit box runs from -0.5 to 0.5
            // around the midpoint set below, it spans exactly from a to c.
            m[2] = Vec4(c - a, 0);
            m[3] = Vec4((a + c) * 0.5f, 1);
            b.box(m);
        }
}

void acUnit(MeshBuilder& b) {
    b.color(Color{0.82f, 0.83f, 0.82f, 1})
        .surface(Surface::Metal)
        .box(at(Vec3(0, 0.35f, 0), Vec3(0.95f, 0.7f, 0.55f), Vec3(0)));
    // The fan disc is centred just outside the -Z face and stands 2 cm out from it.
    b.surface(Surface::Plain)
        .color(kDark)
        .cylinder(at(Vec3(0.1f, 0.36f, -0.28f), Vec3(0.5f, 0.03f, 0.5f), Vec3(90, 0, 0)), 12);
    b.color(kSteel).box(at(Vec3(0, 0.04f, 0), Vec3(1.0f, 0.08f, 0.6f), Vec3(0)));
}

void roofTank(MeshBuilder& b) {
    b.color(kSteel);
    for (float x : {-0.6f, 0.6f})
        for (float z : {-0.6f, 0.6f}) b.box(at(Vec3(x, 0.5f, z), Vec3(0.1f, 1, 0.1f), Vec3(0)));
    // On its legs, so closed below as well.
    b.color(Color{0.58f, 0.62f, 0.66f, 1}).surface(Surface::Metal);
    b.cylinder(at(Vec3(0, 1.8f, 0), Vec3(1.8f, 1.6f, 1.8f), Vec3(0)), 14);
    b.surface(Surface::Plain).color(kDark);
    // A lid slightly wider than the tank, resting on its top at y = 2.6.
    pole(b, Vec3(0, 2.6f, 0), 0.12f, 1.85f, 14);
}

void satelliteDish(MeshBuilder& b) {
    b.color(kSteel);
    pole(b, Vec3(0), 0.9f, 0.06f);
    b.color(Color{0.9f, 0.9f, 0.88f, 1})
        .sphere(at(Vec3(0, 1.05f, -0.05f), Vec3(0.9f, 0.9f, 0.16f), Vec3(-35, 0, 0)), 12, 6);
    b.color(kDark).box(at(Vec3(0, 1.1f, -0.35f), Vec3(0.04f, 0.04f, 0.5f), Vec3(-35, 0, 0)));
}

void antenna(MeshBuilder& b) {
    b.color(kSteel);
    pole(b, Vec3(0), 3.2f, 0.06f, 6);
    // Four bars, 0.3 apart, shorten from 1.1 to 0.44 toward the top of the mast.
    for (int i = 0; i < 4; ++i)
        b.box(at(Vec3(0, 2.2f + i * 0.3f, 0), Vec3(1.1f - i * 0.22f, 0.035f, 0.035f), Vec3(0)));
}

void windowBox(MeshBuilder& b) {
    // Flowers (the tint) over leaves in a terracotta trough.
    b.color(Color{0.66f, 0.34f, 0.22f, 1}).box(at(Vec3(0, 0.1f, 0), Vec3(1.0f, 0.2f, 0.25f), Vec3(0)));
    b.color(kLeaf)
        .surface(Surface::Leaves)
        .sphere(at(Vec3(0, 0.27f, 0), Vec3(1.0f, 0.28f, 0.3f), Vec3(0)), 8, 4);
    b.surface(Surface::Plain).tinted();
    // Moved 5 cm toward -Z, the side that is seen, and high enough to rise above the leaves.
    for (float x : {-0.33f, 0.f, 0.33f}) b.sphere(at(Vec3(x, 0.38f, -0.05f), Vec3(0.16f), Vec3(0)), 6, 3);
}

// Built on the first call and kept for the life of the program. The keys view string literals, so
// they stay valid. A new prop needs an entry here to be found by name.
const std::map<std::string_view, std::function<void(MeshBuilder&)>>& props() {
    static const std::map<std::string_view, std::function<void(MeshBuilder&)>> kProps = {
        {"boiler", boiler},
        {"container", container},
        {"barricade", barricade},
        {"car", car},
        {"rifle", rifle},
        {"house", house},
        {"tree", tree},
        {"lamp", lamp},
        {"crate", crate},
        {"barrel", barrel},
        {"bullet", bullet},
        {"water_tower", waterTower},
        {"gable", [](MeshBuilder& b) { b.tinted().gable(Mat4(1)); }},
        // the street furniture
        {"bollards", bollards},
        {"hydrant", hydrant},
        {"signpost", signpost},
        {"road_sign", roadSign},
        {"traffic_light", trafficLight},
        {"bus_shelter", busShelter},
        {"planter", planter},
        {"bike_rack", bikeRack},
        {"scooter", scooter},
        {"poster_board", posterBoard},
        {"cafe_table", cafeTable},
        {"power_pole", [](MeshBuilder& b) { powerPole(b, true); }},
        {"power_pole_end", [](MeshBuilder& b) { powerPole(b, false); }},
        {"ac_unit", acUnit},
        {"roof_tank", roofTank},
        {"satellite_dish", satelliteDish},
        {"antenna", antenna},
        {"window_box", windowBox}};
    return kProps;
}

}  // namespace

// An unknown name gives nullopt, not an empty mesh. A known one is built afresh on every call, so
// callers that need it often should keep the result.
std::optional<MeshData> namedMesh(std::string_view name) {
    auto it = props().find(name);
    if (it == props().end()) return std::nullopt;
    MeshBuilder b;
    it->second(b);
    return b.build();
}

// The map is ordered, so the names come out sorted and not in the order listed above: "ac_unit" is
// first.
std::vector<std::string_view> namedMeshNames() {
    std::vector<std::string_view> out;
    for (auto& [name, fn] : props()) out.push_back(name);
    return out;
}

}  // namespace engine::render
