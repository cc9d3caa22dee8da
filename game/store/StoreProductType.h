// Store enumerations: product kinds, the two store pages, product behaviour.
#pragma once

#include <cstdint>
#include <string_view>

namespace Brenvale {

enum class StoreProductType : std::int32_t {
    CharacterSkin = 0,  // car skins
    EnvironmentSkin = 1,
    PeopleSkin = 2,
    CharacterParticleSkin = 3,
};
inline constexpr int STORE_PRODUCT_TYPE_COUNT = 4;

// The store shows each product type on up to two pages.
enum class StorePageName : std::int32_t { Page1 = 0, Page2 = 1 };
inline constexpr int STORE_PAGE_COUNT = 2;

enum class BehaviourType : std::int32_t { Default = 0, Dummy = 1 };

constexpr std::string_view StoreProductTypeName(StoreProductType type) {
    switch (type) {
        case StoreProductType::CharacterSkin:
            return "CharacterSkin";
        case StoreProductType::EnvironmentSkin:
            return "EnvironmentSkin";
        case StoreProductType::PeopleSkin:
            return "PeopleSkin";
        case StoreProductType::CharacterParticleSkin:
            return "CharacterParticleSkin";
    }
    return "Unknown";
}

}  // namespace Brenvale
