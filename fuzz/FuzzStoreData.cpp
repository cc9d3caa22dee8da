// StoreData.dat: its reader and the check against the shipped catalogue that decides whether
// the file can be trusted.
#include <memory>
#include <stdexcept>

#include "FuzzSupport.h"
#include "engine/core/JsonRead.h"
#include "game/store/StoreController.h"
#include "game/store/StoreDatabase.h"
#include "game/store/StoreSaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::Quiet();
    static const std::shared_ptr<Brenvale::StoreDatabase> catalogue =
        Brenvale::StoreDatabase::Load();
    try {
        const auto read =
            engine::json::ParseText(fuzz_support::Bytes(data, size)).get<Brenvale::StoreSaveData>();
        if (catalogue) Brenvale::StoreController::CheckAgainstCatalogue(read, *catalogue);
    } catch (const std::exception&) {
    }
    return 0;
}
