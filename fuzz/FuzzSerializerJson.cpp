// The serializer's JSON form: the bounded reader, the store's save data read from it, and the
// error text's picture of the value. With a key the text is first deciphered.
#include <stdexcept>

#include "FuzzSupport.h"
#include "engine/core/JsonRead.h"
#include "game/persistence/Serializer.h"
#include "game/store/StoreSaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::Quiet();
    const auto text = fuzz_support::Bytes(data, size);
    try {
        const auto json = engine::json::ParseText(text);
        (void)engine::json::Brief(json);
        (void)json.get<Brenvale::StoreSaveData>();
    } catch (const std::exception&) {
    }
    // The enciphered form (the game never uses a key, the serializer supports one).
    try {
        (void)engine::json::ParseText(Brenvale::Serializer::Decrypt(text, "fuzz key"));
    } catch (const std::exception&) {
    }
    return 0;
}
