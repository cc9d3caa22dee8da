/*
 * Answers ownership from the store's saved ids and hands the trail to the registered applier,
 * doing nothing when none is set.
 */
#include "game/store/CarParticleProduct.h"

#include "game/store/SkinApplier.h"
#include "game/store/StoreController.h"

namespace Brenvale {

bool CarParticleProduct::IsUnlocked() const {
    return StoreController::IsProductUnlocked(id);
}

void CarParticleProduct::Unlock() {
    if (SkinApplier* applier = StoreController::Applier()) applier->SetParticleSkin(*this);
}

}  // namespace Brenvale
