/*
 * Turns the store products selected in GameState into the path strings of their models and
 * templates. Each lookup asks GameState again, so nothing is remembered between calls, and a null
 * product ends in an empty string.
 */
#include "game/play/SkinTemplates.h"

#include "game/model/MovableObject.h"
#include "game/play/GameState.h"
#include "game/store/CarParticleProduct.h"
#include "game/store/CarSkinProduct.h"
#include "game/store/EnvironmentSkinProduct.h"
#include "game/store/PeopleSkinProduct.h"

std::string SkinTemplates::CarModel(const MovableObject& kind) {
    const Brenvale::CarSkinProduct* skin = GameState::CharacterSkinProduct();
    if (skin == nullptr) return {};
    const std::string* path = skin->GetMovableObject(kind.index);
    // The entry pointer may be null, which also gives an empty path.
    return path ? *path : std::string();
}

std::string SkinTemplates::ObstacleModel(int catalogueIndex) {
    const Brenvale::EnvironmentSkinProduct* skin = GameState::EnvironmentSkinProduct();
    // The signed index is tested before the cast to size_t, because -1 would become a huge index.
    // With three models, 2 passes and 3 gives an empty path.
    if (skin == nullptr || catalogueIndex < 0 ||
        catalogueIndex >= static_cast<int>(skin->obstacleModels.size())) {
        return {};
    }
    return skin->obstacleModels[static_cast<size_t>(catalogueIndex)].ObstacleTemplate();
}

std::string SkinTemplates::Environment() {
    const Brenvale::EnvironmentSkinProduct* skin = GameState::EnvironmentSkinProduct();
    return skin ? skin->environment : std::string();
}

std::string SkinTemplates::People() {
    const Brenvale::PeopleSkinProduct* skin = GameState::PeopleSkinProduct();
    return skin ? skin->people : std::string();
}

std::string SkinTemplates::Particle() {
    const Brenvale::CarParticleProduct* skin = GameState::CarParticleProduct();
    return skin ? skin->particle : std::string();
}
