// Building the navigation mesh from the scene: which colliders are level
// geometry, and their shapes in world space.
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"

namespace engine {
namespace {

// Scene builders build the mesh before the scene's components are woken, so
// "enabled on an active object" is read from the flags, not from the wake-up.
bool switchedOn(const Component& c) {
    return c.enabled() && c.object().activeInHierarchy();
}

bool carriedByRigidbody(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (auto* body : t->object().getAll<Rigidbody>())
            if (switchedOn(*body)) return true;
    return false;
}

// The level is what stands still: enabled, solid colliders with no rigidbody,
// unless a NavMeshStatic above says otherwise. People (anything carrying an
// agent) are never part of it.
bool isLevelGeometry(const Collider& c) {
    if (!switchedOn(c) || c.isTrigger) return false;
    if (c.object().getInParent<NavMeshAgent>()) return false;
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (auto* mark = t->object().get<NavMeshStatic>(); mark && mark->enabled()) return mark->include;
    return !carriedByRigidbody(c);
}

NavBox worldBox(const BoxCollider& box) {
    const Transform& t = box.transform();
    return {t.transformPoint(box.center), glm::abs(box.size * t.lossyScale()), t.rotation()};
}

// A mirrored transform turns the triangles over; wind them back so that the
// walkable side stays up.
void addWorldMesh(const MeshCollider& mesh, std::vector<Vec3>& vertices, std::vector<int>& indices) {
    const Transform& t = mesh.transform();
    const int base = static_cast<int>(vertices.size());
    const int n = static_cast<int>(mesh.vertices.size());
    for (const Vec3& v : mesh.vertices) vertices.push_back(t.transformPoint(v + mesh.center));
    const bool mirrored = glm::determinant(glm::mat3(t.localToWorld())) < 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        int a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        if (mirrored) std::swap(b, c);
        indices.insert(indices.end(), {base + a, base + b, base + c});
    }
}

}  // namespace

bool NavMeshWorld::build(const NavBuildSettings& settings) {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    std::vector<NavBox> boxes;
    for (Collider* c : scene_.findComponents<Collider>()) {
        if (!isLevelGeometry(*c)) continue;
        if (c->kind() == Collider::Kind::Box) boxes.push_back(worldBox(static_cast<const BoxCollider&>(*c)));
        if (c->kind() == Collider::Kind::Mesh)
            addWorldMesh(static_cast<const MeshCollider&>(*c), vertices, indices);
    }
    return buildFromTriangles(vertices, indices, boxes, settings);
}

}  // namespace engine
