/*
 * Builds the list that pairs product ids with a mesh name and a tint. Of walks the catalogue once
 * and picks the mesh by the product's concrete class. A product that matches none of the classes,
 * or whose model list is too short, gets no entry, so the result may be shorter than the
 * catalogue.
 */
#include "game/screens/StorePreviewModels.h"

#include "game/store/CarSkinProduct.h"
#include "game/store/EnvironmentSkinProduct.h"
#include "game/store/PeopleSkinProduct.h"
#include "game/store/StoreDatabase.h"

namespace {

constexpr int FIRST_PEOPLE_ID = 19;  // pedestrian skin ids start here
constexpr int PLANTER_KIND = 2;      // the obstacle kind that shows an environment best

}  // namespace

std::vector<StorePreviewModels::Entry> StorePreviewModels::Of(
    const Brenvale::StoreDatabase& catalogue) {
    std::vector<Entry> entries;
    for (const auto& product : catalogue.products) {
        const std::string id = std::to_string(product->id);
        if (auto* car = dynamic_cast<const Brenvale::CarSkinProduct*>(product.get())) {
            if (!car->movableObjects.empty()) {
                entries.push_back({id, car->movableObjects.front(), car->storeBackgroundColor});
            }
        } else if (auto* env =
                       dynamic_cast<const Brenvale::EnvironmentSkinProduct*>(product.get())) {
            // Index 2 needs at least three models in the list; an environment with fewer is left
            // out.
            if (env->obstacleModels.size() > PLANTER_KIND) {
                entries.push_back({id, env->obstacleModels[PLANTER_KIND].ObstacleTemplate(),
                                   env->storeBackgroundColor});
            }
        } else if (dynamic_cast<const Brenvale::PeopleSkinProduct*>(product.get())) {
            // Ids count from 19 while the mesh folders count from 0, so product 21 becomes
            // "people/2/body".
            entries.push_back({id,
                               "people/" + std::to_string(product->id - FIRST_PEOPLE_ID) + "/body",
                               product->storeBackgroundColor});
        }
    }
    return entries;
}
