// A level file: the bounded JSON reader, then the level parser against the shipped catalogue.
// Bad data must end in LevelDataError (or the reader's error), never in a crash.
#include <memory>

#include "FuzzSupport.h"
#include "engine/core/JsonRead.h"
#include "game/model/LevelDatabase.h"
#include "game/model/LevelDataError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::Quiet();
    static const nlohmann::json catalogue =
        engine::Resources::LoadJson("LevelDatabase") ? *engine::Resources::LoadJson("LevelDatabase")
                                                     : nlohmann::json::object();
    try {
        const auto json = engine::json::ParseText(fuzz_support::Bytes(data, size),
                                                  engine::json::CONTENT_LIMITS);
        auto db = LevelDatabase::ParseCatalogues(catalogue, "LevelDatabase.json");
        db->ParseLevelFile(json, "fuzz.json");
    } catch (const engine::json::ReadError&) {
    } catch (const LevelDataError&) {
    }
    return 0;
}
