// PoolRegistry: the pools of one registry by name, in order of creation, and the copies made
// through it. Both pool managers (the template core's and the kit's) are this registry on a
// component; they differ only in where copies without a container go (DefaultParent).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "kit/pool/Pool.h"
#include "kit/pool/PoolSettings.h"

namespace Vantor {

class PoolRegistry {
public:
    PoolRegistry() = default;
    PoolRegistry(const PoolRegistry&) = delete;
    PoolRegistry& operator=(const PoolRegistry&) = delete;

    // Parent of copies of a pool without container; none = the scene root.
    engine::Transform* DefaultParent() const { return defaultParent_.Get(); }
    void SetDefaultParent(engine::Transform* parent) { defaultParent_ = parent; }

    // Registers and fills a new pool; nullptr (with an error) when the name is taken.
    Pool* AddPool(const PoolSettings& poolBuilder) { return AddPool<Pool>(poolBuilder); }
    // The same for a derived pool kind P(const PoolSettings&, PoolRegistry&).
    template <typename P>
    P* AddPool(const PoolSettings& poolBuilder);
    // Clears the pool and forgets it; true when it was registered. The pool is freed.
    bool DestroyPool(Pool* pool);
    Pool* GetPoolByName(std::string_view poolName) const;
    bool PoolExists(std::string_view name) const {
        return poolsDictionary.find(name) != poolsDictionary.end();
    }

    // A new copy of the template under parent, counted in SpawnedObjectsAmount.
    engine::GameObject* SpawnObject(std::string_view objectTemplate, engine::Transform* parrent);
    int SpawnedObjectsAmount() const { return spawnedObjectAmount; }

    const std::vector<std::unique_ptr<Pool>>& PoolsList() const { return poolsList; }

private:
    std::vector<std::unique_ptr<Pool>> poolsList;
    std::map<std::string, Pool*, std::less<>> poolsDictionary;
    int spawnedObjectAmount = 0;
    engine::Ref<engine::Transform> defaultParent_;
};

template <typename P>
P* PoolRegistry::AddPool(const PoolSettings& poolBuilder) {
    static_assert(std::is_base_of_v<Pool, P>, "AddPool makes pools");
    if (PoolExists(poolBuilder.name)) {
        engine::Log::Error("[Pool manager] Adding a new pool failed. Name \"{}\" already exists.",
                           poolBuilder.name);
        return nullptr;
    }
    auto pool = std::make_unique<P>(poolBuilder, *this);
    P* raw = pool.get();
    poolsDictionary.emplace(poolBuilder.name, raw);
    poolsList.push_back(std::move(pool));
    raw->Initialize();
    return raw;
}

}  // namespace Vantor
