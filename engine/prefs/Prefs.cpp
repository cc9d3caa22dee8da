#include "engine/prefs/Prefs.h"

#include <memory>

#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::unique_ptr<PrefsStore>& Current() {
    static std::unique_ptr<PrefsStore> store;
    return store;
}

std::unique_ptr<PrefsStore> OpenMemory() {
    auto store = std::make_unique<PrefsStore>();
    store->Open(PrefsStore::MEMORY);
    return store;
}

}  // namespace

bool Prefs::Open(const std::filesystem::path& path) {
    auto& current = Current();
    current.reset();
    auto store = std::make_unique<PrefsStore>();
    if (store->Open(path)) {
        current = std::move(store);
        return true;
    }
    Log::Error("Prefs: keeping preferences in memory only; nothing will be saved to {}",
               path.string());
    current = OpenMemory();
    return false;
}

void Prefs::Close() {
    if (Current()) Checkpoint();
    Current().reset();
}

void Prefs::Checkpoint() {
    auto& store = Store();
    if (store.Path() == PrefsStore::MEMORY || store.ReadOnly()) return;
    store.Checkpoint();
    // The second generation is read when a later start finds the store damaged; a run that
    // writes without waiting for the disk has its folder removed before any later start.
    if (!file::DurableWrites()) return;
    auto backup = store.Path();
    backup += ".bak";
    store.BackupTo(backup);
}

PrefsStore& Prefs::Store() {
    auto& current = Current();
    if (!current) current = OpenMemory();
    return *current;
}

}  // namespace engine
