/*
 * Routes the static pool operations to the PoolRegistry inside the scene's PoolManager. Each call
 * goes through SceneRegistry, which gets the manager from Instance and turns a missing one into a
 * null registry. The shared reference is filled by Awake or by a lookup, whichever comes first.
 */
#include "game/core/PoolManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Brenvale {
namespace {

Vantor::PoolRegistry* SceneRegistry(bool complain) {
    if (PoolManager* manager = PoolManager::Instance()) return &manager->Registry();
    if (complain) engine::Log::Error("[Pool manager] There is no pool manager in the scene.");
    return nullptr;
}

}  // namespace

PoolManager* PoolManager::Instance() {
    // The manager found is kept, so the scene is searched again only while none is stored.
    if (!instance && engine::Scene::HasCurrent())
        instance = engine::Scene::Current().FindObjectOfType<PoolManager>(true);
    return instance.Get();
}

void PoolManager::Awake() {
    // A manager already stored keeps its place. A later one still enters its own pools, but the
    // static calls go on using the stored one.
    if (!instance) instance = this;
    for (const PoolSettings& settings : pools) registry_.AddPool(settings);
}

void PoolManager::OnDestroy() {
    // Only the stored manager clears the reference, so destroying another one does not cut off the
    // static calls.
    if (instance == this) instance.Reset();
}

Pool* PoolManager::AddPool(const PoolSettings& poolBuilder) {
    Vantor::PoolRegistry* registry = SceneRegistry(true);
    return registry ? registry->AddPool(poolBuilder) : nullptr;
}

bool PoolManager::DestroyPool(Pool* pool) {
    Vantor::PoolRegistry* registry = SceneRegistry(false);
    return registry && registry->DestroyPool(pool);
}

Pool* PoolManager::GetPoolByName(std::string_view poolName) {
    Vantor::PoolRegistry* registry = SceneRegistry(false);
    return registry ? registry->GetPoolByName(poolName) : nullptr;
}

bool PoolManager::PoolExists(std::string_view name) {
    Vantor::PoolRegistry* registry = SceneRegistry(false);
    return registry && registry->PoolExists(name);
}

engine::GameObject* PoolManager::SpawnObject(std::string_view objectTemplate,
                                             engine::Transform* parrent) {
    Vantor::PoolRegistry* registry = SceneRegistry(true);
    return registry ? registry->SpawnObject(objectTemplate, parrent) : nullptr;
}

int PoolManager::SpawnedObjectsAmount() {
    Vantor::PoolRegistry* registry = SceneRegistry(false);
    return registry ? registry->SpawnedObjectsAmount() : 0;
}

}  // namespace Brenvale
