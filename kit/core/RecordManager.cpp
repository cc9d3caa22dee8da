/*
 * Loads the player record into the shared static Data at start-up and writes it back on request.
 * Init must come first, because it sets the path that Load and Save use. The outcome of Load also
 * decides whether Save may touch the file at all.
 */
#include "kit/core/RecordManager.h"

#include "engine/core/DataPaths.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerDataNotice.h"
#include "engine/core/SaveGenerations.h"
#include "kit/core/IOUtils.h"

namespace Vantor {

void RecordManager::Init() {
    filePath = engine::DataPaths::File(FILE_NAME);
    IOUtils::CreateDirectory(filePath.parent_path());
    engine::Log::Info("RecordManager: record file {}", filePath.string());
    Load();
    Initted = true;
}

void RecordManager::Load() {
    RecordData read;
    const auto apply = [&](const std::string& bytes) {
        // Decoding goes into a separate candidate, so an exception from DecodeObject or from_json
        // leaves read as it was instead of half filled.
        RecordData candidate;
        from_json(IOUtils::DecodeObject(bytes), candidate);
        read = std::move(candidate);
    };
    using Outcome = engine::SaveGenerations::Outcome;
    const Outcome outcome =
        engine::SaveGenerations::Load(filePath, IOUtils::MAX_FILE_BYTES, apply, "RecordManager");
    saveBlocked_ = outcome == Outcome::Blocked;
    // An outcome other than Loaded or Restored starts from a default record. After Blocked that
    // record lives in memory only, since Save then refuses to write.
    Data = outcome == Outcome::Loaded || outcome == Outcome::Restored ? std::move(read)
                                                                       : RecordData();
}

bool RecordManager::Save() {
    if (!Initted) return false;
    if (saveBlocked_) {
        engine::Log::Error("RecordManager: not saving over the unreadable record {}",
                           filePath.string());
        return false;
    }
    if (engine::PlayerDataNotice::SavingDisabled()) return false;
    Data.AllSkinGet();  // the file carries the current answer
    if (IOUtils::SaveData(filePath, Data)) return true;
    engine::PlayerDataNotice::CannotSave();
    return false;
}

void RecordManager::Reset() {
    Data = RecordData();
    filePath.clear();
    Initted = false;
    saveBlocked_ = false;
}

}  // namespace Vantor
