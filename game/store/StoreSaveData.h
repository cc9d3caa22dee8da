// StoreSaveData: what the store keeps in "StoreData.dat": owned product ids in the order they
// were unlocked, and the selected product of each kind.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

namespace Brenvale {

struct StoreSaveData {
    std::vector<std::int32_t> unlockedProductsIds;
    std::int32_t selectedCharacterSkinId = 0;
    std::int32_t selectedEnvironmentSkinId = 0;
    std::int32_t selectedPeopleSkinId = 0;
    std::int32_t selectedCharacterParticleSkinId = 0;

    bool operator==(const StoreSaveData&) const = default;
};

void to_json(nlohmann::json& json, const StoreSaveData& data);
// Throws std::runtime_error naming the field and value when the JSON is not an object of this
// shape; a missing field keeps its default.
void from_json(const nlohmann::json& json, StoreSaveData& data);

}  // namespace Brenvale
