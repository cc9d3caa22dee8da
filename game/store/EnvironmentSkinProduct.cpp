/*
 * Answers ownership from the store's saved ids and leaves the environment change to
 * StoreController::NextFrame.
 */
#include "game/store/EnvironmentSkinProduct.h"

#include "game/store/SkinApplier.h"
#include "game/store/StoreController.h"

namespace Brenvale {

bool EnvironmentSkinProduct::IsUnlocked() const {
    return StoreController::IsProductUnlocked(id);
}

void EnvironmentSkinProduct::Unlock() {
    StoreController::NextFrame(id, [](StoreProduct& product, SkinApplier& applier) {
        // The cast relies on the id leading back to this product; Parse refuses duplicate ids.
        applier.SetEnvironmentSkin(static_cast<EnvironmentSkinProduct&>(product));
    });
}

}  // namespace Brenvale
