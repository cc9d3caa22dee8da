/*
 * Static front for the kit's pool registry. Each static call fetches the singleton's registry
 * through KitRegistry and hands the request on, so the pool logic itself stays in PoolRegistry.
 * Without an instance the calls answer null, false or 0 instead of dereferencing it.
 */
#include "kit/pool/PoolManager.h"

#include "engine/core/Log.h"

namespace Vantor {
namespace {

PoolRegistry* KitRegistry() {
    PoolManager* manager = PoolManager::Instance();
    return manager ? &manager->Registry() : nullptr;
}

}  // namespace

PoolRegistry& PoolManager::Registry() {
    // Set again on each access, because every static call comes through here: the parent is in
    // place before AddPool fills a new pool.
    registry_.SetDefaultParent(GetTransform());
    return registry_;
}

Pool* PoolManager::AddPool(const PoolSettings& poolBuilder) {
    PoolRegistry* registry = KitRegistry();
    return registry ? registry->AddPool(poolBuilder) : nullptr;
}

bool PoolManager::DestroyPool(Pool* pool) {
    PoolRegistry* registry = KitRegistry();
    return registry && registry->DestroyPool(pool);
}

Pool* PoolManager::GetPoolByName(std::string_view poolName) {
    PoolRegistry* registry = KitRegistry();
    return registry ? registry->GetPoolByName(poolName) : nullptr;
}

bool PoolManager::PoolExists(std::string_view name) {
    PoolRegistry* registry = KitRegistry();
    return registry && registry->PoolExists(name);
}

engine::GameObject* PoolManager::SpawnObject(std::string_view objectTemplate,
                                             engine::Transform* parrent) {
    PoolRegistry* registry = KitRegistry();
    return registry ? registry->SpawnObject(objectTemplate, parrent) : nullptr;
}

int PoolManager::SpawnedObjectsAmount() {
    PoolRegistry* registry = KitRegistry();
    return registry ? registry->SpawnedObjectsAmount() : 0;
}

}  // namespace Vantor
