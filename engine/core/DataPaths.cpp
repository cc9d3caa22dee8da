/*
 * Resolves the data folder and keeps it in one process-wide slot, which SetRoot overwrites and
 * Root fills from the environment on first use. File goes through Root, so asking for a path also
 * tries to create the folder.
 */
#include "engine/core/DataPaths.h"

#include <cstdlib>
#include <optional>

#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
std::optional<std::filesystem::path>& RootSlot() {
    static std::optional<std::filesystem::path> root;
    return root;
}
}  // namespace

std::filesystem::path DataPaths::DefaultRoot() {
    // A variable that is set but empty counts as unset; otherwise the result would be the relative
    // path "unpark".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "unpark";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "unpark";
    }
    return std::filesystem::temp_directory_path() / "unpark";
}

void DataPaths::SetRoot(std::filesystem::path root) { RootSlot() = std::move(root); }

const std::filesystem::path& DataPaths::Root() {
    auto& root = RootSlot();
    if (!root) root = DefaultRoot();
    // The owner's only: the folder holds progress and, with verification, the player's identity.
    std::string error;
    // A failure is logged and the path is still returned, so callers learn of it through their own
    // file operations.
    if (!file::CreatePrivateFolders(*root, &error)) {
        Log::Error("DataPaths: cannot create the data folder {}: {}", root->string(), error);
    }
    return *root;
}

std::filesystem::path DataPaths::File(const std::filesystem::path& relative) { return Root() / relative; }

}  // namespace engine
