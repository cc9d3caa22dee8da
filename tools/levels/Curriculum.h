// Curriculum: the progression of the shipped level set (board size, cars, obstacles,
// pedestrians and gates rising with the level number) and the set's hand-made first level.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/model/LevelDatabase.h"
#include "tools/levels/Generator.h"
#include "tools/levels/LevelWriter.h"

namespace levels {

struct LevelSet {
    std::vector<GeneratedLevel> levels;
    std::vector<TutorialRecord> tutorials;
};

class Curriculum {
public:
    // Shape of level number n (1-based) of the shipped set.
    static ShapeOptions ShapeFor(int n);
    // How hard level n should be, on the scale of LevelMetrics::Difficulty.
    static double TargetDifficulty(int n);
    // The first level: three cars, car 2 leaves first (it carries the arrow), then 1, then 0.
    static Level FirstLevel(const LevelDatabase& db);
    static TutorialRecord FirstTutorial();

    // count levels from seed (fewer only if the progression runs dry): level 1 by hand, the rest
    // generated (candidates per level, the one nearest the target difficulty kept), no two alike;
    // tutorials for levels 1 and 2.
    static LevelSet Build(const LevelDatabase& db, uint64_t seed, int count, int candidates,
                          const std::function<void(int, const GeneratedLevel&)>& progress = {});
};

}  // namespace levels
