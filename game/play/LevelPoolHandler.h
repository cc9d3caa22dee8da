// LevelPoolHandler: one object pool per car kind, per obstacle kind, for the pedestrian, the
// car exhaust particle and the first-level arrow, built from the templates of the selected
// skins. Lookup is always by kind.
//
// Pool names: "Movable_<size.x>x<size.y>" per car kind, "Obstacle_<i>" per obstacle catalogue
// index 0-8, "Obstacle_9" for the pedestrian, "nowCarParticle", "tutorialArror". Every pool
// starts with 5 copies, grows on demand and has no container object.
#pragma once

#include <map>
#include <string>

#include "game/core/PoolManager.h"

struct MovableObject;
struct Obstacle;

class LevelPoolHandler {
public:
    static constexpr int POOL_SIZE = 5;
    // Obstacle catalogue indices that get obstacle pools (9 is the pedestrian marker).
    static constexpr int OBSTACLE_POOL_LIMIT = 9;

    static inline std::map<const Obstacle*, Brenvale::Pool*> obstaclePools;
    static inline std::map<const MovableObject*, Brenvale::Pool*> movablePools;
    static inline std::map<const Obstacle*, Brenvale::Pool*> peoplePools;
    static inline Brenvale::Pool* particlePool = nullptr;
    static inline Brenvale::Pool* arrorPool = nullptr;

    // Creates the three maps, then the obstacle, car, pedestrian, particle and arrow pools.
    static void InitPools();
    static void InitMovablePools();
    static void InitObstaclePools();
    static void InitPeoplePools();
    static void InitParticlePool();
    // Destroys every pool of the map (and its copies), then empties the map.
    static void DeleteMovablesPools();
    static void DeleteObstaclePools();
    static void DeletePeoplePools();
    // Destroys the particle pool and builds it again from the selected particle product.
    static void RebuildParticlePool();
    // Every object of every pool of that kind back to its pool.
    static void ReturnObstaclesToPool();
    static void ReturnMovablesToPool();
    static void ReturnPeopleToPool();
    static void ReturnParticleToPool();
    // Arrows hang under cars: they are taken off the cars before going back.
    static void ReturnArrowsToPool();

    // The pool of a kind, or nullptr when the kind has none.
    static Brenvale::Pool* MovablePool(const MovableObject* kind);
    static Brenvale::Pool* ObstaclePool(const Obstacle* kind);
    static Brenvale::Pool* PeoplePool(const Obstacle* kind);

    static std::string MovablePoolName(const MovableObject& kind);
    static std::string ObstaclePoolName(int catalogueIndex);

    // Drops every pool reference without touching the pools: the registry that owned them
    // went with its scene (a new game scene; tests).
    static void Forget();
};
