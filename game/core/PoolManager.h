// PoolManager: the game's registry of named pools, a component placed in the scene: `instance`
// is set on creation, or found in the scene when not set yet; its `pools` list is entered on
// creation; copies of a pool without a container hang at the scene root. The kit keeps its own
// registry with the same operations (kit/pool/PoolManager.h); both share Pool, PoolSettings and
// PooledObjectSettings, which Brenvale names too.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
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
