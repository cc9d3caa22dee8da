/*
 * Looks up model and effect paths in the skin products currently selected in GameController. Each
 * call asks for the product again, so a changed selection shows in the next lookup and nothing is
 * cached here. An empty string means that there is no selected product or no matching entry, and
 * callers must be ready for it.
 */
#include "game/level/SkinTemplates.h"

#include "game/flow/GameController.h"
#include "game/flow/MovableObject.h"
#include "game/store/CarParticleProduct.h"
#include "game/store/CarSkinProduct.h"
#include "game/store/EnvironmentSkinProduct.h"
#include "game/store/PeopleSkinProduct.h"

std::string SkinTemplates::CarModel(const MovableObject& kind) {
    const Brenvale::CarSkinProduct* skin = GameController::CharacterSkinProduct();
    if (skin == nullptr) return {};
    const std::string* path = skin->GetMovableObject(kind.index);
    // A selected skin can still lack an entry for this kind; the null pointer then becomes an
    // empty path.
    return path ? *path : std::string();
}

std::string SkinTemplates::ObstacleModel(int catalogueIndex) {
    const Brenvale::EnvironmentSkinProduct* skin = GameController::EnvironmentSkinProduct();
    // The negative test comes before the cast to size_t, which would turn -1 into a huge index.
    if (skin == nullptr || catalogueIndex < 0 ||
        catalogueIndex >= static_cast<int>(skin->obstacleModels.size())) {
        return {};
    }
    return skin->obstacleModels[static_cast<size_t>(catalogueIndex)].ObstacleTemplate();
}

std::string SkinTemplates::Environment() {
    const Brenvale::EnvironmentSkinProduct* skin = GameController::EnvironmentSkinProduct();
    return skin ? skin->environment : std::string();
}

std::string SkinTemplates::People() {
    const Brenvale::PeopleSkinProduct* skin = GameController::PeopleSkinProduct();
    return skin ? skin->people : std::string();
}

std::string SkinTemplates::Particle() {
    const Brenvale::CarParticleProduct* skin = GameController::CarParticleProduct();
    return skin ? skin->particle : std::string();
}
