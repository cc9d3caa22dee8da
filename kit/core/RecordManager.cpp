#include "kit/core/RecordManager.h"

#include "engine/core/DataPaths.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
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
    if (!IOUtils::IsFileExists(filePath)) {
        Data = RecordData();
        return;
    }
    try {
        Data = IOUtils::ReadData<RecordData>(filePath);
        return;
    } catch (const IOUtils::DataError& e) {
        // Never lose the player's bytes: keep them under another name and start afresh.
        if (const auto aside = engine::file::MoveAside(filePath)) {
            engine::Log::Error(
                "RecordManager: the record cannot be read ({}); {} was moved to {} "
                "and a fresh record is used",
                e.what(), filePath.string(), aside->string());
        } else {
            saveBlocked_ = true;
            engine::Log::Error(
                "RecordManager: the record cannot be read ({}) and {} could not be "
                "moved aside; a fresh record is used and nothing is saved this run",
                e.what(), filePath.string());
        }
    }
    Data = RecordData();
}

bool RecordManager::Save() {
    if (!Initted) return false;
    if (saveBlocked_) {
        engine::Log::Error("RecordManager: not saving over the unreadable record {}",
                           filePath.string());
        return false;
    }
    Data.AllSkinGet();  // the file carries the current answer
    return IOUtils::SaveData(filePath, Data);
}

void RecordManager::Reset() {
    Data = RecordData();
    filePath.clear();
    Initted = false;
    saveBlocked_ = false;
}

}  // namespace Vantor
