// EnvironmentSkinProduct: an environment skin: the environment template (ground, roads,
// buildings) and the obstacle models of the scene.
#pragma once

#include <string>
#include <vector>

#include "game/store/ObstacleModels.h"
#include "game/store/StoreProduct.h"

namespace Brenvale {

class EnvironmentSkinProduct : public StoreProduct {
public:
    EnvironmentSkinProduct() : StoreProduct(StoreProductType::EnvironmentSkin) {}

    std::string environment;  // object template path
    // Parallel to the level database's obstacle catalogue.
    std::vector<ObstacleModels> obstacleModels;

    void Init() override {}
    bool IsUnlocked() const override;
    bool CanBeUnlocked() const override { return true; }
    // Applies the skin on the next frame.
    void Unlock() override;
};

}  // namespace Brenvale
