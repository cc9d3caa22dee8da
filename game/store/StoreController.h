// StoreController: the store model of the game scene: loads "StoreData.dat" on creation
// (owning and selecting the default skins on a first launch), and answers which products are
// owned and selected; select, buy and unlock; saves after every unlock, on focus loss and when
// destroyed. Other code uses its static operations.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/store/StoreDatabase.h"
#include "game/store/StoreEvent.h"
#include "game/store/StoreProduct.h"
#include "game/store/StoreSaveData.h"

namespace Brenvale {

class SkinApplier;

class StoreController : public engine::Component {
public:
    static constexpr std::string_view SAVE_FILE_NAME = "StoreData.dat";

    static inline engine::Ref<StoreController> instance;
    static inline bool IsInitialized = false;
    static inline StoreSaveData savedData;
    // Raised when a product becomes the selected one of its kind.
    static inline StoreEvent OnProductSelected;

    // The catalogue (the editor reference; loaded from the "StoreDatabase" asset on creation
    // when not set before).
    std::shared_ptr<StoreDatabase> storeDatabase;

    // The catalogue of the component, or nullptr before creation.
    static StoreDatabase* Database();

    // The first product with this id; an unknown id logs an error and gives the first
    // product of the catalogue (nullptr only when there is no catalogue or it is empty).
    static StoreProduct* GetProduct(int id);
    // The selected id of that kind; -1 (logged) for a value outside the enumeration.
    static int GetSelectedProductSkinID(StoreProductType type);
    static StoreProduct* GetSelectedProduct(StoreProductType type);
    static bool IsProductUnlocked(int id);
    static bool IsProductUnlocked(const StoreProduct& product) {
        return IsProductUnlocked(product.id);
    }
    // Writes the selected id (kinds other than 0, 1, 2 write the particle id); no save, no event.
    static void SetSelectedProductSkinID(StoreProductType type, int id);

    // Selects an owned product that is not already selected, raising OnProductSelected.
    static bool TryToSelectProduct(StoreProduct* product);
    static bool TryToSelectProduct(int id);
    // Applies, owns, selects and saves a product that can be unlocked. Coins are the caller's.
    static bool TryToBuyProduct(StoreProduct* product);
    static bool TryToBuyProduct(int productId);
    // Owns (once), selects and saves.
    static void UnlockProduct(int productId);
    static void UnlockProduct(const StoreProduct& product) { UnlockProduct(product.id); }

    // Writes savedData to "StoreData.dat" in the data folder (plain compact JSON, atomically).
    static bool Save();

    // Who applies skins to the running game (the flow controller); nullptr: nobody.
    static void SetSkinApplier(SkinApplier* applier) { skinApplier = applier; }
    static SkinApplier* Applier() { return skinApplier; }
    // Applies a skin on the next frame (the game's tween instance); at once, with a warning,
    // when the game has no tween driver. The product is looked up again by id then.
    static void NextFrame(int productId, std::function<void(StoreProduct&, SkinApplier&)> apply);

    // Back to the state before any creation (tests, new run).
    static void Reset();
    // Throws (naming the field) when saved data does not fit the catalogue: an owned id that
    // is no product, a selected id that is not owned or of another kind. A file failing this
    // counts as damaged.
    static void CheckAgainstCatalogue(const StoreSaveData& data, const StoreDatabase& db);

protected:
    void Awake() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    static inline SkinApplier* skinApplier = nullptr;
};

}  // namespace Brenvale
