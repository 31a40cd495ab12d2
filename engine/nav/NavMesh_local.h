#pragma once
// Inside the navigation module: the built Detour mesh, its query object and
// the few queries that agents and NavMeshWorld share. Only engine/nav/*.cpp
// include this (it brings in Detour's headers).
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/nav/Navigation.h"

namespace engine::detail {

// Area and flag given to every walkable polygon.
inline constexpr unsigned char kGroundArea = 0;
inline constexpr unsigned short kWalkFlag = 1;

struct NavMeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

// A point on the mesh and the polygon it lies on.
struct NavSpot {
    dtPolyRef ref = 0;
    Vec3 point{0};
};

struct NavMeshImpl {
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, NavMeshDeleter> query;
    dtQueryFilter filter;  // walkable polygons, every area at cost 1
    int polygonCount = 0;
    Vec3 boundsMin{0}, boundsMax{0};  // around every tile's polygons

    // The nearest point of the mesh within the box of `halfExtents` around
    // `p`, by straight-line distance.
    std::optional<NavSpot> nearest(Vec3 p, Vec3 halfExtents) const;
    // The height of the surface of polygon `ref` under `p` (p.y when outside it).
    float heightAt(dtPolyRef ref, Vec3 p) const;
    // Shortest path corners from `start` to `goal`, both already on the mesh.
    NavPathStatus path(const NavSpot& start, const NavSpot& goal, std::vector<Vec3>& corners) const;
    // Slides from `start` towards `target` over the surface; the spot reached.
    NavSpot moveAlong(const NavSpot& start, Vec3 target) const;
};

// The Recast build: from triangles and solid boxes to a Detour mesh.
// Null (and `error` says which step) when nothing walkable came out.
std::unique_ptr<NavMeshImpl> buildNavMesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                          const std::vector<NavBox>& boxes, const NavBuildSettings& settings,
                                          std::string& error);

}  // namespace engine::detail
