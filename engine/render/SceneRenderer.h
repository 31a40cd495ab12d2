#pragma once
// Draws the 3D world of the live scenes: every enabled camera by depth, each
// with its viewport, field of view, clip planes, culling mask and clearing;
// meshes lit by the scene's sun with shadow mapping, fog and a sky gradient;
// camera-facing sprites, line trails and particles.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Gl.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Quality.h"

namespace engine {
class Scene;
class Camera;
class MeshRenderer;
}  // namespace engine

namespace engine::render {

// What the last frame drew, summed over cameras (meshes count the shadow pass too).
struct DrawStats {
    int cameras = 0;
    int meshes = 0;           // mesh renderers drawn, each one inside a merged batch too
    int drawCalls = 0;        // mesh draw calls: a merged batch is one
    int triangles = 0;        // triangles sent by those draws
    int shadowDrawCalls = 0;  // of the draws, those of the sun's shadow pass
    int shadowTriangles = 0;
    int culled = 0;              // single meshes, batches and a batch's members outside a view, skipped
    int tiny = 0;                // single meshes smaller than a pixel (or shadow texel), skipped
    int coarse = 0;              // single meshes a few (dozen) pixels across, drawn with fewer triangles
    int batches = 0;             // merged batches of settled meshes that exist
    bool shadowReused = false;   // the sun's shadow map of an earlier frame served as it was
    bool shadowRedrawn = false;  // the whole shadow map drawn again
    int shadowPatches = 0;       // or only these parts of it, round casters that moved
    int effectQuads = 0;         // sprites, trail segments and particles
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    bool init(std::string* error);
    // Draws into the currently bound framebuffer of `size` pixels. `shown`
    // (x, y from the bottom left, width, height in those pixels) is the part
    // that is not covered by opaque UI afterwards; nothing is shaded outside
    // it. Zero size: all of it. `glass` (centre x, y from the bottom left,
    // radius, in those pixels) narrows it to a circle, a scope's glass; a
    // zero radius leaves the rectangle. `beforeTarget` is called once, right
    // before the first thing is drawn into the framebuffer (the first
    // camera's shadow map and list are handed over by then).
    void draw(const std::vector<Scene*>& scenes, Vec2 size, const RenderQuality& quality,
              Vec4 shown = Vec4(0), Vec3 glass = Vec3(0), const std::function<void()>& beforeTarget = {});
    const DrawStats& stats() const { return stats_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        Vec3 center{0};
        float radius = 0;
        std::shared_ptr<const MeshData> data;  // kept for merging into batches
        uint64_t serial = 0;                   // a new number with every upload
        const GpuMesh* coarse = nullptr;       // fewer triangles, for when it is a few pixels across
        const GpuMesh* medium = nullptr;       // between the two, for a few dozen
        // A batch's members, each its run of indices and its bounding sphere
        // in the world: a view that takes in part of a batch draws that part.
        struct Part {
            GLsizei first = 0, count = 0;
            Vec3 center{0};
            float radius = 0;
        };
        std::vector<Part> parts;
    };
    // Where a settled mesh is merged: its layer, its lighting and shadow flags
    // and a square of the ground, so that batches still cull by view.
    // Ground-like meshes (wider than a square and flat) share one batch of
    // their own, `ground`, drawn after everything that stands on them.
    struct CellKey {
        int layer = 0;
        bool unlit = false, castShadows = true;
        bool ground = false;
        bool detail = false;
        int x = 0, z = 0;
        auto operator<=>(const CellKey&) const = default;
    };
    // A mesh renderer as the last frames saw it.
    struct Track {
        Mat4 model{1};
        Vec4 color{1};
        const GpuMesh* mesh = nullptr;
        int layer = 0;
        bool unlit = false, castShadows = true, detail = false;
        Surface surface = Surface::Plain;
        uint64_t seen = 0;    // frame it was last drawn in
        int order = 0;        // its place in that frame's walk through the scenes
        int settled = 0;      // frames in a row it has not changed
        bool mover = false;   // changed after it was merged: never merged again
        bool merged = false;  // a member of the batch of `cell`
        CellKey cell;
    };
    struct Batch {
        std::vector<const MeshRenderer*> members;
        GpuMesh gpu;
        bool dirty = true;
    };
    // A mesh to draw this frame, alone or as a merged batch.
    struct Item {
        const GpuMesh* mesh = nullptr;
        Mat4 model{1};
        Vec4 color{1};
        int layer = 0;
        bool unlit = false, castShadows = true;
        Surface surface = Surface::Plain;  // a batch has its surfaces in its vertices
        int members = 1;
        bool placed = false;  // a batch: already in the world, no model matrix
        bool ground = false;  // the batch of ground-like meshes: drawn last of the opaque ones
        Vec3 center{0};
        float radius = 0;
    };

public:
    struct Plane {
        Vec3 n;
        float d;
    };
    // One camera's view of the world this frame.
    struct View {
        Mat4 view{1}, proj{1}, viewProj{1};
        Vec3 position{0}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
        unsigned mask = ~0u;  // layers drawn
        std::array<Plane, 6> planes{};
        // How many pixels (shadow texels) a metre covers: at a distance of
        // one metre in a perspective view, anywhere in an orthographic one.
        float pixelsPerMetre = 1;
        bool orthographic = false;
        // In a shadow pass, which casters: the merged batches, the rest, or both.
        enum class Casters { All, Settled, Moving } casters = Casters::All;
        Vec3 sunDir{0, 1, 0};  // towards the sun
        Vec3 sunColor{1};
        const std::vector<Scene*>* scenes = nullptr;
    };

private:
    const GpuMesh* meshFor(const MeshRenderer& r);
    GpuMesh upload(const MeshData& data);
    void uploadInto(GpuMesh& m, const MeshData& data);  // its buffers made once, filled anew
    void drop(GpuMesh& m);
    // This frame's meshes: settled ones merged by cell, the rest one by one.
    void gather(const std::vector<Scene*>& scenes);
    // The steps of `gather`, in order.
    Track& observe(const MeshRenderer& r, const GpuMesh& mesh, int order);  // what changed since last frame
    void settle(Track& t, bool unchanged);  // into or out of its square's batch
    void listSingle(const Track& t);        // drawn on its own this frame
    void forgetVanished();                  // renderers no longer drawn leave their batches
    void rebuildDirtyBatches();
    void listBatches();
    void rebuild(Batch& batch);
    // `first`: the frame's first camera, which calls `beforeTarget` and clears
    // the window after its shadows.
    void drawCamera(const std::vector<Scene*>& scenes, Scene& scene, Camera& cam, Vec2 size,
                    const RenderQuality& q, Vec4 shown, bool first,
                    const std::function<void()>& beforeTarget);
    // True when a pass was drawn into the map (false when it was kept as it was).
    bool drawShadows(Scene& scene, const View& view, const RenderQuality& q);
    void clearWindow(Vec2 size);  // once a frame: after the first camera's shadows, before its pass
    // A square of the shadow map in texels, x0/y0 inclusive, x1/y1 exclusive.
    struct TexelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    // Where each caster was drawn into the kept map: what it was (mesh and
    // placement) and the texels it can darken.
    struct ShadowCaster {
        uint64_t key = 0;
        TexelRect rect;
        bool settled = false;  // a merged batch
        auto operator<(const ShadowCaster& o) const { return key < o.key; }
    };
    // A depth map from the sun kept from frame to frame, and what it holds.
    struct KeptMap {
        GLuint fbo = 0, tex = 0;
        Mat4 light{1};                    // the light's view it was drawn with
        std::vector<ShadowCaster> drawn;  // and its casters then, by key
        bool known = false;
        void keep(const Mat4& view, std::vector<ShadowCaster> casters) {
            light = view;
            drawn = std::move(casters);
            known = true;
        }
    };
    std::vector<ShadowCaster> shadowCasters(const View& light, int mapSize) const;
    // The parts of the map to draw again, or nothing when all of it must be.
    std::optional<std::vector<TexelRect>> shadowPatches(const std::vector<ShadowCaster>& drawn,
                                                        const std::vector<ShadowCaster>& now,
                                                        int mapSize) const;
    // Into `map`: the whole of it, or only `patches`, with `casters`.
    void drawShadowPass(Scene& scene, const View& light, int mapSize, KeptMap* map,
                        const std::vector<TexelRect>* patches, View::Casters casters);
    void drawSky(Scene& scene, const View& view);
    // One pass's meshes as they will be drawn: culled, each by the mesh its
    // size on the screen asks for, the movers merged, and in order.
    struct DrawList {
        struct Entry {
            const Item* item;
            const GpuMesh* mesh;  // the item's, or one with fewer triangles
            float distance;
            // Of a batch the view takes in part of, its runs of indices in
            // view (`runs` of them from `firstRun` in the list's); else all of it.
            int firstRun = 0, runs = 0;
            GLsizei count = 0;  // indices drawn
            int members = 1;    // meshes drawn
        };
        std::vector<Entry> opaque;       // near to far
        std::vector<Entry> transparent;  // far to near
        std::vector<GLsizei> runCounts;
        std::vector<const void*> runStarts;
    };
    DrawList listDraws(const View& view, bool shadowPass);  // valid until the next list
    // A batch's members in view as runs of the entry; false when none is.
    bool listPartsInView(const View& view, const GpuMesh& batch, DrawList& list, DrawList::Entry& entry);
    // Opaque meshes near to far, then `beforeTransparent` (the sky), then the
    // see-through ones far to near.
    void drawMeshes(Scene& scene, const View& view, bool shadowPass,
                    const std::function<void()>& beforeTransparent = {});
    // The same from a list made earlier; `handOverNearHalf` gives the near
    // half of the opaque triangles to the rasteriser before the rest.
    void submitDraws(Scene& scene, const View& view, bool shadowPass, const DrawList& list,
                     bool handOverNearHalf, const std::function<void()>& beforeTransparent = {});
    void drawEffects(Scene& scene, const View& view, const RenderQuality& q);
    void ensureShadowMap(int size);
    void uploadSurfaces();  // the town's surface atlas, once per renderer
    void makeSkyGrid();
    // The depth of what lies outside the frame's glass set to the nearest,
    // so that nothing drawn after it is shaded there.
    void maskOutsideGlass(Vec2 size);

    ShaderProgram lit_[3], depth_, sky_[2], sprite_;  // lit: no shadows, hard, soft; sky: grid, sun
    ShaderProgram vertexLit_;                         // lit at the vertices, at low
    ShaderProgram tube_;                              // the depth outside the glass
    ShaderProgram copyDepth_;                         // the merged map into the shadow map
    std::unordered_map<const MeshRenderer*, Track> tracks_;
    std::map<CellKey, Batch> batches_;
    std::vector<Item> items_;
    // One view's movers merged: by unlit (0, 1), the mesh, its buffers, its item.
    struct MoverMesh {
        MeshData data;
        GpuMesh gpu;
        Item item;
    };
    MoverMesh movers_[2];
    uint64_t frame_ = 0;
    uint64_t uploads_ = 0;
    std::map<int, GpuMesh> shapes_, coarseShapes_, mediumShapes_;
    std::map<std::string, GpuMesh, std::less<>> named_;
    GLuint emptyVao_ = 0;
    GLuint skyVao_ = 0, skyIbo_ = 0;  // the sky's grid: its cells' corners by number
    GLuint spriteVao_ = 0, spriteVbo_ = 0;
    GLuint surfaceTex_ = 0;
    int shadowSize_ = 0;
    Mat4 lightViewProj_{1};
    KeptMap shadow_;   // every caster: the map the lit shader reads
    KeptMap settled_;  // the merged batches alone: where a patch of `shadow_` starts
    bool shadowsOn_ = false;
    bool softShadows_ = true;
    bool vertexLighting_ = false;
    bool detailOn_ = true;     // the quality's: detail meshes drawn
    bool mergeMovers_ = true;  // the quality's: moving meshes merged on the CPU
    Vec3 glass_{0};            // this frame's: where a scope's glass shows the world
    DrawStats stats_;
};

}  // namespace engine::render
