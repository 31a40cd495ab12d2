/*
 * Hands out copies of templates by pool index. spawn prefers an inactive copy, then creates one
 * while the pool has room, and finally takes over one already in use. Because inactive means free,
 * deactivating an object is enough to return it; recycle also moves it back under the registry.
 */
#include "kit/ObjectPool.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"

#include <cstdlib>

namespace kit {

int ObjectPool::addPool(std::string templateName, int size) {
    Pool p;
    p.templateName = std::move(templateName);
    // At least one copy, so a full pool has something to reuse.
    p.size = size < 1 ? 1 : size;
    pools.push_back(std::move(p));
    return static_cast<int>(pools.size()) - 1;
}

engine::Object* ObjectPool::spawn(int index, const engine::Vec3& position, const engine::Quat& rotation) {
    if (index < 0 || index >= static_cast<int>(pools.size())) return nullptr;
    Pool& p = pools[index];
    engine::Object* o = nullptr;
    for (auto& r : p.objects)
        if (r && !r->activeSelf()) {
            o = r.get();
            break;
        }
    if (!o && static_cast<int>(p.objects.size()) < p.size) {
        if (!engine::hasTemplate(p.templateName)) return nullptr;
        o = &scene().instantiate(p.templateName, position, rotation, &object());
        p.objects.emplace_back(o);
    }
    if (!o) {
        // Reuse goes round in creation order: with three copies in use it takes 0, 1, 2, then 0
        // again.
        p.next %= static_cast<int>(p.objects.size());
        o = p.objects[p.next++].get();
        if (!o) return nullptr;
    }
    // Switching off first makes even a copy still in use go through enabling again, which
    // GrenadeProjectile relies on to restart its fuse.
    o->setActive(false);
    o->transform().setParent(&transform());
    o->transform().setPosition(position);
    o->transform().setRotation(rotation);
    o->setActive(true);
    return o;
}

void ObjectPool::recycle(engine::Object& o) {
    o.setActive(false);
    o.transform().setParent(&transform());
}

int ObjectPool::activeCount(int index) const {
    if (index < 0 || index >= static_cast<int>(pools.size())) return 0;
    int n = 0;
    for (auto& r : pools[index].objects)
        if (r && r->activeSelf()) n++;
    return n;
}

void ObjectPool::reflect(engine::Members& m) {
    m.opWithArg("recycleAll", [this](const std::string& a) {
        // Text that does not start with a number reads as 0 and so means pool 0.
        int i = std::atoi(a.c_str());
        if (i >= 0 && i < static_cast<int>(pools.size()))
            for (auto& r : pools[i].objects)
                if (r) recycle(*r);
    });
}

}  // namespace kit
