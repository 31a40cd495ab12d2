// The scene's navigation mesh: building from raw data, the queries, and
// moving the agents every frame.
#include <DetourCommon.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/NavMesh_local.h"

namespace engine {
namespace detail {
namespace {

// The longest corridor of polygons path() asks Detour for. A longer one is cut at this length, so
// its last polygon is not the goal's and the result is Partial.
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxVisited = 16;

const float* ptr(const Vec3& v) {
    return &v.x;
}

// nearest() relies on this to turn NaN and infinity away before they reach the box arithmetic and
// Detour.
bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Keeps the polygon whose closest point is nearest in a straight line.
// (Detour's own nearest-polygon search prefers polygons straight below the
// point, which is not what "nearest point within a radius" means.)
class NearestPolygon : public dtPolyQuery {
public:
    NearestPolygon(const dtNavMeshQuery& query, Vec3 point) : query_(query), point_(point) {}
    // Detour calls this once per batch of polygons, so the best spot so far lives in the members
    // and carries over between calls. On equal distances the first polygon found stays.
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            Vec3 closest;
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], ptr(point_), &closest.x, nullptr)))
                continue;
            const float d = glm::distance(closest, point_);
            if (d < bestDistance) {
                bestDistance = d;
                best = {refs[i], closest};
            }
        }
    }
    // Its ref stays 0 until a polygon qualifies, which is how nearest() recognises an empty
    // search.
    NavSpot best;
    float bestDistance = FLT_MAX;

private:
    const dtNavMeshQuery& query_;
    Vec3 point_;
};

}  // namespace

std::optional<NavSpot> NavMeshImpl::nearest(Vec3 p, Vec3 halfExtents) const {
    if (!finite(p) || !finite(halfExtents)) return std::nullopt;
    // Detour visits every tile slot the box covers, so search only the part
    // of the box that overlaps the mesh (a wide search would walk millions).
    const Vec3 lo = glm::max(p - halfExtents, boundsMin), hi = glm::min(p + halfExtents, boundsMax);
    // On any axis, lo above hi means that the box misses the mesh's bounds altogether.
    if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return std::nullopt;
    // With p.x = 10, a half extent of 5 and a mesh from 0 to 12, the box becomes 5 to 12: centre
    // 8.5, extent 3.5. Distances are still measured from p, not from this centre.
    const Vec3 center = (lo + hi) * 0.5f, extents = (hi - lo) * 0.5f;
    NearestPolygon search(*query, p);
    query->queryPolygons(ptr(center), ptr(extents), &filter, &search);
    if (search.best.ref == 0) return std::nullopt;
    return search.best;
}

float NavMeshImpl::heightAt(dtPolyRef ref, Vec3 p) const {
    Vec3 closest;
    // A polygon reference that Detour rejects leaves the caller's height unchanged.
    if (dtStatusFailed(query->closestPointOnPoly(ref, ptr(p), &closest.x, nullptr))) return p.y;
    return closest.y;
}

NavPathStatus NavMeshImpl::path(const NavSpot& start, const NavSpot& goal, std::vector<Vec3>& corners) const {
    corners.clear();
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int count = 0;
    const dtStatus found = query->findPath(start.ref, goal.ref, ptr(start.point), ptr(goal.point), &filter,
                                           polys.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(found) || count == 0) return NavPathStatus::Invalid;
    // A cut-off goal: walk to the point of the last polygon reached that is nearest to it.
    const bool complete = polys[count - 1] == goal.ref;
    Vec3 end = goal.point;
    if (!complete) query->closestPointOnPoly(polys[count - 1], ptr(goal.point), &end.x, nullptr);

    // The path can bend once at each of the count - 1 edges between polygons, plus its start and
    // end. Three polygons give at most 2 + 2 = 4 corners, which fit in the 5 slots.
    const int maxCorners = count + 2;
    std::vector<float> points(maxCorners * 3);
    std::vector<unsigned char> flags(maxCorners);
    std::vector<dtPolyRef> refs(maxCorners);
    int cornerCount = 0;
    if (dtStatusFailed(query->findStraightPath(ptr(start.point), ptr(end), polys.data(), count, points.data(),
                                               flags.data(), refs.data(), &cornerCount, maxCorners)) ||
        cornerCount == 0)
        return NavPathStatus::Invalid;
    for (int i = 0; i < cornerCount; ++i) {
        Vec3 c(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
        // Corners come on the coarse polygons; take the height of the finer surface.
        if (refs[i]) c.y = heightAt(refs[i], c);
        corners.push_back(c);
    }
    return complete ? NavPathStatus::Complete : NavPathStatus::Partial;
}

NavSpot NavMeshImpl::moveAlong(const NavSpot& start, Vec3 target) const {
    dtPolyRef visited[kMaxVisited];
    int count = 0;
    Vec3 reached = start.point;
    if (dtStatusFailed(query->moveAlongSurface(start.ref, ptr(start.point), ptr(target), &filter, &reached.x,
                                               visited, &count, kMaxVisited)) ||
        count == 0)
        return start;
    // The last polygon visited is the one under the reached point, so ref and point stay a
    // matching pair for the next move.
    NavSpot out{visited[count - 1], reached};
    // moveAlongSurface does not put its result on the surface's height, so it is looked up here.
    out.point.y = heightAt(out.ref, reached);
    return out;
}

}  // namespace detail

// --- the world --------------------------------------------------------------------------------

NavMeshWorld::NavMeshWorld(Scene& scene) : scene_(scene) {}

NavMeshWorld::~NavMeshWorld() {
    // The world does not own its agents. Those that outlive it must not keep a pointer to it.
    for (NavMeshAgent* a : agents_) a->world_ = nullptr;
}

bool NavMeshWorld::buildFromTriangles(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                      const std::vector<NavBox>& boxes, const NavBuildSettings& settings) {
    const auto begin = std::chrono::steady_clock::now();
    std::string error;
    auto mesh = detail::buildNavMesh(vertices, indices, boxes, settings, error);
    const std::chrono::duration<float, std::milli> took = std::chrono::steady_clock::now() - begin;
    if (!mesh) logWarning("navigation mesh of scene '" + scene_.name() + "' not built: " + error);
    // A failed build is installed too: the null mesh replaces the previous one, and install()
    // returns false.
    return install(std::move(mesh), settings, took.count());
}

bool NavMeshWorld::install(std::unique_ptr<detail::NavMeshImpl> mesh, const NavBuildSettings& settings,
                           float ms) {
    mesh_ = std::move(mesh);
    settings_ = settings;
    lastBuildMs_ = ms;
    // Comes last because agents react during this call and must already see the new mesh and
    // settings.
    meshChanged();
    return mesh_ != nullptr;
}

void NavMeshWorld::clear() {
    mesh_.reset();
    meshChanged();
}

// Agents find their polygons on the new mesh (and plan their paths again) at once.
void NavMeshWorld::meshChanged() {
    // Raised before the agents are told, so that their stored generation no longer matches.
    ++generation_;
    // Indexed, with the size read on every pass, so that a change to the list during a call leaves
    // no invalid iterator behind.
    for (size_t i = 0; i < agents_.size(); ++i) agents_[i]->noticeOutsideChanges();
}

bool NavMeshWorld::ready() const {
    return mesh_ != nullptr;
}

int NavMeshWorld::polygonCount() const {
    return mesh_ ? mesh_->polygonCount : 0;
}

Vec3 NavMeshWorld::snapExtents() const {
    // Half extents: with the default height of 1.8 the search box is 4 m by 3.6 m by 4 m.
    return Vec3(2, settings_.agentHeight, 2);
}

std::optional<Vec3> NavMeshWorld::samplePosition(Vec3 point, float maxDistance) const {
    // Written as a negation so that NaN is refused along with negative distances. Infinity passes
    // and is capped below, because nearest() refuses extents that are not finite.
    if (!mesh_ || !(maxDistance >= 0)) return std::nullopt;
    // An endless radius searches the whole level.
    auto spot = mesh_->nearest(point, Vec3(std::min(maxDistance, 1e6f)));
    // The search covers a box, whose corners lie beyond the radius: a point offset by (3, 0, 4) is
    // inside the box for a maxDistance of 4 but 5 m away.
    if (!spot || glm::distance(spot->point, point) > maxDistance) return std::nullopt;
    return spot->point;
}

bool NavMeshWorld::findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, NavPathStatus* status) const {
    // Cleared here as well, since path() is not reached without a mesh or when either end finds no
    // spot.
    corners.clear();
    NavPathStatus result = NavPathStatus::Invalid;
    if (mesh_) {
        auto start = mesh_->nearest(from, snapExtents());
        auto goal = mesh_->nearest(to, snapExtents());
        if (start && goal) result = mesh_->path(*start, *goal, corners);
    }
    if (status) *status = result;
    return result == NavPathStatus::Complete;
}

std::optional<Vec3> NavMeshWorld::raycast(Vec3 from, Vec3 to) const {
    if (!mesh_ || !std::isfinite(to.x) || !std::isfinite(to.z)) return std::nullopt;
    auto start = mesh_->nearest(from, snapExtents());
    if (!start) return std::nullopt;
    float t = FLT_MAX;
    Vec3 normal;
    dtPolyRef visited[256];
    int count = 0;
    if (dtStatusFailed(mesh_->query->raycast(start->ref, &start->point.x, &to.x, &mesh_->filter, &t,
                                             &normal.x, visited, &count, 256)))
        return std::nullopt;
    if (t == FLT_MAX || count == 0) return std::nullopt;  // the whole way lies on the mesh
    // t is the fraction of the way covered before the edge: from x = 0 towards x = 10, t = 0.3
    // puts the hit at x = 3.
    Vec3 hit = start->point + (to - start->point) * t;
    hit.y = mesh_->heightAt(visited[count - 1], hit);
    return hit;
}

void NavMeshWorld::animate(float dt, float realDt) {
    (void)realDt;
    // While the time scale is 0 no agent is stepped.
    if (dt <= 0) return;
    // An agent whose object now belongs to another scene is passed over, even while it is still
    // registered here.
    for (size_t i = 0; i < agents_.size(); ++i)
        if (&agents_[i]->scene() == &scene_) agents_[i]->step(dt);
}

void NavMeshWorld::addAgent(NavMeshAgent* agent) {
    // A second entry would step the agent twice a frame.
    if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

void NavMeshWorld::removeAgent(NavMeshAgent* agent) {
    // Does nothing for an agent that is not registered.
    std::erase(agents_, agent);
}

}  // namespace engine
