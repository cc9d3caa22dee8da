/*
 * Makes one pool per car kind, obstacle kind and pedestrian, plus one each for the car particle
 * and the first-level arrow, and looks them up by the kind's address. InitPools fills the maps
 * from the level database; the Delete and Return functions then destroy pools or call their copies
 * back. PoolManager creates and destroys the pools, and the maps hold plain pointers, so a pool
 * destroyed elsewhere would leave a dangling entry here.
 */
#include "game/play/LevelPoolHandler.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "game/model/LevelDatabase.h"
#include "game/play/GameState.h"
#include "game/play/SkinTemplates.h"

namespace {

Brenvale::Pool* MakePool(const std::string& name, const std::string& objectTemplate,
                         std::string_view what) {
    // Callers store only non-null results in the maps, which is why ReturnAll and DeleteAll can
    // use each pointer unchecked.
    if (objectTemplate.empty()) {
        engine::Log::Error("LevelPoolHandler: no template for {}; pool \"{}\" is not made", what,
                           name);
        return nullptr;
    }
    // AddPool logs a taken name and gives none: that kind is left without a pool.
    return Brenvale::PoolManager::AddPool(
        Brenvale::PoolSettings(name, objectTemplate, LevelPoolHandler::POOL_SIZE, true));
}

template <typename Map>
void DeleteAll(Map& pools) {
    for (auto& [kind, pool] : pools) Brenvale::PoolManager::DestroyPool(pool);
    pools.clear();
}

template <typename Map>
void ReturnAll(const Map& pools) {
    // False is passed for objects that stand on their own; the pools whose copies hang under cars
    // pass true, which also detaches them.
    for (const auto& [kind, pool] : pools) pool->ReturnToPoolEverything(false);
}

template <typename Map, typename Key>
Brenvale::Pool* Find(const Map& pools, const Key* kind) {
    // Uses find, not operator[], so asking for an unknown or null kind gives null without adding
    // an entry.
    const auto it = pools.find(kind);
    return it == pools.end() ? nullptr : it->second;
}

}  // namespace

// Built from the size alone: a 1 by 2 car gives "Movable_1x2". Two kinds of equal size would claim
// the same name, and the second would be left without a pool.
std::string LevelPoolHandler::MovablePoolName(const MovableObject& kind) {
    return fmt::format("Movable_{}x{}", kind.size.x, kind.size.y);
}

std::string LevelPoolHandler::ObstaclePoolName(int catalogueIndex) {
    return "Obstacle_" + std::to_string(catalogueIndex);
}

void LevelPoolHandler::InitPools() {
    // Drops the pointers without destroying anything. As a taken name yields no pool, earlier
    // pools must already be gone from PoolManager when this runs.
    Forget();
    InitObstaclePools();
    InitMovablePools();
    InitPeoplePools();
    InitParticlePool();
    arrorPool = MakePool("tutorialArror", GameState::ArrowTemplate(), "the first-level arrow");
}

void LevelPoolHandler::InitMovablePools() {
    engine::Log::Info("init movable");
    const LevelDatabase* db = GameState::LevelDatabase();
    if (db == nullptr) return;
    for (const MovableObject& kind : db->movableObjects) {
        const std::string name = MovablePoolName(kind);
        if (Brenvale::Pool* pool = MakePool(name, SkinTemplates::CarModel(kind),
                                            fmt::format("car kind \"{}\"", kind.name))) {
            // The key is the element's address inside the database's vector, so a level record has
            // to point at that same element, and the vector must not reallocate while the pools
            // are in use.
            movablePools[&kind] = pool;
        }
    }
}

void LevelPoolHandler::InitObstaclePools() {
    const LevelDatabase* db = GameState::LevelDatabase();
    if (db == nullptr) return;
    const int count = std::min(db->ObstaclesCount(), OBSTACLE_POOL_LIMIT);
    for (int i = 0; i < count; ++i) {
        const Obstacle* kind = db->GetObstacle(i);
        if (Brenvale::Pool* pool = MakePool(ObstaclePoolName(i), SkinTemplates::ObstacleModel(i),
                                            fmt::format("obstacle kind \"{}\"", kind->name))) {
            obstaclePools[kind] = pool;
        }
    }
}

void LevelPoolHandler::InitPeoplePools() {
    const LevelDatabase* db = GameState::LevelDatabase();
    const Obstacle* marker = db ? db->GetObstacle(LevelDatabase::PEDESTRIAN_MARKER) : nullptr;
    if (marker == nullptr) return;
    // Shares the obstacle naming scheme, so the marker's index has to lie outside the range
    // InitObstaclePools covers; otherwise the name would already be taken.
    if (Brenvale::Pool* pool = MakePool(ObstaclePoolName(LevelDatabase::PEDESTRIAN_MARKER),
                                        SkinTemplates::People(), "the pedestrian")) {
        peoplePools[marker] = pool;
    }
}

void LevelPoolHandler::InitParticlePool() {
    particlePool = MakePool("nowCarParticle", SkinTemplates::Particle(), "the car particle");
}

void LevelPoolHandler::DeleteMovablesPools() {
    // Arrows and exhaust particles may hang under cars; take them off before the cars go.
    ReturnArrowsToPool();
    if (particlePool) particlePool->ReturnToPoolEverything(true);
    DeleteAll(movablePools);
}

void LevelPoolHandler::DeleteObstaclePools() {
    DeleteAll(obstaclePools);
}

void LevelPoolHandler::DeletePeoplePools() {
    // Pedestrians on the field go with their pool; the spawner's handles to them then read as
    // gone.
    DeleteAll(peoplePools);
}

void LevelPoolHandler::RebuildParticlePool() {
    // Destroyed before the new pool is made, because both use the same name.
    if (particlePool) Brenvale::PoolManager::DestroyPool(particlePool);
    particlePool = nullptr;
    InitParticlePool();
}

void LevelPoolHandler::ReturnObstaclesToPool() {
    ReturnAll(obstaclePools);
}

void LevelPoolHandler::ReturnMovablesToPool() {
    // Arrows are detached first, or they would be put away still hanging under their cars.
    ReturnArrowsToPool();
    ReturnAll(movablePools);
}

void LevelPoolHandler::ReturnPeopleToPool() {
    ReturnAll(peoplePools);
}

void LevelPoolHandler::ReturnParticleToPool() {
    // Exhaust particles ride on cars; they go back to the scene root, not with the car.
    if (particlePool) particlePool->ReturnToPoolEverything(true);
}

void LevelPoolHandler::ReturnArrowsToPool() {
    if (arrorPool) arrorPool->ReturnToPoolEverything(true);
}

Brenvale::Pool* LevelPoolHandler::MovablePool(const MovableObject* kind) {
    // Null for a kind without a pool; the spawner's TakeFrom turns that into a logged, skipped
    // record.
    return Find(movablePools, kind);
}

Brenvale::Pool* LevelPoolHandler::ObstaclePool(const Obstacle* kind) {
    return Find(obstaclePools, kind);
}

Brenvale::Pool* LevelPoolHandler::PeoplePool(const Obstacle* kind) {
    return Find(peoplePools, kind);
}

void LevelPoolHandler::Forget() {
    obstaclePools.clear();
    movablePools.clear();
    peoplePools.clear();
    particlePool = nullptr;
    arrorPool = nullptr;
}
