// FileUtil: whole-file reads that refuse what is not a regular file (a FIFO, a device or a
// folder would block or mislead), atomic writes (temporary file, flush, rename: a crash leaves
// the old file or the new one, never a torn one) that can keep the previous generation beside
// the file as "<file>.bak", and moving an unreadable file aside.
#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace engine::file {

// Player files are created for the owner only: they hold progress and, later, identity.
inline constexpr unsigned PRIVATE_FILE_MODE = 0600;
inline constexpr unsigned PRIVATE_FOLDER_MODE = 0700;

// The whole file; nothing (with *error set) when it is missing, not a regular file, larger
// than maxBytes or unreadable. Never blocks on a FIFO.
std::optional<std::string> ReadAll(const std::filesystem::path& path,
                                   std::size_t maxBytes = std::numeric_limits<std::size_t>::max(),
                                   std::string* error = nullptr);

enum class Keep { Nothing, Previous };

// Writes data to path atomically, creating folders (0700) and the file (0600). With
// Keep::Previous the file being replaced stays as "<path>.bak" (a hard link taken before the
// rename, so a kill at any point leaves a whole file under `path`). False, *error set, on
// failure.
bool WriteAtomic(const std::filesystem::path& path, std::string_view data,
                 std::string* error = nullptr, Keep keep = Keep::Nothing);
// "<path>.bak", the previous generation WriteAtomic keeps.
std::filesystem::path BackupOf(const std::filesystem::path& path);
// Creates the folder and any missing parents with mode 0700; true when it exists afterwards.
bool CreatePrivateFolders(const std::filesystem::path& folder, std::string* error = nullptr);
// Renames path (whatever it is: file, FIFO, folder, dangling link) to
// "<path>.corrupt-YYYYMMDD-HHMMSS" (plus "-N" if taken); the new path, or nullopt when the
// rename failed.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path);
// Whether anything at all (even a dangling link) lies at path.
bool Exists(const std::filesystem::path& path);

// Whether writes wait for the disk (fsync) before they count as done: on unless turned off.
// A run whose data folder is removed at its end (the bot's own folder) turns it off, since a
// power cut could only cost files nobody reads again; writes stay atomic against a crash.
// The preference store reads it when it opens, and takes no second generation without it.
void SetDurableWrites(bool durable);
bool DurableWrites();

}  // namespace engine::file
