#include "game/store/StoreSaveData.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace Brenvale {
namespace {

std::string Shown(const nlohmann::json& value) {
    std::string text = value.dump();
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

[[noreturn]] void Fail(const char* field, const nlohmann::json& value, const char* expected) {
    throw std::runtime_error(std::string("field \"") + field + "\" must be " + expected +
                             ", found " + Shown(value));
}

std::int32_t ReadInt(const nlohmann::json& value, const char* field) {
    if (!value.is_number_integer()) Fail(field, value, "a whole number");
    const auto n = value.get<long long>();
    if (n < std::numeric_limits<std::int32_t>::min() ||
        n > std::numeric_limits<std::int32_t>::max()) {
        Fail(field, value, "a 32-bit whole number");
    }
    return static_cast<std::int32_t>(n);
}

// A missing field keeps its default (a missing id list reads as a first launch).
void ReadOptional(const nlohmann::json& json, const char* field, std::int32_t& out) {
    if (auto it = json.find(field); it != json.end()) out = ReadInt(*it, field);
}

}  // namespace

void to_json(nlohmann::json& json, const StoreSaveData& data) {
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
    StoreSaveData read;
    if (auto ids = json.find("unlockedProductsIds"); ids != json.end() && !ids->is_null()) {
        if (!ids->is_array()) Fail("unlockedProductsIds", *ids, "an array of product ids");
        for (const auto& id : *ids) {
            read.unlockedProductsIds.push_back(ReadInt(id, "unlockedProductsIds"));
        }
    }
    ReadOptional(json, "selectedCharacterSkinId", read.selectedCharacterSkinId);
    ReadOptional(json, "selectedEnvironmentSkinId", read.selectedEnvironmentSkinId);
    ReadOptional(json, "selectedPeopleSkinId", read.selectedPeopleSkinId);
    ReadOptional(json, "selectedCharacterParticleSkinId", read.selectedCharacterParticleSkinId);
    data = std::move(read);
}

}  // namespace Brenvale
