#pragma once
// Navigation: a walkable surface built from the level, queries on it, and
// agents that walk it.
//
//   auto& nav = scene.system<NavMeshWorld>();
//   nav.build();                                  // from the static colliders
//   if (auto p = nav.samplePosition(randomPoint, 10)) agent.setDestination(*p);
//
// Built on Recast (voxelising the level into a polygon mesh) and Detour
// (queries on that mesh); their headers stay inside engine/nav/*.cpp.
//
// Sections: build settings and solid boxes - NavMeshWorld - NavMeshAgent -
// NavMeshStatic.
//
// Rules every part follows:
// - Distances are metres, angles degrees, speeds metres a second, times
//   scaled seconds (agents stand still while the time scale is 0).
// - The mesh is one flat-topped layer of walkable polygons per surface: the
//   ground, streets, roofs. Solid boxes are carved out of it and the agent's
//   radius is kept free around them, so no query ever lands inside a wall.
// - Heights on the mesh are exact for surfaces whose height is a multiple of
//   the cell height and within one cell height above the surface otherwise;
//   the edge of a step blends into the ground over about half a metre.
// - Steps count in whole cells: with the defaults an agent walks up 0.4 m.
// - Every query on a world that has not been built answers "nothing".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

class NavMeshAgent;
namespace detail {
struct NavMeshImpl;
}

// --- build settings and solid boxes ---------------------------------------------------

struct NavBuildSettings {
    float cellSize = 0.3f;       // horizontal voxel size, metres; smaller is finer and slower
    float cellHeight = 0.2f;     // vertical voxel size, metres
    float agentHeight = 1.8f;    // clearance needed above a walkable spot, metres
    float agentRadius = 0.4f;    // room kept free next to walls and edges, metres
    float agentMaxClimb = 0.5f;  // highest step walked up or down, metres
    float agentMaxSlope = 45;    // steepest walkable ground, degrees
    float boundsPadding = 1;     // margin around the level's bounds, metres
    float minRegionArea = 1;     // islands smaller than this vanish, square metres
    float maxEdgeLength = 12;    // longest polygon edge along walls, metres (0: no limit)
    // The level is voxelised in square tiles this wide, a few at a time (one
    // per build thread, at most four), so a build needs the memory of a few
    // tiles whatever the level's size; agents walk across the tiles' edges
    // as if there were none. 0: one tile over the whole level.
    float tileSize = 48;
};

// A solid box of the level (a building, a wall, a crate): its top is walkable
// when flat and wide enough, its footprint below the top is carved out. A box
// tilted off the upright (a ramp, a fallen beam) keeps only its surfaces.
struct NavBox {
    Vec3 center{0};  // world
    Vec3 size{1};    // full edge lengths along the box's own axes
    Quat rotation{1, 0, 0, 0};
};

// What became of a path request.
enum class NavPathStatus {
    Complete,  // the path reaches the goal
    Partial,   // the goal cannot be reached; the path ends at the nearest reachable spot
    Invalid,   // no path at all (start or goal off the mesh, or no mesh)
};

// --- the scene's navigation mesh ------------------------------------------------------

class NavMeshWorld : public SceneSystem {
public:
    explicit NavMeshWorld(Scene& scene);
    ~NavMeshWorld() override;
    NavMeshWorld(const NavMeshWorld&) = delete;
    NavMeshWorld& operator=(const NavMeshWorld&) = delete;

    // Builds the mesh from the scene's static geometry: box and mesh colliders
    // of active objects that are not triggers and have no rigidbody (or sit
    // under a NavMeshStatic that includes them). Box colliders are solid
    // boxes; mesh colliders give their triangles' upward faces. False (and no
    // mesh) when there is nothing walkable.
    bool build(const NavBuildSettings& settings = {});
    // The same from raw data: triangles (world space, three indices each,
    // faces wound clockwise seen from above are the walkable side) and solid
    // boxes. Out-of-range triangles are skipped.
    bool buildFromTriangles(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                            const std::vector<NavBox>& boxes = {}, const NavBuildSettings& settings = {});
    // Drops the mesh; agents keep their places and lose their paths.
    void clear();

    bool ready() const;
    const NavBuildSettings& settings() const { return settings_; }
    int polygonCount() const;
    float lastBuildMilliseconds() const { return lastBuildMs_; }  // the last build's voxels to polygons
    // Counts every build and clear; agents compare it to notice a new mesh.
    int generation() const { return generation_; }

    // The nearest point of the mesh to `point`, if one lies within `maxDistance`.
    std::optional<Vec3> samplePosition(Vec3 point, float maxDistance) const;
    // Corners of the shortest path over the mesh, from the start to the goal
    // (both first moved onto the mesh, within 2 m across and an agent height up
    // or down). True when the path reaches the goal; a partial path (the goal
    // is cut off) still fills `corners` up to the nearest reachable spot.
    bool findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, NavPathStatus* status = nullptr) const;
    // Walks a straight line over the mesh from `from` (moved onto the mesh)
    // towards `to`: the point where an edge of the mesh stops it, or nothing
    // when the way is clear (or `from` is off the mesh).
    std::optional<Vec3> raycast(Vec3 from, Vec3 to) const;

    // Moves the agents (scaled time).
    void animate(float dt, float realDt) override;

private:
    friend class NavMeshAgent;
    void addAgent(NavMeshAgent* agent);
    void removeAgent(NavMeshAgent* agent);
    bool install(std::unique_ptr<detail::NavMeshImpl> mesh, const NavBuildSettings& settings, float ms);
    void meshChanged();
    // How far a start or goal may lie off the mesh (half extents of the search box).
    Vec3 snapExtents() const;

    Scene& scene_;
    NavBuildSettings settings_;
    std::unique_ptr<detail::NavMeshImpl> mesh_;
    std::vector<NavMeshAgent*> agents_;
    float lastBuildMs_ = 0;
    int generation_ = 0;
};

// --- agents -----------------------------------------------------------------------------

// Walks its object over the scene's navigation mesh to a destination, along
// the corners of the shortest path, at `speed` in scaled time. The object's
// position is its feet: it is kept on the mesh (y snapped to the surface plus
// `baseOffset`). Paths are found at once, never in the background.
class NavMeshAgent : public Component {
    SNIPER_COMPONENT(NavMeshAgent)
public:
    float speed = 3.5f;          // top speed, m/s
    float angularSpeed = 120;    // turning rate while it faces its motion, degrees/s
    float acceleration = 8;      // m/s^2 for speeding up and braking at the end (<= 0: at once)
    float stoppingDistance = 0;  // stops this far (along the path) short of the destination, m
    // The agent's size, m: sets how far off the mesh it may stand and still be
    // put on it (twice the radius across, the height up or down). The room
    // kept free from walls is the mesh's own NavBuildSettings::agentRadius.
    float radius = 0.4f;
    float height = 1.8f;
    float baseOffset = 0;        // height of the object's position above the mesh, m
    bool isStopped = false;      // pauses the agent on its path; clearing it walks on
    bool updateRotation = true;  // turns the object (yaw) to face its motion at angularSpeed

    ~NavMeshAgent() override;

    // Finds a path from where the agent stands to the point (moved onto the
    // mesh) and starts walking it. False, and the old path dropped, when the
    // agent or the point is off the mesh or there is no mesh. A cut-off goal
    // still gives a path to the nearest reachable spot (pathStatus() Partial).
    bool setDestination(Vec3 target);
    // The end of the current (or last) path: the reachable point nearest to the
    // target asked for. Where the agent stands before any path was planned.
    Vec3 destination() const { return planned_ ? destination_ : feet_; }
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }
    NavPathStatus pathStatus() const { return pathStatus_; }
    // Distance along the path still to walk (0 without a path).
    float remainingDistance() const;
    // Corners still ahead, the destination last.
    std::vector<Vec3> remainingCorners() const;
    void resetPath();
    Vec3 velocity() const { return velocity_; }
    // Puts the agent at the point (moved onto the mesh when it is close) and
    // drops its path; false when the point is off the mesh (or the agent is
    // disabled: then the object is only moved there).
    bool warp(Vec3 position);
    bool isOnNavMesh() const;

    void onEnable() override;
    void onDisable() override;
    void reflect(Members& m) override;

private:
    friend class NavMeshWorld;
    // One frame of `dt` scaled seconds.
    void step(float dt);
    void noticeOutsideChanges();
    bool locate(Vec3 position);
    void placeObject();
    bool planTo(Vec3 target);
    void followPath(float dt);
    float nextSpeed(float toStop, float dt) const;
    void walk(float distance);
    void arrive();
    void faceMotion(float dt);
    float pathLengthFrom(Vec3 p) const;
    Vec3 searchExtents() const;

    NavMeshWorld* world_ = nullptr;  // the world it is registered with
    uint32_t polyRef_ = 0;           // the mesh polygon under the agent, 0 when off the mesh
    int meshGeneration_ = -1;        // the mesh `polyRef_` belongs to
    Vec3 feet_{0};                   // the agent's point on the mesh
    Vec3 placed_{0};                 // where the agent last put its object (to notice moves by game code)
    Vec3 target_{0};                 // the point last asked for (paths are planned again to it)
    Vec3 destination_{0};
    std::vector<Vec3> corners_;
    size_t nextCorner_ = 0;
    bool hasPath_ = false;
    bool planned_ = false;  // a path was ever planned
    NavPathStatus pathStatus_ = NavPathStatus::Invalid;
    float currentSpeed_ = 0;
    Vec3 velocity_{0};
};

// --- marking what the mesh is built from -------------------------------------------------

// Decides whether the colliders of its object and of the children below it
// count as level geometry for build(): `include` true takes them even when a
// (kinematic) rigidbody carries them (a lift platform that stands still),
// false leaves them out (a door that opens, a crate that gets knocked over).
class NavMeshStatic : public Component {
    SNIPER_COMPONENT(NavMeshStatic)
public:
    bool include = true;
    void reflect(Members& m) override;
};

}  // namespace engine
