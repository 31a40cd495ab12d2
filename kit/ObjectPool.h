#pragma once
// A registry of pooled objects: shells, projectiles, tracers. Each pool is a
// template name and the copies made of it so far; a spawn takes a copy that
// is not in use (or makes one, up to `size`, then reuses the oldest), puts it
// at the asked place and activates it. Objects go back by being deactivated.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace kit {

class ObjectPool : public engine::Component {
    SNIPER_COMPONENT(ObjectPool)
public:
    struct Pool {
        std::string templateName;
        int size = 16;  // copies at most; the oldest is reused beyond
        std::vector<engine::Ref<engine::Object>> objects;
        int next = 0;  // the copy reused next once the pool is full
    };
    std::vector<Pool> pools;  // by pool index

    // Adds a pool of the named template; returns its index.
    int addPool(std::string templateName, int size = 16);
    // A copy from pool `index` at `position` / `rotation`, active; null for
    // an unknown index or template.
    engine::Object* spawn(int index, const engine::Vec3& position, const engine::Quat& rotation);
    // Hands an object back (it goes inactive and waits below the registry).
    void recycle(engine::Object& o);
    int activeCount(int index) const;
    void reflect(engine::Members& m) override;
};

}  // namespace kit
