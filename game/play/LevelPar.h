// LevelPar: a level's par, the fewest swipes that empty it from its start, as the level tool's
// solver finds them (a few milliseconds on the largest board, asked once per won level).
#pragma once

class Level;

class LevelPar {
public:
    // The par, or -1 when the solver cannot decide it within its budget.
    static int Of(const Level* level);
};
