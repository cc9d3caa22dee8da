/*
 * Answers ownership from the store's saved ids and applies the skin at once through the registered
 * applier, if there is one.
 */
#include "game/store/CarSkinProduct.h"

#include "game/store/SkinApplier.h"
#include "game/store/StoreController.h"

namespace Brenvale {

const std::string* CarSkinProduct::GetMovableObject(int index) const {
    // Valid indices run from 0 to size - 1, so an empty list gives nullptr for every index.
    if (index < 0 || index >= static_cast<int>(movableObjects.size())) return nullptr;
    return &movableObjects[static_cast<std::size_t>(index)];
}

bool CarSkinProduct::IsUnlocked() const {
    return StoreController::IsProductUnlocked(id);
}

void CarSkinProduct::Unlock() {
    if (SkinApplier* applier = StoreController::Applier()) applier->SetCarSkin(*this);
}

}  // namespace Brenvale
