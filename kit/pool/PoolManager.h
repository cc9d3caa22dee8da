// PoolManager: the registry of named pools, once per layer - the same operations on the same
// PoolRegistry, with these differences:
//
//                            Brenvale::PoolManager (template core)   Vantor::PoolManager (kit)
//   registry instance        a component placed in the scene;        a kit singleton, created on
//                            `instance` set on creation, found in     first use on its own
//                            the scene when not set yet              scene object
//   pools at start           its `pools` list, filled on creation    none
//   parent of copies of a    none (scene root)                       its own scene object
//   pool without container
//
// Both share Pool, PoolSettings and PooledObjectSettings (Brenvale names them too).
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

namespace Brenvale {

using Vantor::Pool;
using Vantor::PooledObjectSettings;
using Vantor::PoolSettings;

class PoolManager : public engine::Component {
public:
    PoolManager() = default;
    // The pools entered when the registry is created (the scene's own list).
    explicit PoolManager(std::vector<PoolSettings> startPools) : pools(std::move(startPools)) {}

    // The registry of the scene: `instance`, or the one found in the scene; nullptr when none.
    static PoolManager* Instance();

    // Each operation answers none / false (AddPool and SpawnObject with an error) when the
    // scene has no registry.
    static Pool* AddPool(const PoolSettings& poolBuilder);
    static bool DestroyPool(Pool* pool);
    static Pool* GetPoolByName(std::string_view poolName);
    static bool PoolExists(std::string_view name);
    static engine::GameObject* SpawnObject(std::string_view objectTemplate,
                                           engine::Transform* parrent);
    static int SpawnedObjectsAmount();

    Vantor::PoolRegistry& Registry() { return registry_; }

    std::vector<PoolSettings> pools;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<PoolManager> instance;
    Vantor::PoolRegistry registry_;
};

}  // namespace Brenvale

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
