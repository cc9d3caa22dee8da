// CarParticleProduct: a car particle trail.
#pragma once

#include <string>

#include "game/store/StoreProduct.h"

namespace Brenvale {

class CarParticleProduct : public StoreProduct {
public:
    CarParticleProduct() : StoreProduct(StoreProductType::CharacterParticleSkin) {}

    std::string particle;  // object template path of the trail

    void Init() override {}
    bool IsUnlocked() const override;
    bool CanBeUnlocked() const override { return true; }
    // Applies the skin at once.
    void Unlock() override;
};

}  // namespace Brenvale
