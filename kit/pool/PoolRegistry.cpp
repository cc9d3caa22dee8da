/*
 * Removal, lookup and copy counting for a set of pools. The list owns the pools while the
 * dictionary maps names to raw pointers into it, so both have to change together.
 */
#include "kit/pool/PoolRegistry.h"

#include <algorithm>

#include "engine/core/Instantiate.h"

namespace Vantor {

bool PoolRegistry::DestroyPool(Pool* pool) {
    // Compared before it is touched: a pool pointer kept past its registry must not be read.
    auto it = std::find_if(poolsList.begin(), poolsList.end(),
                           [pool](const auto& p) { return p.get() == pool; });
    if (it == poolsList.end()) return false;
    pool->Clear();
    auto named = poolsDictionary.find(pool->Name());
    // The entry goes only if it points at this very pool; another pool under that name stays
    // reachable.
    if (named != poolsDictionary.end() && named->second == pool) poolsDictionary.erase(named);
    // Frees the pool, so it comes last: the steps above still read it.
    poolsList.erase(it);
    return true;
}

Pool* PoolRegistry::GetPoolByName(std::string_view poolName) const {
    auto it = poolsDictionary.find(poolName);
    return it == poolsDictionary.end() ? nullptr : it->second;
}

engine::GameObject* PoolRegistry::SpawnObject(std::string_view objectTemplate,
                                              engine::Transform* parrent) {
    engine::GameObject* copy =
        engine::Instantiate(objectTemplate, parrent ? parrent->GetGameObject() : nullptr);
    if (copy) ++spawnedObjectAmount;
    return copy;
}

}  // namespace Vantor
