#include "game/store/StoreController.h"

#include <algorithm>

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
    std::vector<std::int32_t> unique;
    for (int id : ids) {
        if (!Contains(unique, id)) unique.push_back(id);
    }
    if (unique.size() != ids.size()) {
        engine::Log::Warning("[Store Module] {} repeated product ids in {} were dropped",
                             ids.size() - unique.size(), StoreController::SAVE_FILE_NAME);
        ids = std::move(unique);
    }
}

}  // namespace

StoreDatabase* StoreController::Database() {
    return instance ? instance->storeDatabase.get() : nullptr;
}

void StoreController::Awake() {
    instance = this;
    if (!storeDatabase) storeDatabase = StoreDatabase::Load();
    if (!storeDatabase) {
        engine::Log::Error("[Store Module]: no store catalogue; the store is empty");
        storeDatabase = std::make_shared<StoreDatabase>();
    }
    storeDatabase->Init();
    IsInitialized = true;

    savedData = Serializer::DeserializeFromPDP<StoreSaveData>(SAVE_FILE_NAME, SerializeType::Json,
                                                              "", false);
    DropDuplicateIds(savedData.unlockedProductsIds);
    // The progress record counts owned skins through the store.
    Vantor::RecordData::OwnedSkinCount = [] { return savedData.unlockedProductsIds.size(); };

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
    if (instance == this) instance.Reset();
}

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

bool StoreController::TryToSelectProduct(StoreProduct* product) {
    if (product == nullptr || !IsProductUnlocked(product->id)) return false;
    if (GetSelectedProductSkinID(product->type) == product->id) return false;
    SetSelectedProductSkinID(product->type, product->id);
    OnProductSelected.Invoke(*product);
    return true;
}

bool StoreController::TryToSelectProduct(int id) {
    return TryToSelectProduct(GetProduct(id));
}

bool StoreController::TryToBuyProduct(StoreProduct* product) {
    if (product == nullptr || !product->CanBeUnlocked()) return false;
    product->Unlock();
    if (!IsProductUnlocked(product->id)) savedData.unlockedProductsIds.push_back(product->id);
    TryToSelectProduct(GetProduct(product->id));
    Save();
    return true;
}

bool StoreController::TryToBuyProduct(int productId) {
    return TryToBuyProduct(GetProduct(productId));
}

void StoreController::UnlockProduct(int productId) {
    if (!IsProductUnlocked(productId)) savedData.unlockedProductsIds.push_back(productId);
    TryToSelectProduct(GetProduct(productId));
    Save();
}

bool StoreController::Save() {
    return Serializer::SerializeToPDP(savedData, SAVE_FILE_NAME, SerializeType::Json, "");
}

void StoreController::NextFrame(int productId,
                                std::function<void(StoreProduct&, SkinApplier&)> apply) {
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
    Tween::NextFrame(std::move(run));
}

}  // namespace Brenvale
