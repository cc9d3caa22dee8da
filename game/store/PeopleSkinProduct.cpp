/*
 * Answers ownership from the store's saved ids and leaves the pedestrian change to
 * StoreController::NextFrame.
 */
#include "game/store/PeopleSkinProduct.h"

#include "game/store/SkinApplier.h"
#include "game/store/StoreController.h"

namespace Brenvale {

bool PeopleSkinProduct::IsUnlocked() const {
    return StoreController::IsProductUnlocked(id);
}

void PeopleSkinProduct::Unlock() {
    StoreController::NextFrame(id, [](StoreProduct& product, SkinApplier& applier) {
        // The cast is valid only while this id belongs to a PeopleSkinProduct in the catalogue.
        applier.SetPeopleSkin(static_cast<PeopleSkinProduct&>(product));
    });
}

}  // namespace Brenvale
