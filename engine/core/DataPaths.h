// DataPaths: where player data lives: $XDG_DATA_HOME/unpark (default ~/.local/share/unpark),
// or the folder given with --data-dir.
#pragma once

#include <filesystem>

namespace engine {

class DataPaths {
public:
    // Overrides the data folder (--data-dir, tests).
    static void SetRoot(std::filesystem::path root);
    // The data folder, created on first use.
    static const std::filesystem::path& Root();
    // A file inside the data folder ("Save/SaveData.sav").
    static std::filesystem::path File(const std::filesystem::path& relative);
    // The default from the environment, without creating it.
    static std::filesystem::path DefaultRoot();
};

}  // namespace engine
