// The serializer's binary form (CBOR): the bounded reader must never recurse past its cap,
// whatever nesting the bytes claim.
#include <stdexcept>

#include "FuzzSupport.h"
#include "engine/core/JsonRead.h"
#include "game/store/StoreSaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::Quiet();
    try {
        const auto json = engine::json::ParseCbor(fuzz_support::Bytes(data, size));
        (void)engine::json::Brief(json);
        (void)json.get<Brenvale::StoreSaveData>();
    } catch (const std::exception&) {
    }
    return 0;
}
