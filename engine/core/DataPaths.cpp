#include "engine/core/DataPaths.h"

#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::optional<std::filesystem::path>& RootSlot() {
    static std::optional<std::filesystem::path> root;
    return root;
}
}  // namespace

std::filesystem::path DataPaths::DefaultRoot() {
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
    std::error_code ec;
    std::filesystem::create_directories(*root, ec);
    if (ec) Log::Error("DataPaths: cannot create the data folder {}: {}", root->string(), ec.message());
    return *root;
}

std::filesystem::path DataPaths::File(const std::filesystem::path& relative) { return Root() / relative; }

}  // namespace engine
