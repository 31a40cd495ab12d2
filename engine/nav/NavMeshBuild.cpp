// The navigation mesh build, step by step: gather triangles (the level's and
// the solid boxes' faces) and sort them into square tiles; then for each tile
// voxelise them, keep the spans an agent can stand on, carve the boxes'
// footprints, keep the agent's radius off every edge, trace polygons and turn
// them into a Detour tile; last, join the tiles into one Detour mesh.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/nav/NavMesh_local.h"

namespace engine::detail {
namespace {

// Recast's stages, each freed with its own function as soon as the next one
// exists (and on every way out).
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// A tile's finished Detour data, owned until the mesh takes it.
struct TileData {
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0;
    float bmin[3]{}, bmax[3]{};
    TileData() = default;
    TileData(TileData&& o) noexcept : data(o.data), size(o.size), polygons(o.polygons) {
        rcVcopy(bmin, o.bmin);
        rcVcopy(bmax, o.bmax);
        o.data = nullptr;
    }
    TileData(const TileData&) = delete;
    TileData& operator=(const TileData&) = delete;
    TileData& operator=(TileData&&) = delete;
    ~TileData() { dtFree(data); }
    unsigned char* release() { return std::exchange(data, nullptr); }
};

// Triangles in Recast's flat layout.
struct Geometry {
    std::vector<float> verts;  // x, y, z per vertex
    std::vector<int> tris;     // three vertex indices per triangle

    int vertexCount() const { return static_cast<int>(verts.size() / 3); }
    int triangleCount() const { return static_cast<int>(tris.size() / 3); }
    int addVertex(Vec3 p) {
        verts.insert(verts.end(), {p.x, p.y, p.z});
        return vertexCount() - 1;
    }
};

// Recast's sizes in voxels, from the settings in metres.
struct VoxelSizes {
    int walkableHeight, walkableClimb, walkableRadius, minRegionArea, mergeRegionArea, maxEdgeLength;
};

VoxelSizes voxelSizes(const NavBuildSettings& s) {
    VoxelSizes v{};
    v.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / s.cellHeight)));
    v.walkableClimb = std::max(0, static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight)));
    v.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / s.cellSize)));
    const float cellArea = s.cellSize * s.cellSize;
    v.minRegionArea = std::max(0, static_cast<int>(std::round(s.minRegionArea / cellArea)));
    v.mergeRegionArea =
        std::max(v.minRegionArea, static_cast<int>(std::round(20 * s.minRegionArea / cellArea)));
    v.maxEdgeLength = std::max(0, static_cast<int>(s.maxEdgeLength / s.cellSize));
    return v;
}

bool sane(const NavBuildSettings& s) {
    return s.cellSize > 0.01f && s.cellHeight > 0.01f && s.agentHeight > 0 && s.agentRadius >= 0 &&
           s.agentMaxClimb >= 0 && s.agentMaxSlope > 0 && s.agentMaxSlope < 90 && s.boundsPadding >= 0 &&
           s.tileSize >= 0;
}

// --- step 1: the triangles ------------------------------------------------------------------

bool finite(Vec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Vertices that are not finite numbers are left out, with their triangles.
void addLevelTriangles(Geometry& g, const std::vector<Vec3>& vertices, const std::vector<int>& indices) {
    std::vector<int> index(vertices.size(), -1);
    for (size_t i = 0; i < vertices.size(); ++i)
        if (finite(vertices[i])) index[i] = g.addVertex(vertices[i]);
    const int n = static_cast<int>(vertices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        if (index[a] < 0 || index[b] < 0 || index[c] < 0) continue;
        g.tris.insert(g.tris.end(), {index[a], index[b], index[c]});
    }
}

bool finite(const NavBox& box) {
    return finite(box.center) && finite(box.size) && std::isfinite(box.rotation.w) &&
           finite(Vec3(box.rotation.x, box.rotation.y, box.rotation.z));
}

Vec3 boxAxis(const NavBox& box, int axis) {
    Vec3 e(0);
    e[axis] = 1;
    return box.rotation * e;
}

// The twelve faces of a box, each wound so that its walkable side is outside.
void addBoxTriangles(Geometry& g, const NavBox& box) {
    const Vec3 half = glm::abs(box.size) * 0.5f;
    const Vec3 ax = boxAxis(box, 0) * half.x, ay = boxAxis(box, 1) * half.y, az = boxAxis(box, 2) * half.z;
    auto corner = [&](int sx, int sy, int sz) {
        return box.center + ax * float(sx) + ay * float(sy) + az * float(sz);
    };
    auto face = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        // Recast's upward side is cross(b - a, c - a); turn the face outward.
        const Vec3 normal = glm::cross(b - a, c - a);
        if (glm::dot(normal, (a + c) * 0.5f - box.center) < 0) std::swap(b, d);
        const int ia = g.addVertex(a), ib = g.addVertex(b), ic = g.addVertex(c), id = g.addVertex(d);
        g.tris.insert(g.tris.end(), {ia, ib, ic, ia, ic, id});
    };
    face(corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1));
    face(corner(-1, 1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(-1, 1, 1));
    face(corner(-1, -1, -1), corner(-1, 1, -1), corner(-1, 1, 1), corner(-1, -1, 1));
    face(corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1));
    face(corner(-1, -1, -1), corner(1, -1, -1), corner(1, 1, -1), corner(-1, 1, -1));
    face(corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1));
}

// --- step 2: the tile grid ---------------------------------------------------------------------

// The level is voxelised in square tiles, a few at a time, so that the
// voxels in memory do not grow with the size of the ground. Every tile lies on the
// same cell grid and reads a border of cells from its neighbours, so the
// voxels inside a tile are the ones a single grid over the whole level would
// hold, and the polygons of neighbouring tiles meet edge to edge.
struct TileGrid {
    float bmin[3], bmax[3];  // the whole level's voxel bounds
    int tileCells = 0;       // side of a tile, cells
    int border = 0;          // cells read from the neighbours on every side
    int tilesX = 0, tilesZ = 0;
    float tileWidth = 0;  // side of a tile, metres
};

// The grid's floor sits just below a whole number of cells under the lowest
// point, so that surfaces at whole multiples of the cell height come out at
// their true height instead of one cell above it.
bool createGrid(const Geometry& g, const NavBuildSettings& s, const VoxelSizes& v, TileGrid& grid) {
    rcCalcBounds(g.verts.data(), g.vertexCount(), grid.bmin, grid.bmax);
    grid.bmin[0] -= s.boundsPadding;
    grid.bmin[2] -= s.boundsPadding;
    grid.bmax[0] += s.boundsPadding;
    grid.bmax[2] += s.boundsPadding;
    grid.bmin[1] = (std::floor(grid.bmin[1] / s.cellHeight) - 1) * s.cellHeight + 0.01f * s.cellHeight;
    grid.bmax[1] += s.agentHeight + s.cellHeight;
    // A level wider than this many cells (about 300 km at the default size)
    // is a stray point, not a level.
    constexpr float kMaxCells = 1e6f;
    if (!((grid.bmax[0] - grid.bmin[0]) / s.cellSize < kMaxCells) ||
        !((grid.bmax[2] - grid.bmin[2]) / s.cellSize < kMaxCells))
        return false;
    int w = 0, h = 0;
    rcCalcGridSize(grid.bmin, grid.bmax, s.cellSize, &w, &h);
    if (w <= 0 || h <= 0) return false;
    // A tile size of 0 (or one larger than the level) gives one tile over everything.
    const float cells = s.tileSize > 0 ? std::round(s.tileSize / s.cellSize) : 0;
    grid.tileCells =
        cells > 0 && cells < std::max(w, h) ? std::max(16, static_cast<int>(cells)) : std::max(w, h);
    // The radius is eroded from the border inwards and the regions need a few
    // cells more to settle; past that the border does not change the tile.
    grid.border = v.walkableRadius + 3;
    grid.tilesX = (w + grid.tileCells - 1) / grid.tileCells;
    grid.tilesZ = (h + grid.tileCells - 1) / grid.tileCells;
    grid.tileWidth = grid.tileCells * s.cellSize;
    // Every tile has a slot while the level is built (65536 tiles of 48 m make a 12 km square).
    return static_cast<long long>(grid.tilesX) * grid.tilesZ <= (1 << 16);
}

// The voxel bounds of tile (tx, tz) with its border.
void tileBounds(const TileGrid& grid, const NavBuildSettings& s, int tx, int tz, float bmin[3],
                float bmax[3]) {
    const float pad = grid.border * s.cellSize;
    bmin[0] = grid.bmin[0] + tx * grid.tileWidth - pad;
    bmin[1] = grid.bmin[1];
    bmin[2] = grid.bmin[2] + tz * grid.tileWidth - pad;
    bmax[0] = grid.bmin[0] + (tx + 1) * grid.tileWidth + pad;
    bmax[1] = grid.bmax[1];
    bmax[2] = grid.bmin[2] + (tz + 1) * grid.tileWidth + pad;
}

// The range of tiles whose bordered bounds overlap [lo, hi] on the ground plane.
struct TileRange {
    int x0, z0, x1, z1;
};

TileRange tilesOver(const TileGrid& grid, const NavBuildSettings& s, float loX, float loZ, float hiX,
                    float hiZ) {
    const float pad = grid.border * s.cellSize;
    auto index = [&](float at, float origin, int count) {
        const float t = std::floor((at - origin) / grid.tileWidth);
        return static_cast<int>(std::clamp(t, 0.f, static_cast<float>(count - 1)));
    };
    return {index(loX - pad, grid.bmin[0], grid.tilesX), index(loZ - pad, grid.bmin[2], grid.tilesZ),
            index(hiX + pad, grid.bmin[0], grid.tilesX), index(hiZ + pad, grid.bmin[2], grid.tilesZ)};
}

// For every tile, the triangles that may touch it (by their bounds on the ground plane).
std::vector<std::vector<int>> trianglesByTile(const Geometry& g, const TileGrid& grid,
                                              const NavBuildSettings& s) {
    std::vector<std::vector<int>> byTile(static_cast<size_t>(grid.tilesX) * grid.tilesZ);
    for (int t = 0; t < g.triangleCount(); ++t) {
        float lo[2] = {FLT_MAX, FLT_MAX}, hi[2] = {-FLT_MAX, -FLT_MAX};
        for (int k = 0; k < 3; ++k) {
            const float* p = &g.verts[g.tris[t * 3 + k] * 3];
            lo[0] = std::min(lo[0], p[0]), hi[0] = std::max(hi[0], p[0]);
            lo[1] = std::min(lo[1], p[2]), hi[1] = std::max(hi[1], p[2]);
        }
        const TileRange r = tilesOver(grid, s, lo[0], lo[1], hi[0], hi[1]);
        for (int z = r.z0; z <= r.z1; ++z)
            for (int x = r.x0; x <= r.x1; ++x) byTile[static_cast<size_t>(z) * grid.tilesX + x].push_back(t);
    }
    return byTile;
}

bool rasterize(rcContext& ctx, const Geometry& g, const std::vector<unsigned char>& areas,
               const std::vector<int>& triangles, const VoxelSizes& v, rcHeightfield& solid) {
    std::vector<int> tris;
    std::vector<unsigned char> triAreas;
    tris.reserve(triangles.size() * 3);
    triAreas.reserve(triangles.size());
    for (int t : triangles) {
        tris.insert(tris.end(), g.tris.begin() + t * 3, g.tris.begin() + t * 3 + 3);
        triAreas.push_back(areas[t]);
    }
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), g.vertexCount(), tris.data(), triAreas.data(),
                              static_cast<int>(triangles.size()), solid, v.walkableClimb))
        return false;
    // Steps an agent can climb stay walkable; ledges and low ceilings do not.
    rcFilterLowHangingWalkableObstacles(&ctx, v.walkableClimb, solid);
    rcFilterLedgeSpans(&ctx, v.walkableHeight, v.walkableClimb, solid);
    rcFilterWalkableLowHeightSpans(&ctx, v.walkableHeight, solid);
    return true;
}

// --- step 3: carving the solid boxes ----------------------------------------------------------

// Recast only sees surfaces, so the ground under a box and the floor of its
// hollow inside would stay walkable. Everything from a climb below the box's
// bottom to half a cell under its top is taken out; the top itself stays.
// Tilted boxes (ramps, fallen beams) keep their surfaces as they are.
void carveBox(rcContext& ctx, const NavBox& box, const NavBuildSettings& s, rcCompactHeightfield& open) {
    const Vec3 half = glm::abs(box.size) * 0.5f;
    int up = -1;
    for (int i = 0; i < 3; ++i)
        if (std::abs(boxAxis(box, i).y) > 0.999f) up = i;
    if (up < 0) return;
    const int u = (up + 1) % 3, w = (up + 2) % 3;
    const Vec3 du = boxAxis(box, u) * half[u], dw = boxAxis(box, w) * half[w];
    const float bottom = box.center.y - half[up] - s.agentMaxClimb;
    const float top = box.center.y + half[up] - 0.5f * s.cellHeight;
    if (top <= bottom) return;
    const bool aligned = std::abs(du.x) < 1e-4f * half[u] || std::abs(du.z) < 1e-4f * half[u];
    if (aligned) {
        const Vec3 extent = glm::abs(du) + glm::abs(dw);
        const float bmin[3] = {box.center.x - extent.x, bottom, box.center.z - extent.z};
        const float bmax[3] = {box.center.x + extent.x, top, box.center.z + extent.z};
        rcMarkBoxArea(&ctx, bmin, bmax, RC_NULL_AREA, open);
        return;
    }
    const Vec3 c = box.center;
    const Vec3 footprint[4] = {c - du - dw, c + du - dw, c + du + dw, c - du + dw};
    float verts[12];
    for (int i = 0; i < 4; ++i) {
        verts[i * 3 + 0] = footprint[i].x;
        verts[i * 3 + 1] = c.y;
        verts[i * 3 + 2] = footprint[i].z;
    }
    rcMarkConvexPolyArea(&ctx, verts, 4, bottom, top, RC_NULL_AREA, open);
}

// --- step 4: one tile, voxels to polygons ---------------------------------------------------

struct TileJob {
    const Geometry& geometry;
    const std::vector<unsigned char>& areas;  // per triangle: walkable or not
    const std::vector<NavBox>& boxes;
    const NavBuildSettings& settings;
    const VoxelSizes& sizes;
    const TileGrid& grid;
};

bool boxTouches(const NavBox& box, const float bmin[3], const float bmax[3]) {
    const Vec3 half = glm::abs(box.size) * 0.5f;
    Vec3 extent(0);
    for (int i = 0; i < 3; ++i) extent += glm::abs(boxAxis(box, i)) * half[i];
    return box.center.x + extent.x >= bmin[0] && box.center.x - extent.x <= bmax[0] &&
           box.center.z + extent.z >= bmin[2] && box.center.z - extent.z <= bmax[2];
}

// Builds tile (tx, tz). True with no data when nothing walkable lies in it.
bool buildTile(const TileJob& job, int tx, int tz, const std::vector<int>& triangles, TileData& out,
               std::string& error) {
    const NavBuildSettings& s = job.settings;
    const VoxelSizes& v = job.sizes;
    if (triangles.empty()) return true;
    rcContext ctx(false);
    float bmin[3], bmax[3];
    tileBounds(job.grid, s, tx, tz, bmin, bmax);
    const int side = job.grid.tileCells + 2 * job.grid.border;

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, side, side, bmin, bmax, s.cellSize, s.cellHeight))
        return error = "voxel grid", false;
    if (!rasterize(ctx, job.geometry, job.areas, triangles, v, *solid)) return error = "rasterising", false;
    RecastPtr<rcCompactHeightfield> open(rcAllocCompactHeightfield());
    if (!open || !rcBuildCompactHeightfield(&ctx, v.walkableHeight, v.walkableClimb, *solid, *open))
        return error = "open spans", false;
    solid.reset();
    for (const NavBox& box : job.boxes)
        if (boxTouches(box, bmin, bmax)) carveBox(ctx, box, s, *open);
    if (v.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, v.walkableRadius, *open))
        return error = "keeping the radius off the edges", false;
    if (!rcBuildDistanceField(&ctx, *open)) return error = "distance field", false;
    if (!rcBuildRegions(&ctx, *open, job.grid.border, v.minRegionArea, v.mergeRegionArea))
        return error = "regions", false;
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *open, 1.3f, v.maxEdgeLength, *contours, RC_CONTOUR_TESS_WALL_EDGES))
        return error = "contours", false;
    if (contours->nconts == 0) return true;
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, DT_VERTS_PER_POLYGON, *polys))
        return error = "polygons (too many vertices for one tile?)", false;
    contours.reset();
    if (polys->npolys == 0) return true;
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *open, 2 * s.cellSize, s.cellHeight, *detail))
        return error = "detail heights", false;
    open.reset();
    // Recast lifts the detail vertices by one cell height but not the
    // polygons' own vertices, which Detour keeps; bring them level again, or
    // every step and ramp would float a cell above the ground beside it.
    for (int i = 0; i < detail->nverts; ++i) detail->verts[i * 3 + 1] -= s.cellHeight;
    // Recast leaves the flags at 0, which Detour's filter would skip.
    for (int i = 0; i < polys->npolys; ++i) {
        const bool walkable = polys->areas[i] != RC_NULL_AREA;
        polys->areas[i] = walkable ? kGroundArea : RC_NULL_AREA;
        polys->flags[i] = walkable ? kWalkFlag : 0;
    }

    dtNavMeshCreateParams p{};
    p.verts = polys->verts;
    p.vertCount = polys->nverts;
    p.polys = polys->polys;
    p.polyAreas = polys->areas;
    p.polyFlags = polys->flags;
    p.polyCount = polys->npolys;
    p.nvp = polys->nvp;
    p.detailMeshes = detail->meshes;
    p.detailVerts = detail->verts;
    p.detailVertsCount = detail->nverts;
    p.detailTris = detail->tris;
    p.detailTriCount = detail->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    p.tileX = tx;
    p.tileY = tz;
    rcVcopy(p.bmin, polys->bmin);
    rcVcopy(p.bmax, polys->bmax);
    p.cs = s.cellSize;
    p.ch = s.cellHeight;
    p.buildBvTree = true;
    if (!dtCreateNavMeshData(&p, &out.data, &out.size)) return error = "detour data", false;
    out.polygons = polys->npolys;
    rcVcopy(out.bmin, polys->bmin);
    rcVcopy(out.bmax, polys->bmax);
    return true;
}

// --- step 5: the Detour mesh ------------------------------------------------------------------

int bitsFor(unsigned n) {
    int bits = 0;
    while ((1u << bits) < n) ++bits;
    return bits;
}

std::unique_ptr<NavMeshImpl> makeDetourMesh(const TileGrid& grid, std::vector<TileData>& tiles,
                                            std::string& error) {
    int maxPolys = 0;
    auto impl = std::make_unique<NavMeshImpl>();
    impl->boundsMin = Vec3(FLT_MAX);
    impl->boundsMax = Vec3(-FLT_MAX);
    for (const TileData& t : tiles) {
        maxPolys = std::max(maxPolys, t.polygons);
        impl->polygonCount += t.polygons;
        impl->boundsMin = glm::min(impl->boundsMin, Vec3(t.bmin[0], t.bmin[1], t.bmin[2]));
        impl->boundsMax = glm::max(impl->boundsMax, Vec3(t.bmax[0], t.bmax[1], t.bmax[2]));
    }
    // Polygon references are 32 bits: tile, polygon and at least 10 bits of salt.
    if (bitsFor(static_cast<unsigned>(tiles.size())) + bitsFor(static_cast<unsigned>(maxPolys)) > 22)
        return error = "too many tiles or polygons for one mesh", nullptr;

    dtNavMeshParams params{};
    rcVcopy(params.orig, grid.bmin);
    params.tileWidth = grid.tileWidth;
    params.tileHeight = grid.tileWidth;
    params.maxTiles = static_cast<int>(tiles.size());
    params.maxPolys = maxPolys;
    impl->mesh.reset(dtAllocNavMesh());
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(&params))) return error = "detour mesh", nullptr;
    // The mesh owns a tile's data once it has taken it; a refused tile stays ours.
    for (TileData& t : tiles) {
        if (dtStatusFailed(impl->mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr)))
            return error = "detour tile", nullptr;
        t.release();
    }
    impl->query.reset(dtAllocNavMeshQuery());
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), 4096)))
        return error = "detour query", nullptr;
    impl->filter.setIncludeFlags(kWalkFlag);
    impl->filter.setExcludeFlags(0);
    return impl;
}

}  // namespace

std::unique_ptr<NavMeshImpl> buildNavMesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                          const std::vector<NavBox>& boxes, const NavBuildSettings& settings,
                                          std::string& error) {
    if (!sane(settings)) return error = "settings out of range", nullptr;
    Geometry geometry;
    addLevelTriangles(geometry, vertices, indices);
    std::vector<NavBox> solids;
    for (const NavBox& box : boxes)
        if (finite(box)) solids.push_back(box), addBoxTriangles(geometry, box);
    if (geometry.triangleCount() == 0) return error = "no triangles", nullptr;

    const VoxelSizes v = voxelSizes(settings);
    TileGrid grid;
    if (!createGrid(geometry, settings, v, grid)) return error = "voxel grid (level too wide?)", nullptr;
    std::vector<unsigned char> areas(geometry.triangleCount(), RC_NULL_AREA);
    {
        rcContext ctx(false);
        rcMarkWalkableTriangles(&ctx, settings.agentMaxSlope, geometry.verts.data(), geometry.vertexCount(),
                                geometry.tris.data(), geometry.triangleCount(), areas.data());
    }
    const auto byTile = trianglesByTile(geometry, grid, settings);
    const TileJob job{geometry, areas, solids, settings, v, grid};
    // Tiles do not depend on each other: a few workers take them in turn, each
    // holding one tile's voxels at a time. The result is the same in any order.
    const int count = grid.tilesX * grid.tilesZ;
    std::vector<TileData> built(static_cast<size_t>(count));
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::mutex errorLock;
    auto work = [&] {
        std::string tileError;
        for (int i = next++; i < count && !failed; i = next++)
            if (!buildTile(job, i % grid.tilesX, i / grid.tilesX, byTile[i], built[i], tileError)) {
                const std::lock_guard<std::mutex> hold(errorLock);
                if (!failed.exchange(true)) error = tileError;
            }
    };
    const int workers =
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::min(4, count));
    {
        std::vector<std::jthread> helpers;
        for (int i = 1; i < workers; ++i) helpers.emplace_back(work);
        work();
    }
    if (failed) return nullptr;
    std::vector<TileData> tiles;
    for (TileData& tile : built)
        if (tile.data) tiles.push_back(std::move(tile));
    if (tiles.empty()) return error = "nothing walkable", nullptr;
    return makeDetourMesh(grid, tiles, error);
}

}  // namespace engine::detail
