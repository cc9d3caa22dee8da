// RecordManager: keeps the player's progress record (RecordData) in "Save/SaveData.sav" in the
// data folder, as an encrypted JSON file. A file that cannot be read is moved aside (its bytes
// are kept for recovery) and play goes on with a fresh record.
#pragma once

#include <filesystem>

#include "kit/core/RecordData.h"

namespace Vantor {

class RecordManager {
public:
    // The record file inside the data folder.
    static constexpr const char* FILE_NAME = "Save/SaveData.sav";

    static inline RecordData Data;
    static inline std::filesystem::path filePath;
    static inline bool Initted = false;

    // filePath in the data folder (its folder created), logged; Load; Initted.
    static void Init();
    // Data = the file's record, or a fresh one when there is no file or it cannot be read.
    static void Load();
    // Writes Data to filePath; only once Init has run, and never over an unreadable file that
    // could not be moved aside. False when nothing was written.
    static bool Save();

    // Back to the state before Init (tests, new run).
    static void Reset();

private:
    static inline bool saveBlocked_ = false;
};

}  // namespace Vantor
