// JamWatch: whether the live level can still be emptied. Asked once per swipe, when every car
// has come to rest: the level's board is read back from the scene and the solver decides; a
// board it cannot decide within its budget, or cannot read, counts as not jammed (the warning
// must never be wrong).
#pragma once

#include <optional>

class JamWatch {
public:
    static constexpr unsigned long long BUDGET = 200'000;  // solver states per check
    // States the check has room for from the start; a bigger search grows it (and keeps that).
    static constexpr unsigned long long ROOM = 2'048;

    // Makes the check's board and solver room (shared by every watch) as the page is built,
    // not at the first swipe.
    JamWatch();

    // Whether the cars stand still (none moving, bouncing or on its way out).
    static bool CarsAtRest();
    // Whether no sequence of swipes can take every car still there out.
    static bool Jammed();

    // Per frame: the verdict when a check was due (a new swipe, the cars at rest), nullopt
    // otherwise. Before the first swipe, and while a level is won, lost or replayed, the verdict
    // is "not jammed".
    std::optional<bool> Poll();

private:
    const void* level_ = nullptr;  // the level and swipe count last checked
    int swipes_ = -1;
};
