#pragma once
// Procedural meshes on the CPU: the basic shapes every MeshRenderer can ask
// for, and the named props (boiler, container, barricade, car, rifle, ...)
// put together from them. No OpenGL here, so the shapes are testable headless.
//
// Shapes are centred on the origin and one unit across (a plane is 10 x 10
// units, as level designers expect a ground tile to be), with outward normals
// and triangles wound clockwise seen from outside (front faces in our
// left-handed space).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Visuals.h"

namespace engine::render {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    // rgb: the part's own colour; a: how much the material colour tints it
    // (1 for the painted body of a car, 0 for its black tyres).
    Vec4 color{1, 1, 1, 1};
    // Atlas layer of the part's surface (see SurfaceTextures.h); 0 takes the
    // surface of the renderer that draws it.
    float surface = 0;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    Vec3 boundsMin{0}, boundsMax{0};
    void computeBounds();
};

// Builds a mesh out of shapes placed by a transform, each with its colour.
class MeshBuilder {
public:
    // Colour of the parts added next; `tint` says how much the material colour shows.
    MeshBuilder& color(Color c, float tint = 0);
    MeshBuilder& tinted();  // white parts that take the material colour fully
    // Surface of the parts added next; Plain takes the renderer's.
    MeshBuilder& surface(Surface s);

    // Which ends of a cylinder are closed (its local +Y end is the top): a
    // post on the ground or under a cap leaves out the ends no one can see.
    enum class Ends { Both, Top, Bottom, None };

    MeshBuilder& box(const Mat4& m);
    MeshBuilder& sphere(const Mat4& m, int slices = 16, int stacks = 10);
    // The upper half of `sphere`, in `stacks` bands and open below: the cap of a post.
    MeshBuilder& dome(const Mat4& m, int slices = 16, int stacks = 5);
    // Along Y, height 1, diameter 1.
    MeshBuilder& cylinder(const Mat4& m, int slices = 20, Ends ends = Ends::Both);
    // Along Y: a cylinder of height `height - diameter` with two half spheres, `height` overall.
    MeshBuilder& capsule(const Mat4& m, float height = 2, float diameter = 1, int slices = 16,
                         int stacks = 12);
    MeshBuilder& plane(const Mat4& m, float size = 10);  // facing +Y
    MeshBuilder& quad(const Mat4& m);  // 1 x 1 facing -Z (towards a camera looking along +Z)
    // A roof prism: 1 x 1 x 1 box whose top edge runs along Z at the top centre.
    MeshBuilder& wedge(const Mat4& m);
    // A gable wall: a triangle 1 wide and 1 high in the XY plane, its base on
    // the origin, one face toward -Z and one toward +Z.
    MeshBuilder& gable(const Mat4& m);

    // Placement helpers: translate, then rotate by Euler degrees, then scale.
    static Mat4 at(Vec3 position, Vec3 scale = Vec3(1), Vec3 eulerDegrees = Vec3(0));

    MeshData build();

private:
    uint32_t vertex(const Mat4& m, Vec3 p, Vec3 normal);
    // Adds a triangle wound to face the way its vertices' normals point.
    void triangle(uint32_t a, uint32_t b, uint32_t c);
    void quadFace(const Mat4& m, Vec3 center, Vec3 u, Vec3 v, Vec3 normal);
    // Rows of latitude from the north pole down to `lastTheta` (pi for a whole sphere).
    void latitudes(const Mat4& m, int slices, int stacks, float lastTheta);
    uint32_t base() const { return static_cast<uint32_t>(mesh_.vertices.size()); }

    MeshData mesh_;
    Vec4 color_{1, 1, 1, 1};
    float surface_ = 0;
};

// Appends `part` to `into`, placed in the world by `model`, with the material
// colour `tint` baked into the vertices that take it (their alpha then reads
// 0, so the merged mesh needs no material of its own). Normals follow the
// placement; a mirroring placement has its triangles rewound so they still
// face outward. This is how settled meshes are merged into few draws.
// Parts that take the renderer's surface get `surface` baked in the same way.
void appendPlaced(MeshData& into, const MeshData& part, const Mat4& model, Vec3 tint,
                  Surface surface = Surface::Plain);

// The mesh of a basic shape.
MeshData shapeMesh(MeshRenderer::Shape shape);
// A named prop, in metres, standing on the origin: "boiler" (4.5 m tank),
// "container" (6 m, long along Z), "barricade" (2 m along X), "car" (4.2 m,
// facing +Z), "rifle" (1.4 m, muzzle at +Z), "house" (8 x 6 x 7 m with roof),
// "tree", "lamp", "crate", "barrel", "bullet", "water_tower", "gable" (1 x 1,
// the wall that closes a pitched roof's end); nothing for a name we do not know.
std::optional<MeshData> namedMesh(std::string_view name);
// Every name `namedMesh` knows.
std::vector<std::string_view> namedMeshNames();

}  // namespace engine::render
