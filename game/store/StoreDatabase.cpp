/*
 * Turns the catalogue JSON into typed products and answers price, page and default-skin queries.
 * Load fetches the asset and passes it to Parse, which lets MakeKind create each product, fills in
 * the fields common to all kinds and throws at the first bad one; Load turns that error into a
 * logged nullptr. The catalogue owns its products, so the raw pointers returned by the page
 * queries last only as long as it does. Prices are computed from the purchase counts in the
 * progress record, not from the price fields read here.
 */
#include "game/store/StoreDatabase.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/model/DataReader.h"
#include "game/model/LevelDataError.h"
#include "game/store/CarParticleProduct.h"
#include "game/store/CarSkinProduct.h"
#include "game/store/EnvironmentSkinProduct.h"
#include "game/store/PeopleSkinProduct.h"
#include "kit/core/RecordManager.h"

namespace Brenvale {
namespace {

// Refuses an empty string as well as a missing field, so a product that gets through has text in
// each required field.
std::string RequiredText(const DataReader& r, const nlohmann::json& obj, std::string_view key) {
    std::string text = r.String(r.Field(obj, key), key);
    if (text.empty()) r.Fail(key, "is empty");
    return text;
}

// Keeps the order of the array, which carries meaning: car templates are looked up by model number
// and obstacle models run parallel to the obstacle catalogue. An empty array is accepted and gives
// an empty list.
std::vector<std::string> TemplateList(const DataReader& r, const nlohmann::json& obj,
                                      std::string_view key) {
    std::vector<std::string> list;
    const auto& array = r.Array(r.Field(obj, key), key);
    for (std::size_t i = 0; i < array.size(); ++i) {
        const auto& entry = array[i];
        // The index goes into the field name so that an error points at the entry, for example
        // movableObjects[2] for the third one.
        const std::string field = std::string(key) + "[" + std::to_string(i) + "]";
        // An entry is a template path, or an object {"obstacleTemplate": path}.
        const auto& path = entry.is_object() ? r.Field(entry, "obstacleTemplate") : entry;
        list.push_back(r.String(path, field));
        if (list.back().empty()) r.Fail(field, "is empty");
    }
    return list;
}

// Accepts the page as a name or as a zero-based number, so "Page2" and 1 mean the same; a product
// without the field goes to Page1.
StorePageName ReadPage(const DataReader& r, const nlohmann::json& obj) {
    const auto* v = DataReader::Optional(obj, "page");
    if (v == nullptr) return StorePageName::Page1;
    if (v->is_string()) {
        const auto name = v->get<std::string>();
        if (name == "Page1") return StorePageName::Page1;
        if (name == "Page2") return StorePageName::Page2;
        r.FailValue("page", *v, "is not Page1 or Page2");
    }
    const int page = r.Int(*v, "page");
    // The range has to be tested before the cast, because casting an arbitrary number would give a
    // page that no query looks at.
    if (page < 0 || page >= STORE_PAGE_COUNT)
        r.FailValue("page", *v, "is not 0 (Page1) or 1 (Page2)");
    return static_cast<StorePageName>(page);
}

// Picks the class from "kind" and reads only the fields special to it; Parse fills in the rest. A
// new kind needs a branch here and its name in the message at the end.
std::unique_ptr<StoreProduct> MakeKind(const DataReader& r, const nlohmann::json& obj) {
    const auto& kindValue = r.Field(obj, "kind");
    const std::string kind = r.String(kindValue, "kind");
    if (kind == "CarSkinProduct") {
        auto p = std::make_unique<CarSkinProduct>();
        p->movableObjects = TemplateList(r, obj, "movableObjects");
        return p;
    }
    if (kind == "EnvironmentSkinProduct") {
        auto p = std::make_unique<EnvironmentSkinProduct>();
        p->environment = RequiredText(r, obj, "environment");
        for (auto& path : TemplateList(r, obj, "obstacleModels")) {
            p->obstacleModels.push_back(ObstacleModels{std::move(path)});
        }
        return p;
    }
    if (kind == "PeopleSkinProduct") {
        auto p = std::make_unique<PeopleSkinProduct>();
        p->people = RequiredText(r, obj, "people");
        return p;
    }
    if (kind == "CarParticleProduct") {
        auto p = std::make_unique<CarParticleProduct>();
        p->particle = RequiredText(r, obj, "particle");
        return p;
    }
    // Must not return to this point, as there is no product to hand back for an unknown kind.
    r.FailValue("kind", kindValue,
                "is not CarSkinProduct, EnvironmentSkinProduct, PeopleSkinProduct or "
                "CarParticleProduct");
}

}  // namespace

// Works on a local catalogue, so an exception part way through discards what was built and no
// caller sees a partial one.
std::unique_ptr<StoreDatabase> StoreDatabase::Parse(const nlohmann::json& asset,
                                                    const std::string& file) {
    DataReader r(file);
    r.Object(asset, "");
    auto db = std::make_unique<StoreDatabase>();
    const auto& list = r.Array(r.Field(asset, "products"), "products");
    std::map<int, std::size_t> seen;  // id -> index of its first product
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& obj = list[i];
        // The sub-reader carries the product's index, so errors in its fields say which product
        // they belong to.
        DataReader pr = r.Sub("products[" + std::to_string(i) + "]");
        pr.Object(obj, "");
        auto product = MakeKind(pr, obj);
        product->id = pr.Int(pr.Field(obj, "id"), "id");
        // emplace leaves an existing entry alone, so the map still holds the first index. With ids
        // 4, 7, 4 the third product fails and the message names products[0]. Lookups by id in
        // StoreController stop at the first match and depend on this uniqueness.
        if (auto [it, added] = seen.emplace(product->id, i); !added) {
            pr.FailValue("id", obj["id"],
                         "is already the id of products[" + std::to_string(it->second) + "]");
        }
        product->productName = RequiredText(pr, obj, "productName");
        product->unlockedIcon = RequiredText(pr, obj, "unlockedIcon");
        product->lockedIcon = RequiredText(pr, obj, "lockedIcon");
        product->previewSprite = RequiredText(pr, obj, "previewSprite");
        // Without this field the product keeps the colour it was constructed with.
        if (const auto* c = DataReader::Optional(obj, "storeBackgroundColor")) {
            product->storeBackgroundColor = pr.Color(*c, "storeBackgroundColor");
        }
        product->page = ReadPage(pr, obj);
        product->isDefault = pr.BoolOr(obj, "isDefault", false);
        if (const auto* fields = DataReader::Optional(obj, "specialFields")) {
            for (const auto& f : pr.Array(*fields, "specialFields")) {
                product->specialFields.push_back(
                    {pr.String(pr.Field(f, "name"), "specialFields.name"),
                     pr.String(pr.Field(f, "value"), "specialFields.value")});
            }
        }
        db->products.push_back(std::move(product));
    }
    // A missing amount is read as 0 and is no error.
    db->characterSkinPrice = r.IntOr(asset, "characterSkinPrice", 0);
    db->environmentSkinPrice = r.IntOr(asset, "environmentSkinPrice", 0);
    db->peopleSkinPrice = r.IntOr(asset, "peopleSkinPrice", 0);
    db->coinsForAdsAmount = r.IntOr(asset, "coinsForAdsAmount", 0);
    return db;
}

// Returns nullptr for a missing or bad asset, and Awake then carries on with an empty catalogue.
// Only LevelDataError is caught; other exceptions pass to the caller.
std::shared_ptr<StoreDatabase> StoreDatabase::Load(std::string_view path) {
    const nlohmann::json* json = engine::Resources::LoadJson(path);
    if (json == nullptr) return nullptr;  // Resources has logged it
    try {
        return Parse(*json, engine::Resources::JsonFile(path).string());
    } catch (const LevelDataError& e) {
        engine::Log::Error("[Store Database]: {}", e.what());
        return nullptr;
    }
}

void StoreDatabase::Init() {
    for (auto& product : products) product->Init();
    engine::Log::Info("[Store Database]: Initialized!");
}

int StoreDatabase::PriceAfter(int purchases) {
    // Gives 500, 1000, 1500 and 2000 for 0, 1, 2 and 3 purchases, then stays at 2000. A negative
    // count is treated as 0, which makes 500 the lowest price.
    return std::min(500 * std::max(purchases, 0) + 500, 2000);
}

// Each kind has its own purchase counter, so buying car skins does not raise the price of
// pedestrian skins.
int StoreDatabase::GetProductPrice(StoreProductType type) {
    const Vantor::RecordData& record = Vantor::RecordManager::Data;
    switch (type) {
        case StoreProductType::CharacterSkin:
            return PriceAfter(record.StoreCarBuyClickTime());
        case StoreProductType::EnvironmentSkin:
            return PriceAfter(record.StoreEnvironmentBuyClickTime());
        case StoreProductType::PeopleSkin:
            return PriceAfter(record.StorePeopleBuyClickTime());
        case StoreProductType::CharacterParticleSkin:
            return PriceAfter(record.StoreCarParticleBuyClickTime());
    }
    engine::Log::Error("GetProductPrice Error");
    return -1;
}

std::vector<StoreProduct*> StoreDatabase::GetProductsByPage(StorePageName page,
                                                            StoreProductType type) const {
    std::vector<StoreProduct*> result;
    for (const auto& p : products) {
        if (p->page == page && p->type == type) result.push_back(p.get());
    }
    return result;
}

std::vector<StoreProduct*> StoreDatabase::GetAllProductsByPage(StorePageName page) const {
    std::vector<StoreProduct*> result;
    for (const auto& p : products) {
        if (p->page == page) result.push_back(p.get());
    }
    return result;
}

std::map<StorePageName, std::vector<StoreProduct*>> StoreDatabase::GetProductsByPageDictionary(
    StoreProductType type) const {
    std::map<StorePageName, std::vector<StoreProduct*>> result;
    for (int page = 0; page < STORE_PAGE_COUNT; ++page) {
        const auto name = static_cast<StorePageName>(page);
        // Assigned even when the list is empty, so callers find a key for each page.
        result[name] = GetProductsByPage(name, type);
    }
    return result;
}

std::vector<int> StoreDatabase::GetPagesAmountPerProducts() const {
    std::vector<int> amounts;
    // Counts through the raw enumeration values, so the kinds and pages must stay numbered from 0
    // without gaps to match the two count constants.
    for (int type = 0; type < STORE_PRODUCT_TYPE_COUNT; ++type) {
        int pages = 0;
        for (int page = 0; page < STORE_PAGE_COUNT; ++page) {
            const auto has = [&](const std::unique_ptr<StoreProduct>& p) {
                return p->page == static_cast<StorePageName>(page) &&
                       p->type == static_cast<StoreProductType>(type);
            };
            // A page counts once however many products it holds: two car skins on Page1 and one on
            // Page2 give 2 for that kind.
            if (std::any_of(products.begin(), products.end(), has)) ++pages;
        }
        amounts.push_back(pages);
    }
    return amounts;
}

// The order decides the first selection: Awake unlocks and selects these ids in turn, so the last
// default of a kind stays selected.
std::vector<int> StoreDatabase::GetDefaultSkinsIDs() const {
    std::vector<int> ids;
    for (const auto& p : products) {
        if (p->isDefault) ids.push_back(p->id);
    }
    if (ids.empty()) {
        engine::Log::Error(
            "[Store Module]: No default skins was found. You probably need to add at least one. "
            "Default skins will be unlocked and selected on the first launch.");
    }
    return ids;
}

}  // namespace Brenvale
