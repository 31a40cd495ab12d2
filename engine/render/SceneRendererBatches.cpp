// Meshes on the GPU and this frame's list of what to draw: settled meshes
// merged by square of the ground, the rest one by one.
#include "engine/render/SceneRenderer_local.h"

#include <optional>

namespace engine::render {
using namespace detail;

// Turns the enabled renderers of the live scenes into `items_`, the list the drawing passes read.
// Each frame `gather` finds or uploads a renderer's mesh, and `observe` compares the renderer with
// its Track from the frame before. One unchanged for long enough is marked by `settle` as part of
// a batch; the others are listed on their own. Batches are only flagged dirty along the way and
// are rebuilt once, after every renderer has been seen and the vanished ones forgotten, so several
// changes to one batch cost a single rebuild.
SceneRenderer::GpuMesh SceneRenderer::upload(const MeshData& data) {
    GpuMesh m;
    uploadInto(m, data);
    return m;
}

// A mesh without a vertex array gets its GL objects and layout here; one that has them keeps them
// and only has its buffers refilled, which suits a mesh uploaded again and again.
void SceneRenderer::uploadInto(GpuMesh& m, const MeshData& data) {
    bool fresh = m.vao == 0;
    if (fresh) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
    }
    // Bound before the index buffer, because the vertex array records which index buffer is bound
    // while it is current.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), fresh ? GL_STATIC_DRAW : GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), fresh ? GL_STATIC_DRAW : GL_STREAM_DRAW);
    // The vertex array remembers the layout and the buffer each attribute reads, so a refill under
    // the same buffer names need not set them again.
    if (fresh) {
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, surface)));
    }
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(data.indices.size());
    m.serial = ++uploads_;
    // A sphere around the bounding box: its middle and half its diagonal. A box 2 by 2 by 2 gives
    // a radius of about 1.73.
    m.center = (data.boundsMin + data.boundsMax) * 0.5f;
    m.radius = glm::length(data.boundsMax - data.boundsMin) * 0.5f;
}

namespace {

// The round shapes with fewer slices (and a capsule's caps in fewer bands),
// for when they are small on the screen: the edge of a facet stays within
// about a pixel of the true outline. People are drawn part by part, and a
// whole crowd in full detail was most of a frame's triangles.
std::optional<MeshData> lodShape(MeshRenderer::Shape shape, bool coarse) {
    using S = MeshRenderer::Shape;
    MeshBuilder b;
    b.tinted();
    switch (shape) {
        case S::Sphere:
            coarse ? b.sphere(Mat4(1), 8, 6) : b.sphere(Mat4(1), 12, 8);
            break;
        case S::Capsule:
            coarse ? b.capsule(Mat4(1), 2, 1, 8, 4) : b.capsule(Mat4(1), 2, 1, 12, 6);
            break;
        case S::Cylinder:
            b.cylinder(MeshBuilder::at(Vec3(0), Vec3(1, 2, 1)), coarse ? 8 : 12);
            break;
        default:
            return std::nullopt;
    }
    return b.build();
}

}  // namespace

// Gives the shared mesh for a renderer, uploaded on first use, or null when there is nothing to
// draw. Tracks keep the pointer from frame to frame and compare it to notice a changed mesh.
const SceneRenderer::GpuMesh* SceneRenderer::meshFor(const MeshRenderer& r) {
    if (r.shape == MeshRenderer::Shape::Named) {
        auto it = named_.find(r.meshName);
        // An entry with no indices is a remembered miss or an empty mesh.
        if (it != named_.end()) return it->second.count ? &it->second : nullptr;
        auto data = namedMesh(r.meshName);
        // An unknown name draws nothing (and is looked up only once).
        GpuMesh m;
        if (data) {
            m = upload(*data);
            m.data = std::make_shared<const MeshData>(std::move(*data));
        }
        return named_.emplace(r.meshName, m).first->second.count ? &named_[r.meshName] : nullptr;
    }
    int key = static_cast<int>(r.shape);
    auto it = shapes_.find(key);
    if (it == shapes_.end()) {
        MeshData data = shapeMesh(r.shape);
        GpuMesh m = upload(data);
        // The vertices stay in memory as well, since merging reads them from there; `settle`
        // refuses a mesh without them.
        m.data = std::make_shared<const MeshData>(std::move(data));
        // Each kept in full too, so that a far limb merges with the other movers.
        auto lod = [&](bool coarse, std::map<int, GpuMesh>& into) -> const GpuMesh* {
            std::optional<MeshData> fewer = lodShape(r.shape, coarse);
            if (!fewer) return nullptr;
            GpuMesh g = upload(*fewer);
            g.data = std::make_shared<const MeshData>(std::move(*fewer));
            return &into.emplace(key, std::move(g)).first->second;
        };
        // These point into std::map entries, which stay put as the maps grow. Both are null for a
        // shape with no simpler form, which is then drawn in full at any size.
        m.coarse = lod(true, coarseShapes_);
        m.medium = lod(false, mediumShapes_);
        it = shapes_.emplace(key, std::move(m)).first;
    }
    return &it->second;
}

void SceneRenderer::gather(const std::vector<Scene*>& scenes) {
    // Advanced before any renderer is observed: `observe` and `forgetVanished` both tell by this
    // number who was seen in which frame.
    ++frame_;
    items_.clear();
    int order = 0;
    for (Scene* s : scenes)
        for (MeshRenderer* r : s->findComponents<MeshRenderer>()) {
            if (!r->enabled()) continue;
            const GpuMesh* mesh = meshFor(*r);
            if (!mesh) continue;
            Track& t = observe(*r, *mesh, order++);
            if (!t.merged) listSingle(t);
        }
    // Must come before the rebuild, which collects its members from the tracks and would otherwise
    // merge renderers that are gone.
    forgetVanished();
    rebuildDirtyBatches();
    listBatches();
}

SceneRenderer::Track& SceneRenderer::observe(const MeshRenderer& r, const GpuMesh& gpu, int order) {
    const GpuMesh* mesh = &gpu;
    const Mat4& model = r.transform().localToWorld();
    Vec4 color = materialColor(r);
    int layer = r.object().layer;
    Track& t = tracks_[&r];
    // The comparison is exact, so the slightest movement or change of colour starts the count of
    // settled frames again.
    bool same = t.seen + 1 == frame_ && t.mesh == mesh && t.model == model && t.color == color &&
                t.layer == layer && t.unlit == r.unlit && t.castShadows == r.castShadows &&
                t.detail == r.detail && t.surface == r.surface;
    if (same) {
        t.settled++;
    } else {
        // Changing once after being merged marks it as a mover, and `settle` then keeps it out of
        // batches, so it can't force a rebuild each time it stops and starts.
        if (t.merged) t.mover = true;
        t.settled = 0;
        t.model = model;
        t.color = color;
        t.mesh = mesh;
        t.layer = layer;
        t.unlit = r.unlit;
        t.castShadows = r.castShadows;
        t.detail = r.detail;
        t.surface = r.surface;
    }
    t.seen = frame_;
    t.order = order;
    settle(t, same);
    return t;
}

// Moves a track in or out of its batch. Only nearly opaque colours merge, because the batch takes
// the colour without its alpha.
void SceneRenderer::settle(Track& t, bool unchanged) {
    bool merge = !t.mover && t.settled >= kSettleFrames && t.color.a >= 0.999f && t.mesh->data;
    if (t.merged && (!merge || !unchanged)) {
        // `t.cell` still names the batch it was merged into, the one that has to lose it.
        batches_[t.cell].dirty = true;
        t.merged = false;
    }
    if (merge && !t.merged) {
        Vec3 c = Vec3(t.model * Vec4(t.mesh->center, 1));
        // Ground goes by its flags alone, with the square left at 0, 0, so that it is batched
        // apart and can be drawn after what stands on it.
        if (groundLike(t.model, *t.mesh->data))
            t.cell = CellKey{t.layer, t.unlit, t.castShadows, true, t.detail, 0, 0};
        else
            t.cell = CellKey{t.layer,
                             t.unlit,
                             t.castShadows,
                             false,
                             t.detail,
                             static_cast<int>(std::floor(c.x / kCellSize)),
                             static_cast<int>(std::floor(c.z / kCellSize))};
        t.merged = true;
        batches_[t.cell].dirty = true;
    }
}

void SceneRenderer::listSingle(const Track& t) {
    if (t.detail && !detailOn_) return;  // left out of every pass at this quality
    Item it;
    it.mesh = t.mesh;
    it.model = t.model;
    it.color = t.color;
    it.layer = t.layer;
    it.unlit = t.unlit;
    it.castShadows = t.castShadows;
    it.surface = t.surface;
    it.center = Vec3(t.model * Vec4(t.mesh->center, 1));
    it.radius = t.mesh->radius * scaleOf(t.model);
    items_.push_back(it);
}

void SceneRenderer::forgetVanished() {
    // Renderers gone since the last frame (destroyed, disabled, out of the
    // live scenes) leave their batches.
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (it->second.seen == frame_) {
            ++it;
            continue;
        }
        // Flagged while the track still knows its cell; the renderer itself may be destroyed, so
        // its pointer is not followed.
        if (it->second.merged) batches_[it->second.cell].dirty = true;
        it = tracks_.erase(it);
    }
}

void SceneRenderer::rebuildDirtyBatches() {
    // Keys are copied out because emptied batches are erased in the last loop, which would upset a
    // walk over the map itself.
    std::vector<CellKey> dirty;
    for (auto& [key, b] : batches_)
        if (b.dirty) {
            b.members.clear();
            dirty.push_back(key);
        }
    if (dirty.empty()) return;
    for (auto& [r, t] : tracks_)
        if (t.merged) {
            Batch& b = batches_[t.cell];
            if (b.dirty) b.members.push_back(r);
        }
    for (const CellKey& key : dirty) {
        Batch& b = batches_[key];
        // The last member has left, so the GPU mesh is released before its entry goes.
        if (b.members.empty()) {
            drop(b.gpu);
            batches_.erase(key);
        } else {
            rebuild(b);
        }
    }
}

void SceneRenderer::listBatches() {
    for (auto& [key, b] : batches_) {
        if (key.detail && !detailOn_) continue;  // kept, for a quality that draws it
        Item it;
        // Points into the batch, so the item holds only until batches are next rebuilt; `gather`
        // clears the list before that.
        it.mesh = &b.gpu;
        it.layer = key.layer;
        it.unlit = key.unlit;
        it.castShadows = key.castShadows;
        it.members = static_cast<int>(b.members.size());
        // The vertices are already in world space, so the drawing skips the model matrix and the
        // size-based detail for it.
        it.placed = true;
        it.ground = key.ground;
        it.center = b.gpu.center;
        it.radius = b.gpu.radius;
        items_.push_back(it);
    }
    stats_.batches = static_cast<int>(batches_.size());
}

void SceneRenderer::rebuild(Batch& b) {
    // Members in scene order, so the same set always merges the same way.
    std::sort(b.members.begin(), b.members.end(), [this](const MeshRenderer* x, const MeshRenderer* y) {
        return tracks_.at(x).order < tracks_.at(y).order;
    });
    MeshData merged;
    std::vector<GpuMesh::Part> parts;
    parts.reserve(b.members.size());
    for (const MeshRenderer* r : b.members) {
        const Track& t = tracks_.at(r);
        GpuMesh::Part part;
        // Each member's range of indices, for culling it alone later. Members of 36 and 60 indices
        // get ranges starting at 0 and 36, which touch and can be drawn as one run.
        part.first = static_cast<GLsizei>(merged.indices.size());
        appendPlaced(merged, *t.mesh->data, t.model, Vec3(t.color), t.surface);
        part.count = static_cast<GLsizei>(merged.indices.size()) - part.first;
        part.center = Vec3(t.model * Vec4(t.mesh->center, 1));
        part.radius = t.mesh->radius * scaleOf(t.model);
        if (part.count > 0) parts.push_back(part);
    }
    // Released first, as the assignment below overwrites the old GL names.
    drop(b.gpu);
    b.gpu = upload(merged);
    // Set after the upload, whose result replaces the whole mesh, parts included.
    b.gpu.parts = std::move(parts);
    b.dirty = false;
}

}  // namespace engine::render
