// The catalogue: prices, page queries, parsing errors, and the shipped catalogue's promises
// to the rest of the game.
#include <gtest/gtest.h>

#include <set>

#include "StoreFixture.h"
#include "engine/core/Resources.h"
#include "game/model/LevelDataError.h"
#include "game/store/CarParticleProduct.h"
#include "game/store/CarSkinProduct.h"
#include "game/store/EnvironmentSkinProduct.h"
#include "game/store/PeopleSkinProduct.h"

namespace store_test {
namespace {

using Brenvale::StoreDatabase;
using Brenvale::StorePageName;
using Brenvale::StoreProductType;

class StoreDatabaseTest : public StoreFixture {};

TEST_F(StoreDatabaseTest, PriceRisesBy500PerPurchaseUpTo2000) {
    // The price is 500 plus 500 for each purchase, capped at 2000: 2 purchases give 1500 and 3
    // give 2000. The rows for 4 and 10 pin the cap, where the plain sum would give 2500 and 5500.
    const std::vector<std::pair<int, int>> table = {{0, 500},  {1, 1000}, {2, 1500},
                                                    {3, 2000}, {4, 2000}, {10, 2000}};
    for (auto [purchases, price] : table) EXPECT_EQ(StoreDatabase::PriceAfter(purchases), price);
}

TEST_F(StoreDatabaseTest, EachKindCountsItsOwnPurchases) {
    // The four counts differ and so do the four expected prices, so a kind that read another
    // kind's counter would fail here.
    auto& record = Vantor::RecordManager::Data;
    record.SetStoreCarBuyClickTime(3);
    record.SetStoreEnvironmentBuyClickTime(1);
    record.SetStorePeopleBuyClickTime(0);
    record.SetStoreCarParticleBuyClickTime(2);
    EXPECT_EQ(StoreDatabase::GetProductPrice(StoreProductType::CharacterSkin), 2000);
    EXPECT_EQ(StoreDatabase::GetProductPrice(StoreProductType::EnvironmentSkin), 1000);
    EXPECT_EQ(StoreDatabase::GetProductPrice(StoreProductType::PeopleSkin), 500);
    EXPECT_EQ(StoreDatabase::GetProductPrice(StoreProductType::CharacterParticleSkin), 1500);
    // The value 4 is one past the last kind. It must yield -1 and a log entry, not a price.
    EXPECT_EQ(StoreDatabase::GetProductPrice(static_cast<StoreProductType>(4)), -1);
    EXPECT_TRUE(log.Logged("GetProductPrice Error"));
}

TEST_F(StoreDatabaseTest, PagesPerKindCountPagesWithAtLeastOneProduct) {
    auto db = Catalogue(CatalogueJson({
        Product("CarSkinProduct", 1, "Page1", true),
        Product("CarParticleProduct", 2, "Page1", true),
        Product("CarSkinProduct", 3, "Page2", false),
        Product("CarParticleProduct", 4, "Page1", false),
        Product("CarSkinProduct", 5, "Page1", false),
    }));
    // One number per kind, indexed by the kind's enum value. Cars stand on both pages and give 2;
    // the two trails share Page1 and give 1, because pages are counted and not products. Kinds
    // without products still keep their place with 0.
    EXPECT_EQ(db->GetPagesAmountPerProducts(), (std::vector<int>{2, 0, 0, 1}));

    // Reduces a result to its ids in the order returned, so the comparisons below check the order
    // as well as the contents.
    auto ids = [](const std::vector<Brenvale::StoreProduct*>& list) {
        std::vector<int> out;
        for (auto* p : list) out.push_back(p->id);
        return out;
    };
    // Page and kind must both match: product 3 is a car but on Page2, while 2 and 4 are on Page1
    // but are trails.
    EXPECT_EQ(ids(db->GetProductsByPage(StorePageName::Page1, StoreProductType::CharacterSkin)),
              (std::vector<int>{1, 5}));
    // Without a kind filter the products come in catalogue order, not grouped by kind.
    EXPECT_EQ(ids(db->GetAllProductsByPage(StorePageName::Page1)), (std::vector<int>{1, 2, 4, 5}));
    const auto byPage = db->GetProductsByPageDictionary(StoreProductType::CharacterParticleSkin);
    ASSERT_EQ(byPage.size(), 2u);  // both pages, the second empty
    EXPECT_EQ(ids(byPage.at(StorePageName::Page1)), (std::vector<int>{2, 4}));
    // The lookup with at() throws on an absent key, so the empty page has to be present in the
    // map.
    EXPECT_TRUE(byPage.at(StorePageName::Page2).empty());
    // Just the products flagged as default are listed; the two kinds without products add no
    // placeholder.
    EXPECT_EQ(db->GetDefaultSkinsIDs(), (std::vector<int>{1, 2}));
}

TEST_F(StoreDatabaseTest, BadCataloguesAreRejectedNamingProductAndField) {
    // A catalogue that must be refused, with the pieces of text that must all occur in the error
    // message.
    struct Case {
        std::string json;
        std::vector<std::string> mentions;
    };
    // The first case shares id 4 between two different kinds, so ids must be unique across the
    // whole catalogue, and the message names both entries. The next two use an unknown kind and an
    // unknown page. The fourth also leaves out page and isDefault, yet the error must be about the
    // empty icon. The last has an object where the list belongs, so there is no entry index to
    // name.
    const std::vector<Case> cases = {
        {CatalogueJson({Product("CarSkinProduct", 4, "Page1", true),
                        Product("PeopleSkinProduct", 4, "Page1", true)}),
         {"products[1]", "\"id\"", "products[0]"}},
        {CatalogueJson({Product("BoatSkinProduct", 1, "Page1", true)}),
         {"products[0]", "kind", "BoatSkinProduct"}},
        {CatalogueJson({Product("CarSkinProduct", 1, "Page3", true)}),
         {"products[0]", "page", "Page3"}},
        {R"({"products": [{"kind": "CarParticleProduct", "id": 2, "productName": "P",
             "unlockedIcon": "", "lockedIcon": "a", "previewSprite": "a", "particle": "p"}]})",
         {"products[0]", "unlockedIcon", "empty"}},
        {R"({"products": {}})", {"products"}},
    };
    for (const auto& c : cases) {
        // Only LevelDataError counts as a proper refusal; an exception of another type leaves the
        // loop and fails the test.
        try {
            Catalogue(c.json);
            // This failure is not fatal, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const LevelDataError& e) {
            const std::string message = e.what();
            // The prefix is the source name that the fixture's Catalogue hands to the parser; it
            // tells which catalogue is at fault.
            EXPECT_TRUE(message.starts_with("test catalogue")) << message;
            for (const auto& m : c.mentions)
                EXPECT_NE(message.find(m), std::string::npos) << message;
        }
    }
}

// The shipped catalogue keeps the promises the rest of the game relies on.
class ShippedCatalogueTest : public StoreFixture {
protected:
    // The fixture's constructor has already set the content root that loading depends on. A fatal
    // failure in SetUp keeps the test body from running, so the tests can use db without checking
    // it.
    void SetUp() override {
        db = StoreDatabase::Load();
        ASSERT_NE(db, nullptr);
    }
    std::shared_ptr<StoreDatabase> db;
};

TEST_F(ShippedCatalogueTest, HasTwentySevenDistinctIdsAndPedestriansFrom19) {
    ASSERT_EQ(db->products.size(), 27u);  // "every skin owned" means 27 owned ids
    std::set<int> ids;
    std::vector<int> people;
    for (const auto& p : db->products) {
        // Inserting an id that is already in the set returns false in second, which exposes the
        // duplicate.
        EXPECT_TRUE(ids.insert(p->id).second) << "duplicate id " << p->id;
        if (p->type == StoreProductType::PeopleSkin) people.push_back(p->id);
    }
    // With no pedestrians the loop below would pass without checking anything.
    ASSERT_FALSE(people.empty());
    for (std::size_t i = 0; i < people.size(); ++i) {
        // Pedestrian ids run without gaps in catalogue order: the third one listed must have
        // FIRST_ID + 2. Inserting or reordering pedestrians in the catalogue breaks this.
        EXPECT_EQ(people[i], Brenvale::PeopleSkinProduct::FIRST_ID + static_cast<int>(i));
    }
}

TEST_F(ShippedCatalogueTest, EveryKindHasADefaultAndBothPagesAreUsed) {
    // One counter per kind, indexed by enum value. Each must end at exactly 1, so a kind with no
    // default fails just as one with two does.
    std::vector<int> defaults(Brenvale::STORE_PRODUCT_TYPE_COUNT, 0);
    for (const auto& p : db->products) defaults[static_cast<int>(p->type)] += p->isDefault ? 1 : 0;
    for (int n : defaults) EXPECT_EQ(n, 1);
    EXPECT_FALSE(db->GetAllProductsByPage(StorePageName::Page1).empty());
    EXPECT_FALSE(db->GetAllProductsByPage(StorePageName::Page2).empty());
    for (int pages : db->GetPagesAmountPerProducts()) EXPECT_GE(pages, 1);
    EXPECT_GT(db->coinsForAdsAmount, 0);
}

TEST_F(ShippedCatalogueTest, SkinsCoverEveryCarAndObstacleKindOfTheLevels) {
    const auto& levels = engine::Resources::RequireJson("LevelDatabase");
    std::size_t carKinds = levels["movableObjects"].size();
    // The last obstacle kind is the pedestrian, whose model comes from the pedestrian skin.
    std::size_t obstacleKinds = levels["obstacles"].size() - 1;
    for (const auto& p : db->products) {
        SCOPED_TRACE(p->productName);
        EXPECT_FALSE(p->productName.empty());
        // Trails are pictured by their emoji; the skins by their own rendered model.
        if (dynamic_cast<Brenvale::CarParticleProduct*>(p.get())) {
            EXPECT_TRUE(p->previewSprite.starts_with("emoji/")) << p->previewSprite;
        } else {
            // The sprite name is derived from the id, so product 7 needs "product/7"; changing an
            // id means renaming its picture too.
            EXPECT_EQ(p->previewSprite, "product/" + std::to_string(p->id));
        }
        if (auto* car = dynamic_cast<Brenvale::CarSkinProduct*>(p.get())) {
            // One model per car kind in the levels, so each index from 0 to carKinds - 1 has an
            // entry.
            EXPECT_EQ(car->movableObjects.size(), carKinds);
            // The first index past the end and -1 both give null, so a bad index is not an
            // out-of-range access.
            EXPECT_EQ(car->GetMovableObject(static_cast<int>(carKinds)), nullptr);
            EXPECT_EQ(car->GetMovableObject(-1), nullptr);
        }
        if (auto* env = dynamic_cast<Brenvale::EnvironmentSkinProduct*>(p.get())) {
            EXPECT_EQ(env->obstacleModels.size(), obstacleKinds);
        }
    }
}

}  // namespace
}  // namespace store_test
