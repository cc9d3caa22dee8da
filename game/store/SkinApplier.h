// SkinApplier: what applies a bought or selected skin to the running game (the flow
// controller implements it and registers with StoreController::SetSkinApplier).
#pragma once

namespace Brenvale {

class CarSkinProduct;
class EnvironmentSkinProduct;
class PeopleSkinProduct;
class CarParticleProduct;

class SkinApplier {
public:
    virtual ~SkinApplier() = default;
    virtual void SetCarSkin(CarSkinProduct& product) = 0;
    virtual void SetEnvironmentSkin(EnvironmentSkinProduct& product) = 0;
    virtual void SetPeopleSkin(PeopleSkinProduct& product) = 0;
    virtual void SetParticleSkin(CarParticleProduct& product) = 0;
};

}  // namespace Brenvale
