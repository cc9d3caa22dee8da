// PlayerDataNotice: what the player must be told once about their saved data: progress
// restored from an earlier generation, progress lost for want of any good copy, or a data
// folder that cannot be written. The stores report here (and log); the game shows the text.
#pragma once

#include <ctime>
#include <string>

namespace engine {

class PlayerDataNotice {
public:
    // A file was damaged and its previous generation, written at `savedAt`, was put back.
    static void Restored(std::time_t savedAt);
    // A file was damaged and no good generation was left: the game starts afresh.
    static void StartedFresh();
    // The data folder or store cannot be written: play goes on, nothing is saved.
    static void CannotSave();

    static bool Pending();
    // The text to show, once; empty when there is nothing (new) to say.
    static std::string Take();
    static bool SavingDisabled();
    static void Reset();

    // "Your progress was restored from <time>" with the time as YYYY-MM-DD HH:MM (local).
    static std::string RestoredText(std::time_t savedAt);
};

}  // namespace engine
