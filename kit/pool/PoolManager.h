// PoolManager: the kit's registry of named pools, a kit singleton created on first use on its own
// scene object, with no pools at start; copies of a pool without a container hang under that
// object. The game keeps its own scene registry with the same operations
// (game/core/PoolManager.h); both share Pool, PoolSettings and PooledObjectSettings.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kit/core/Singleton.h"
#include "kit/pool/Pool.h"
#include "kit/pool/PoolRegistry.h"
#include "kit/pool/PoolSettings.h"
#include "kit/pool/PooledObjectSettings.h"

namespace Vantor {

class PoolManager final : public Singleton<PoolManager> {
public:
    // Each operation answers none / false once the registry has been shut down.
    static Pool* AddPool(const PoolSettings& poolBuilder);
    static bool DestroyPool(Pool* pool);
    static Pool* GetPoolByName(std::string_view poolName);
    static bool PoolExists(std::string_view name);
    static engine::GameObject* SpawnObject(std::string_view objectTemplate,
                                           engine::Transform* parrent);
    static int SpawnedObjectsAmount();

    // Copies of pools without a container hang under this object.
    PoolRegistry& Registry();

private:
    PoolRegistry registry_;
};

}  // namespace Vantor
