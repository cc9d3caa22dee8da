/*
 * Keeps the owned and selected product ids in one static record and ties it to the catalogue, the
 * save file and whoever applies skins. Awake has to come first: it sets the instance, loads the
 * catalogue, reads and checks the save, and unlocks the default skins when nothing is owned.
 * Buying applies a product, records its id and then selects it; a new selection raises
 * OnProductSelected and saves. Skins that wait a frame pass through NextFrame, which finds the
 * product again by id.
 */
#include "game/store/StoreController.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "game/core/Tween.h"
#include "game/persistence/Serializer.h"
#include "game/store/SkinApplier.h"
#include "kit/core/RecordData.h"

namespace Brenvale {
namespace {

bool Contains(const std::vector<std::int32_t>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The store never writes an id twice; a file edited by hand may, and the copies would count
// as extra owned skins.
void DropDuplicateIds(std::vector<std::int32_t>& ids) {
    // Keeps the first copy of each id and the order of the rest: 3, 5, 3 becomes 3, 5 and one drop
    // is reported.
    std::vector<std::int32_t> unique;
    for (int id : ids) {
        if (!Contains(unique, id)) unique.push_back(id);
    }
    if (unique.size() != ids.size()) {
        // The count has to be taken before the move below, which replaces the longer list.
        engine::Log::Warning("[Store Module] {} repeated product ids in {} were dropped",
                             ids.size() - unique.size(), StoreController::SAVE_FILE_NAME);
        ids = std::move(unique);
    }
}

const StoreProduct* Find(const StoreDatabase& db, int id) {
    for (const auto& p : db.products) {
        if (p->id == id) return p.get();
    }
    return nullptr;
}

}  // namespace

// Checks the owned ids first, then each selected id against them. Repeated owned ids pass here,
// because Awake removes them only after the read.
void StoreController::CheckAgainstCatalogue(const StoreSaveData& data, const StoreDatabase& db) {
    // With an empty catalogue, which Awake substitutes when loading fails, no id could be matched.
    // With no owned ids Awake goes on to unlock the defaults, so the selected ids are not checked
    // either.
    if (db.products.empty() || data.unlockedProductsIds.empty()) return;
    for (int id : data.unlockedProductsIds) {
        if (!Find(db, id)) {
            throw std::runtime_error(fmt::format(
                "field \"unlockedProductsIds\" holds {}, which is no product of the catalogue", id));
        }
    }
    const struct {
        const char* field;
        int id;
        StoreProductType type;
    } selected[] = {
        {"selectedCharacterSkinId", data.selectedCharacterSkinId, StoreProductType::CharacterSkin},
        {"selectedEnvironmentSkinId", data.selectedEnvironmentSkinId,
         StoreProductType::EnvironmentSkin},
        {"selectedPeopleSkinId", data.selectedPeopleSkinId, StoreProductType::PeopleSkin},
        {"selectedCharacterParticleSkinId", data.selectedCharacterParticleSkinId,
         StoreProductType::CharacterParticleSkin},
    };
    for (const auto& s : selected) {
        const StoreProduct* p = Find(db, s.id);
        const bool owned = Contains(data.unlockedProductsIds, s.id);
        // A kind with no owned product keeps the new object's 0.
        bool anyOwned = false;
        for (int id : data.unlockedProductsIds) {
            if (const StoreProduct* o = Find(db, id); o && o->type == s.type) anyOwned = true;
        }
        if (!anyOwned && s.id == 0) continue;
        // Example: 3 is a car skin, 5 a pedestrian skin, and both are owned. A
        // selectedCharacterSkinId of 5 throws because the kind differs, while a
        // selectedEnvironmentSkinId of 0 was already skipped above, as no environment skin is
        // owned.
        if (!p || !owned || p->type != s.type) {
            throw std::runtime_error(fmt::format(
                "field \"{}\" = {} is not an owned product of its kind", s.field, s.id));
        }
    }
}

StoreDatabase* StoreController::Database() {
    return instance ? instance->storeDatabase.get() : nullptr;
}

// The order matters: the instance and catalogue must be in place before the save is read, since
// the check needs the catalogue and UnlockProduct reaches it through Database().
void StoreController::Awake() {
    instance = this;
    // A catalogue set on the component beforehand is kept; the asset is loaded only when there is
    // none.
    if (!storeDatabase) storeDatabase = StoreDatabase::Load();
    if (!storeDatabase) {
        engine::Log::Error("[Store Module]: no store catalogue; the store is empty");
        // An empty catalogue stands in for the missing one, so the code below can dereference
        // storeDatabase without a test.
        storeDatabase = std::make_shared<StoreDatabase>();
    }
    storeDatabase->Init();
    IsInitialized = true;

    savedData = StoreSaveData{};
    Serializer::Read(SAVE_FILE_NAME, SerializeType::Json, "", false,
                     [this](const nlohmann::json& json) {
                         // The data is parsed into a local object and moved into savedData only
                         // after the check, so an exception from either step leaves the fresh
                         // defaults in place.
                         StoreSaveData read = json.get<StoreSaveData>();
                         CheckAgainstCatalogue(read, *storeDatabase);
                         savedData = std::move(read);
                     });
    DropDuplicateIds(savedData.unlockedProductsIds);
    // The progress record counts owned skins through the store.
    Vantor::RecordData::OwnedSkinCount = [] { return savedData.unlockedProductsIds.size(); };

    // An empty list means a first launch or a save that gave no owned ids. Each UnlockProduct call
    // also selects, so when defaults 3 and 5 are of the same kind, 5 ends up selected.
    if (savedData.unlockedProductsIds.empty()) {
        engine::Log::Info("[Store Module] Default skins initialization.");
        for (int id : storeDatabase->GetDefaultSkinsIDs()) UnlockProduct(id);
    }
}

void StoreController::OnApplicationFocus(bool focused) {
    if (!focused) Save();
}

void StoreController::OnDestroy() {
    Save();
    // Lets go of the instance only if it is still this one; a controller that woke later has
    // already put itself there and must stay.
    if (instance == this) instance.Reset();
}

// Drops the state without saving it. Listeners and the applier are forgotten too, so both must be
// registered again before the next run.
void StoreController::Reset() {
    instance.Reset();
    IsInitialized = false;
    savedData = StoreSaveData{};
    OnProductSelected.Clear();
    skinApplier = nullptr;
    Vantor::RecordData::OwnedSkinCount = nullptr;
}

StoreProduct* StoreController::GetProduct(int id) {
    StoreDatabase* db = Database();
    if (db == nullptr) {
        engine::Log::Error("Product with id: {} is not found.", id);
        return nullptr;
    }
    for (const auto& p : db->products) {
        if (p->id == id) return p.get();
    }
    engine::Log::Error("Product with id: {} is not found.", id);
    // Callers passing an unknown id get a different product than they asked for, so compare the
    // returned id where that matters.
    return db->products.empty() ? nullptr : db->products.front().get();
}

int StoreController::GetSelectedProductSkinID(StoreProductType type) {
    switch (type) {
        case StoreProductType::CharacterSkin:
            return savedData.selectedCharacterSkinId;
        case StoreProductType::EnvironmentSkin:
            return savedData.selectedEnvironmentSkinId;
        case StoreProductType::PeopleSkin:
            return savedData.selectedPeopleSkinId;
        case StoreProductType::CharacterParticleSkin:
            return savedData.selectedCharacterParticleSkinId;
    }
    engine::Log::Error("wrong productType");
    return -1;
}

StoreProduct* StoreController::GetSelectedProduct(StoreProductType type) {
    // A selected id that the catalogue lacks gives the first product, through the fallback in
    // GetProduct.
    return GetProduct(GetSelectedProductSkinID(type));
}

bool StoreController::IsProductUnlocked(int id) {
    return Contains(savedData.unlockedProductsIds, id);
}

void StoreController::SetSelectedProductSkinID(StoreProductType type, int id) {
    switch (type) {
        case StoreProductType::CharacterSkin:
            savedData.selectedCharacterSkinId = id;
            break;
        case StoreProductType::EnvironmentSkin:
            savedData.selectedEnvironmentSkinId = id;
            break;
        case StoreProductType::PeopleSkin:
            savedData.selectedPeopleSkinId = id;
            break;
        default:
            savedData.selectedCharacterParticleSkinId = id;
            break;
    }
}

// Returns true only when the selection changed; null, an unowned product and the one already
// selected all give false, with no event and no save.
bool StoreController::TryToSelectProduct(StoreProduct* product) {
    if (product == nullptr || !IsProductUnlocked(product->id)) return false;
    if (GetSelectedProductSkinID(product->type) == product->id) return false;
    // The new id is stored before the event, so listeners that ask for the selected product
    // already get this one.
    SetSelectedProductSkinID(product->type, product->id);
    OnProductSelected.Invoke(*product);
    // A selection survives a crash: it is saved when it is made.
    Save();
    return true;
}

bool StoreController::TryToSelectProduct(int id) {
    return TryToSelectProduct(GetProduct(id));
}

// A product that is already owned can pass through again: it is applied once more, its id is not
// added a second time, and the result is still true.
bool StoreController::TryToBuyProduct(StoreProduct* product) {
    if (product == nullptr || !product->CanBeUnlocked()) return false;
    // Runs before the id is recorded, so an applier called at once does not yet see the product as
    // owned.
    product->Unlock();
    if (!IsProductUnlocked(product->id)) savedData.unlockedProductsIds.push_back(product->id);
    TryToSelectProduct(GetProduct(product->id));
    // Needed even though selecting saves: when the product was already selected,
    // TryToSelectProduct returns early without writing the new owned id.
    Save();
    return true;
}

bool StoreController::TryToBuyProduct(int productId) {
    return TryToBuyProduct(GetProduct(productId));
}

void StoreController::UnlockProduct(int productId) {
    // The id must be recorded before selecting, because TryToSelectProduct refuses a product that
    // is not owned.
    if (!IsProductUnlocked(productId)) savedData.unlockedProductsIds.push_back(productId);
    TryToSelectProduct(GetProduct(productId));
    Save();
}

bool StoreController::Save() {
    return Serializer::SerializeToPDP(savedData, SAVE_FILE_NAME, SerializeType::Json, "");
}

void StoreController::NextFrame(int productId,
                                std::function<void(StoreProduct&, SkinApplier&)> apply) {
    // Captures the id instead of a pointer, since the catalogue or the applier may be gone by the
    // next frame; the skin is then silently left unapplied.
    auto run = [productId, apply = std::move(apply)] {
        StoreDatabase* db = Database();
        SkinApplier* applier = Applier();
        if (db == nullptr || applier == nullptr) return;
        for (const auto& p : db->products) {
            if (p->id == productId) {
                apply(*p, *applier);
                return;
            }
        }
    };
    if (Tween::Instance() == nullptr) {
        engine::Log::Warning("[Store Module]: no game tween driver; skin {} is applied at once",
                             productId);
        run();
        return;
    }
    // The closure is moved away here, so run must not be used after this line.
    Tween::NextFrame(std::move(run));
}

}  // namespace Brenvale
