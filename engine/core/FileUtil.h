// FileUtil: whole-file reads, atomic writes (temporary file, flush, rename: a crash leaves
// the old file or the new one, never a torn one) and moving an unreadable file aside.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::file {

std::optional<std::string> ReadAll(const std::filesystem::path& path);
// Writes data to path atomically, creating folders; false with *error set on failure.
bool WriteAtomic(const std::filesystem::path& path, std::string_view data, std::string* error = nullptr);
// Renames path to "<path>.corrupt-YYYYMMDD-HHMMSS" (plus "-N" if taken); the new path, or
// nullopt when the rename failed.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path);

}  // namespace engine::file
