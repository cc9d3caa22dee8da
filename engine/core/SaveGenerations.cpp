/*
 * Loads a player's save from its file, falling back to the backup beside it when the file is
 * missing or bad. Each generation passes the same check: its bytes are read within maxBytes, an
 * empty result is refused, and the caller's apply must accept them without throwing. A bad file is
 * moved aside before anything is written under its name, and the outcome tells the caller whether
 * it holds data, starts afresh or must not write.
 */
#include "engine/core/SaveGenerations.h"

#include <sys/stat.h>

#include <exception>
#include <optional>

#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerDataNotice.h"

namespace engine {
namespace {

// Empty text when the generation is good (and applied), else why it is not.
std::string TryGeneration(const std::filesystem::path& path, std::size_t maxBytes,
                          const SaveGenerations::Apply& apply) {
    std::string error;
    const auto bytes = file::ReadAll(path, maxBytes, &error);
    if (!bytes) return error;
    if (bytes->empty()) return "the file is empty";
    try {
        apply(*bytes);
    } catch (const std::exception& e) {
        // An empty string means success to Load, so an exception with no text still has to yield
        // some reason.
        return e.what()[0] ? e.what() : "the reader refused it";
    }
    return {};
}

// A failed stat gives the current time, so the notice still has a date to show.
std::time_t ModifiedAt(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mtime : std::time(nullptr);
}

}  // namespace

SaveGenerations::Outcome SaveGenerations::Load(const std::filesystem::path& path,
                                               std::size_t maxBytes, const Apply& apply,
                                               std::string_view what) {
    const auto backup = file::BackupOf(path);
    const bool present = file::Exists(path);
    const bool backupPresent = file::Exists(backup);
    if (!present && !backupPresent) return Outcome::Missing;

    std::string reason = "the file is missing";
    if (present) {
        reason = TryGeneration(path, maxBytes, apply);
        if (reason.empty()) return Outcome::Loaded;
        // The move comes before the backup is tried: WriteAtomic below reuses this name, and the
        // bad bytes should survive. When it fails, Load stops here without reading the backup.
        const auto aside = file::MoveAside(path);
        if (!aside) {
            Log::Error("{}: {} cannot be read ({}) nor moved aside; it is left alone and not "
                       "written this run",
                       what, path.string(), reason);
            PlayerDataNotice::CannotSave();
            return Outcome::Blocked;
        }
        Log::Error("{}: {} cannot be read ({}); it was moved to {}", what, path.string(), reason,
                   aside->string());
    }
    if (backupPresent) {
        const std::string why = TryGeneration(backup, maxBytes, apply);
        if (why.empty()) {
            // Taken from the backup, since the file written below would carry the time of the
            // restore.
            const std::time_t savedAt = ModifiedAt(backup);
            // Put the good generation back under the file's name; the backup stays as well.
            std::string error;
            const auto bytes = file::ReadAll(backup, maxBytes, &error);
            // apply already has the data, so a failed write is only logged and the outcome is
            // still Restored.
            if (!bytes || !file::WriteAtomic(path, *bytes, &error)) {
                Log::Error("{}: the previous generation {} was read but cannot be put back: {}",
                           what, backup.string(), error);
            }
            Log::Warning("{}: {} ({})", what, PlayerDataNotice::RestoredText(savedAt),
                         backup.string());
            PlayerDataNotice::Restored(savedAt);
            return Outcome::Restored;
        }
        if (const auto aside = file::MoveAside(backup)) {
            Log::Error("{}: the previous generation {} cannot be read either ({}); moved to {}",
                       what, backup.string(), why, aside->string());
        } else {
            Log::Error("{}: the previous generation {} cannot be read either ({})", what,
                       backup.string(), why);
        }
    }
    Log::Error("{}: no good generation of {} is left ({}); starting afresh", what, path.string(),
               reason);
    PlayerDataNotice::StartedFresh();
    return Outcome::Lost;
}

}  // namespace engine
