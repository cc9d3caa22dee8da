/*
 * Converts the store's save record to and from JSON, refusing damaged input instead of guessing.
 * Writing emits five named fields. Reading checks that the root is an object, finds each field,
 * checks its kind and range, and gathers the results in a temporary record that replaces the
 * caller's only at the end. The helpers throw std::runtime_error with the field name, so a failed
 * load can be traced to its cause.
 */
#include "game/store/StoreSaveData.h"

#include <limits>

#include "engine/core/JsonRead.h"
#include <stdexcept>
#include <string>

namespace Brenvale {
namespace {

std::string Shown(const nlohmann::json& value) { return engine::json::Brief(value); }

[[noreturn]] void Fail(const char* field, const nlohmann::json& value, const char* expected) {
    throw std::runtime_error(std::string("field \"") + field + "\" must be " + expected +
                             ", found " + Shown(value));
}

// Accepts only JSON integers, so 3.0, "3" and true are refused. The value is read wide first and
// narrowed after the range test: 2147483648 fails here instead of wrapping to a negative id.
std::int32_t ReadInt(const nlohmann::json& value, const char* field) {
    if (!value.is_number_integer()) Fail(field, value, "a whole number");
    const auto n = value.get<long long>();
    if (n < std::numeric_limits<std::int32_t>::min() ||
        n > std::numeric_limits<std::int32_t>::max()) {
        Fail(field, value, "a 32-bit whole number");
    }
    return static_cast<std::int32_t>(n);
}

// Every field the store writes must be there: a key name damaged by one flipped bit must not
// read as "no skins owned".
const nlohmann::json& Required(const nlohmann::json& json, const char* field) {
    const auto it = json.find(field);
    if (it == json.end()) throw std::runtime_error(std::string("field \"") + field + "\" is missing");
    return *it;
}

void ReadRequired(const nlohmann::json& json, const char* field, std::int32_t& out) {
    out = ReadInt(Required(json, field), field);
}

}  // namespace

void to_json(nlohmann::json& json, const StoreSaveData& data) {
    // These keys must match the ones from_json asks for, because reading refuses a record that
    // lacks any of them.
    json = nlohmann::json{
        {"unlockedProductsIds", data.unlockedProductsIds},
        {"selectedCharacterSkinId", data.selectedCharacterSkinId},
        {"selectedEnvironmentSkinId", data.selectedEnvironmentSkinId},
        {"selectedPeopleSkinId", data.selectedPeopleSkinId},
        {"selectedCharacterParticleSkinId", data.selectedCharacterParticleSkinId},
    };
}

void from_json(const nlohmann::json& json, StoreSaveData& data) {
    if (!json.is_object()) {
        throw std::runtime_error(std::string("expected a JSON object, found ") + json.type_name());
    }
    // Filled separately so that a throw halfway through leaves the caller's data as it was.
    StoreSaveData read;
    const auto& ids = Required(json, "unlockedProductsIds");
    if (!ids.is_array()) Fail("unlockedProductsIds", ids, "an array of product ids");
    // Order and duplicates are kept as stored; an empty array is valid and means nothing is owned.
    for (const auto& id : ids) {
        read.unlockedProductsIds.push_back(ReadInt(id, "unlockedProductsIds"));
    }
    ReadRequired(json, "selectedCharacterSkinId", read.selectedCharacterSkinId);
    ReadRequired(json, "selectedEnvironmentSkinId", read.selectedEnvironmentSkinId);
    ReadRequired(json, "selectedPeopleSkinId", read.selectedPeopleSkinId);
    ReadRequired(json, "selectedCharacterParticleSkinId", read.selectedCharacterParticleSkinId);
    data = std::move(read);
}

}  // namespace Brenvale
