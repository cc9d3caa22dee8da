// StoreDatabase: the store catalogue (data asset "StoreDatabase"): the products in display
// order, the editor's prices (unused: prices follow GetProductPrice) and the coins a store
// video grants; with the page and kind queries the store screen needs.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/store/StoreProduct.h"
#include "game/store/StoreProductType.h"

namespace Brenvale {

class StoreDatabase {
public:
    static constexpr std::string_view ASSET = "StoreDatabase";

    std::vector<std::unique_ptr<StoreProduct>> products;
    int characterSkinPrice = 0;
    int environmentSkinPrice = 0;
    int peopleSkinPrice = 0;
    int coinsForAdsAmount = 0;

    // Builds the catalogue; throws LevelDataError naming file, product and field for bad data
    // (unknown kind, duplicate id, bad page, missing picture name, ...).
    static std::unique_ptr<StoreDatabase> Parse(const nlohmann::json& asset,
                                                const std::string& file);
    // The catalogue asset from the content folder; nullptr (logged) when missing or bad.
    static std::shared_ptr<StoreDatabase> Load(std::string_view path = ASSET);

    // Init of every product, then the log line.
    void Init();

    // Price of the next random unlock of that kind: 500 x purchases so far + 500, at most 2000
    // (purchases counted in the progress record); -1 (logged) for an unknown kind.
    static int GetProductPrice(StoreProductType type);
    // The price for a kind after `purchases` earlier purchases.
    static int PriceAfter(int purchases);

    std::vector<StoreProduct*> GetProductsByPage(StorePageName page, StoreProductType type) const;
    std::vector<StoreProduct*> GetAllProductsByPage(StorePageName page) const;
    // Both pages, each with its (possibly empty) list of products of that kind.
    std::map<StorePageName, std::vector<StoreProduct*>> GetProductsByPageDictionary(
        StoreProductType type) const;
    // Per kind (in enumeration order), the number of pages holding at least one of its products.
    std::vector<int> GetPagesAmountPerProducts() const;
    // Ids of the products marked default, in catalogue order; logs an error when there are none.
    std::vector<int> GetDefaultSkinsIDs() const;
};

}  // namespace Brenvale
