// LevelPar: a level's par, the fewest swipes that empty it from its start, as the level tool's
// solver finds them (a few milliseconds on the largest board). Worked out as the level starts
// and kept, so that the level's end page only reads it: the search takes memory.
#pragma once

class Level;

class LevelPar {
public:
    // The par, or -1 when the solver cannot decide it within its budget.
    static int Of(const Level* level);
    // Works the par of a starting level out now; Of then reads it while the level is the same.
    // A level that cannot be read as a board is left to Of, which logs why.
    static void Prepare(const Level* level);
};
