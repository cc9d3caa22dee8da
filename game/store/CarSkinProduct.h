// CarSkinProduct: a car skin: one model template per car model number.
#pragma once

#include <string>
#include <vector>

#include "game/store/StoreProduct.h"

namespace Brenvale {

class CarSkinProduct : public StoreProduct {
public:
    CarSkinProduct() : StoreProduct(StoreProductType::CharacterSkin) {}

    // Object template paths, indexed by car model number (MovableObject::index).
    std::vector<std::string> movableObjects;

    // The template of car model `index`, or nullptr when index is out of range.
    const std::string* GetMovableObject(int index) const;

    void Init() override {}
    bool IsUnlocked() const override;
    bool CanBeUnlocked() const override { return true; }
    // Applies the skin at once.
    void Unlock() override;
};

}  // namespace Brenvale
