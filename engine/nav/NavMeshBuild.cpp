// The navigation mesh build, step by step: gather triangles (the level's and
// the solid boxes' faces), voxelise them, keep the spans an agent can stand
// on, carve the boxes' footprints, keep the agent's radius off every edge,
// then trace polygons and hand them to Detour.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/NavMesh_local.h"

namespace engine::detail {
namespace {

// Everything Recast frees with its own functions, freed on every way out.
struct RecastData {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* open = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polys = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    RecastData() = default;
    RecastData(const RecastData&) = delete;
    RecastData& operator=(const RecastData&) = delete;
    ~RecastData() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(open);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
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
           s.agentMaxClimb >= 0 && s.agentMaxSlope > 0 && s.agentMaxSlope < 90 && s.boundsPadding >= 0;
}

// --- step 1: the triangles ------------------------------------------------------------------

void addLevelTriangles(Geometry& g, const std::vector<Vec3>& vertices, const std::vector<int>& indices) {
    const int base = g.vertexCount();
    for (const Vec3& v : vertices) g.addVertex(v);
    const int n = static_cast<int>(vertices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        g.tris.insert(g.tris.end(), {base + a, base + b, base + c});
    }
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

// --- step 2: the voxel grid -------------------------------------------------------------------

// The grid's floor sits just below a whole number of cells under the lowest
// point, so that surfaces at whole multiples of the cell height come out at
// their true height instead of one cell above it.
bool createGrid(rcContext& ctx, const Geometry& g, const NavBuildSettings& s, rcHeightfield& solid) {
    float bmin[3], bmax[3];
    rcCalcBounds(g.verts.data(), g.vertexCount(), bmin, bmax);
    bmin[0] -= s.boundsPadding;
    bmin[2] -= s.boundsPadding;
    bmax[0] += s.boundsPadding;
    bmax[2] += s.boundsPadding;
    bmin[1] = (std::floor(bmin[1] / s.cellHeight) - 1) * s.cellHeight + 0.01f * s.cellHeight;
    bmax[1] += s.agentHeight + s.cellHeight;
    int w = 0, h = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &w, &h);
    return w > 0 && h > 0 && rcCreateHeightfield(&ctx, solid, w, h, bmin, bmax, s.cellSize, s.cellHeight);
}

bool rasterize(rcContext& ctx, const Geometry& g, const NavBuildSettings& s, const VoxelSizes& v,
               rcHeightfield& solid) {
    std::vector<unsigned char> areas(g.triangleCount(), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, s.agentMaxSlope, g.verts.data(), g.vertexCount(), g.tris.data(),
                            g.triangleCount(), areas.data());
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), g.vertexCount(), g.tris.data(), areas.data(),
                              g.triangleCount(), solid, v.walkableClimb))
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

// --- step 4: polygons ---------------------------------------------------------------------------

bool buildPolygons(rcContext& ctx, const NavBuildSettings& s, const VoxelSizes& v, RecastData& r,
                   std::string& error) {
    if (!rcBuildDistanceField(&ctx, *r.open)) return error = "distance field", false;
    if (!rcBuildRegions(&ctx, *r.open, 0, v.minRegionArea, v.mergeRegionArea))
        return error = "regions", false;
    if (!rcBuildContours(&ctx, *r.open, 1.3f, v.maxEdgeLength, *r.contours, RC_CONTOUR_TESS_WALL_EDGES))
        return error = "contours", false;
    if (r.contours->nconts == 0) return error = "nothing walkable", false;
    if (!rcBuildPolyMesh(&ctx, *r.contours, DT_VERTS_PER_POLYGON, *r.polys))
        return error = "polygons (too many vertices for one mesh?)", false;
    if (!rcBuildPolyMeshDetail(&ctx, *r.polys, *r.open, 2 * s.cellSize, s.cellHeight, *r.detail))
        return error = "detail heights", false;
    if (r.polys->npolys == 0) return error = "nothing walkable", false;
    // Recast lifts the detail vertices by one cell height but not the
    // polygons' own vertices, which Detour keeps; bring them level again, or
    // every step and ramp would float a cell above the ground beside it.
    for (int i = 0; i < r.detail->nverts; ++i) r.detail->verts[i * 3 + 1] -= s.cellHeight;
    // Recast leaves the flags at 0, which Detour's filter would skip.
    for (int i = 0; i < r.polys->npolys; ++i) {
        const bool walkable = r.polys->areas[i] != RC_NULL_AREA;
        r.polys->areas[i] = walkable ? kGroundArea : RC_NULL_AREA;
        r.polys->flags[i] = walkable ? kWalkFlag : 0;
    }
    return true;
}

// --- step 5: the Detour mesh ------------------------------------------------------------------

std::unique_ptr<NavMeshImpl> makeDetourMesh(const NavBuildSettings& s, const RecastData& r,
                                            std::string& error) {
    const rcPolyMesh& pm = *r.polys;
    const rcPolyMeshDetail& dm = *r.detail;
    dtNavMeshCreateParams p{};
    p.verts = pm.verts;
    p.vertCount = pm.nverts;
    p.polys = pm.polys;
    p.polyAreas = pm.areas;
    p.polyFlags = pm.flags;
    p.polyCount = pm.npolys;
    p.nvp = pm.nvp;
    p.detailMeshes = dm.meshes;
    p.detailVerts = dm.verts;
    p.detailVertsCount = dm.nverts;
    p.detailTris = dm.tris;
    p.detailTriCount = dm.ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, pm.bmin);
    rcVcopy(p.bmax, pm.bmax);
    p.cs = s.cellSize;
    p.ch = s.cellHeight;
    p.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return error = "detour data", nullptr;
    auto impl = std::make_unique<NavMeshImpl>();
    impl->mesh.reset(dtAllocNavMesh());
    // The mesh owns the data once it has taken it; a refused tile stays ours.
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return error = "detour mesh", nullptr;
    }
    impl->query.reset(dtAllocNavMeshQuery());
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), 4096)))
        return error = "detour query", nullptr;
    impl->filter.setIncludeFlags(kWalkFlag);
    impl->filter.setExcludeFlags(0);
    impl->polygonCount = pm.npolys;
    return impl;
}

}  // namespace

std::unique_ptr<NavMeshImpl> buildNavMesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                          const std::vector<NavBox>& boxes, const NavBuildSettings& settings,
                                          std::string& error) {
    if (!sane(settings)) return error = "settings out of range", nullptr;
    Geometry geometry;
    addLevelTriangles(geometry, vertices, indices);
    for (const NavBox& box : boxes) addBoxTriangles(geometry, box);
    if (geometry.triangleCount() == 0) return error = "no triangles", nullptr;

    rcContext ctx(false);
    RecastData r;
    const VoxelSizes v = voxelSizes(settings);
    if (!createGrid(ctx, geometry, settings, *r.solid)) return error = "voxel grid", nullptr;
    if (!rasterize(ctx, geometry, settings, v, *r.solid)) return error = "rasterising", nullptr;
    if (!rcBuildCompactHeightfield(&ctx, v.walkableHeight, v.walkableClimb, *r.solid, *r.open))
        return error = "open spans", nullptr;
    for (const NavBox& box : boxes) carveBox(ctx, box, settings, *r.open);
    if (v.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, v.walkableRadius, *r.open))
        return error = "keeping the radius off the edges", nullptr;
    if (!buildPolygons(ctx, settings, v, r, error)) return nullptr;
    return makeDetourMesh(settings, r, error);
}

}  // namespace engine::detail
