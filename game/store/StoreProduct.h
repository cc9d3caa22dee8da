// StoreProduct: one skin of the store catalogue (base of the four product kinds): id, name,
// pictures, preview tint, store page, kind and whether it is owned from the first launch.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "game/store/StoreProductType.h"

namespace Brenvale {

// A free name/value pair of a product; the game reads none.
struct SpecialField {
    std::string name;
    std::string value;
};

class StoreProduct {
public:
    virtual ~StoreProduct() = default;
    StoreProduct(const StoreProduct&) = delete;
    StoreProduct& operator=(const StoreProduct&) = delete;

    int id = 0;
    std::string productName;
    // Sprite names the renderer draws.
    std::string unlockedIcon;
    std::string lockedIcon;
    std::string previewSprite;
    engine::Color storeBackgroundColor = engine::Color::White();
    StorePageName page = StorePageName::Page1;
    StoreProductType type;
    BehaviourType behaviourType = BehaviourType::Default;
    bool isDefault = false;
    std::vector<SpecialField> specialFields;

    virtual void Init() {}
    virtual bool IsAvailable() const { return true; }
    virtual bool IsUnlocked() const { return false; }
    virtual bool CanBeUnlocked() const { return false; }
    // Applies the skin to the running game.
    virtual void Unlock() {}

protected:
    explicit StoreProduct(StoreProductType productType) : type(productType) {}
};

}  // namespace Brenvale
