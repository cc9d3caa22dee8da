// The store model: first-launch defaults, select, buy, unlock, the store file and its
// recovery, and when the file is written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "StoreFixture.h"
#include "game/core/Tween.h"
#include "game/store/CarParticleProduct.h"
#include "game/store/CarSkinProduct.h"
#include "game/store/EnvironmentSkinProduct.h"
#include "game/store/PeopleSkinProduct.h"
#include "game/store/SkinApplier.h"

namespace store_test {
namespace {

using Brenvale::StoreController;
using Brenvale::StoreProductType;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using Ids = std::vector<std::int32_t>;

// Two defaults (car 3 and environment 7) among products that are not.
std::shared_ptr<Brenvale::StoreDatabase> TwoDefaults() {
    // The order of entries matters to the tests: the environment product comes before the car, so
    // a first launch owns {7, 3} and not {3, 7}. Car 1 is first in the list, which makes it the
    // product that an unknown id yields. Products 1, 19 and 12 are not defaults, so they are free
    // to be unlocked or bought.
    return StoreFixture::Catalogue(CatalogueJson({
        Product("CarSkinProduct", 1, "Page1", false),
        Product("EnvironmentSkinProduct", 7, "Page1", true),
        Product("CarSkinProduct", 3, "Page2", true),
        Product("PeopleSkinProduct", 19, "Page1", false),
        Product("CarParticleProduct", 12, "Page1", false),
    }));
}

class StoreControllerTest : public StoreFixture {};

TEST_F(StoreControllerTest, FirstLaunchOwnsAndSelectsExactlyTheDefaults) {
    std::vector<int> selected;
    // Subscribed before the store exists, because the launch itself selects the defaults and
    // raises the events; a later subscription would miss both.
    StoreController::OnProductSelected.Subscribe([&](auto& p) { selected.push_back(p.id); });
    CreateStore(TwoDefaults());
    EXPECT_EQ(StoreController::savedData.unlockedProductsIds, (Ids{7, 3}));  // catalogue order
    EXPECT_EQ(StoreController::GetSelectedProductSkinID(StoreProductType::EnvironmentSkin), 7);
    // Car products are selected under the CharacterSkin kind, so the default car 3 shows up here.
    EXPECT_EQ(StoreController::GetSelectedProductSkinID(StoreProductType::CharacterSkin), 3);
    // Product 19 is the one people skin in this catalogue and it is not a default, so the kind
    // keeps 0, meaning nothing is selected.
    EXPECT_EQ(StoreController::GetSelectedProductSkinID(StoreProductType::PeopleSkin), 0);
    EXPECT_EQ(selected, (std::vector<int>{7, 3}));
    EXPECT_TRUE(StoreController::IsInitialized);
    EXPECT_TRUE(log.Logged("[Store Module] Default skins initialization."));
    EXPECT_TRUE(log.Logged("[Store Database]: Initialized!"));
    // Written as plain, compact JSON of the five fields.
    EXPECT_EQ(
        FileText(),
        R"({"selectedCharacterParticleSkinId":0,"selectedCharacterSkinId":3,)"
        R"("selectedEnvironmentSkinId":7,"selectedPeopleSkinId":0,"unlockedProductsIds":[7,3]})");
}

TEST_F(StoreControllerTest, ShippedCatalogueFirstLaunchOwnsOneDefaultOfEachKind) {
    CreateStore();
    ASSERT_NE(StoreController::Database(), nullptr);
    const auto defaults = StoreController::Database()->GetDefaultSkinsIDs();
    // Compares order as well as content: the owned list must follow the order in which the
    // database reports its defaults.
    EXPECT_EQ(StoreController::savedData.unlockedProductsIds,
              Ids(defaults.begin(), defaults.end()));
    // Walks the kinds by number, so it relies on the enumeration running from 0 to
    // STORE_PRODUCT_TYPE_COUNT - 1 without gaps.
    for (int type = 0; type < Brenvale::STORE_PRODUCT_TYPE_COUNT; ++type) {
        auto* product = StoreController::GetSelectedProduct(static_cast<StoreProductType>(type));
        ASSERT_NE(product, nullptr);
        EXPECT_EQ(static_cast<int>(product->type), type);
        EXPECT_TRUE(product->isDefault);
        EXPECT_TRUE(product->IsUnlocked());
    }
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(StoreControllerTest, NextLaunchReadsTheFileAndKeepsTheDefaultsAlone) {
    CreateStore(TwoDefaults());
    // Unlocking also selects: after the relaunch the car selection is 1, not the default 3, though
    // nothing here selects it by hand.
    StoreController::UnlockProduct(1);
    // The store goes first, while savedData still holds the unlock, since a store saves when it is
    // destroyed. Reset then drops the static state, so the second launch has to get its data from
    // the file.
    scene.Clear();
    StoreController::Reset();
    // Without this the first launch's message about the defaults would still be in the log and
    // fail the last check.
    log.Clear();

    CreateStore(TwoDefaults());
    EXPECT_EQ(StoreController::savedData.unlockedProductsIds, (Ids{7, 3, 1}));
    EXPECT_EQ(StoreController::GetSelectedProductSkinID(StoreProductType::CharacterSkin), 1);
    EXPECT_FALSE(log.Logged("[Store Module] Default skins initialization."));
}

TEST_F(StoreControllerTest, SelectingTheSelectedProductRaisesNoEvent) {
    CreateStore(TwoDefaults());
    int events = 0;
    StoreController::OnProductSelected.Subscribe([&](auto&) { ++events; });
    EXPECT_FALSE(StoreController::TryToSelectProduct(3));
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(StoreController::TryToSelectProduct(1));  // not owned
    EXPECT_EQ(events, 0);
    // Ownership is written straight into the list because UnlockProduct(1) would select the
    // product too, and the next call would then have nothing to change and return false.
    StoreController::savedData.unlockedProductsIds.push_back(1);
    EXPECT_TRUE(StoreController::TryToSelectProduct(1));
    EXPECT_EQ(events, 1);
    EXPECT_EQ(StoreController::GetSelectedProductSkinID(StoreProductType::CharacterSkin), 1);
    EXPECT_FALSE(StoreController::TryToSelectProduct(1));
    EXPECT_EQ(events, 1);
}

// Records which skins the game was asked to apply.
class RecordingApplier : public Brenvale::SkinApplier {
public:
    // One entry per call, in call order, as the kind and the id: buying car 1 adds "car 1".
    std::vector<std::string> applied;
    void SetCarSkin(Brenvale::CarSkinProduct& p) override {
        applied.push_back("car " + std::to_string(p.id));
    }
    void SetEnvironmentSkin(Brenvale::EnvironmentSkinProduct& p) override {
        applied.push_back("environment " + std::to_string(p.id));
    }
    void SetPeopleSkin(Brenvale::PeopleSkinProduct& p) override {
        applied.push_back("people " + std::to_string(p.id));
    }
    void SetParticleSkin(Brenvale::CarParticleProduct& p) override {
        applied.push_back("particle " + std::to_string(p.id));
    }
};

TEST_F(StoreControllerTest, BuyingAppliesOwnsSelectsAndSaves) {
    CreateStore(TwoDefaults());
    RecordingApplier applier;
    // Set after the launch, so the list holds what the purchases below apply and nothing from the
    // selection of the defaults.
    StoreController::SetSkinApplier(&applier);
    std::vector<int> selected;
    StoreController::OnProductSelected.Subscribe([&](auto& p) { selected.push_back(p.id); });

    // One call does it all: the skin is applied, the id is owned and selected, the event is raised
    // and the file is written, with no frame stepped in between.
    EXPECT_TRUE(StoreController::TryToBuyProduct(1));
    EXPECT_EQ(applier.applied, std::vector<std::string>{"car 1"});  // at once
    EXPECT_EQ(selected, std::vector<int>{1});
    // Read back from the file, not from savedData, so a purchase kept in memory alone would fail
    // here.
    EXPECT_EQ(FileJson()["unlockedProductsIds"], nlohmann::json({7, 3, 1}));
    EXPECT_EQ(FileJson()["selectedCharacterSkinId"], 1);

    // Buying an owned product again adds no second id.
    EXPECT_TRUE(StoreController::TryToBuyProduct(1));
    // The repeated purchase still returns true, unlike TryToSelectProduct, which returns false for
    // a product already selected.
    EXPECT_EQ(StoreController::savedData.unlockedProductsIds, (Ids{7, 3, 1}));
}

TEST_F(StoreControllerTest, EnvironmentAndPeopleSkinsApplyOnTheNextFrame) {
    {
        // The delayed applying needs a Tween in the scene. The braces close the construction scope
        // before Init is called and the store is created.
        engine::ConstructionScope scope;
        engine::GameObject::Create("Tween")->AddComponent<Brenvale::Tween>();
    }
    Brenvale::Tween::Init(300, 30, 0, false);
    CreateStore(TwoDefaults());
    RecordingApplier applier;
    StoreController::SetSkinApplier(&applier);
    // The people skin is bought first and the particle second, yet the particle is recorded first;
    // the reversed order is what shows that 19 waits for a frame and 12 does not.
    StoreController::TryToBuyProduct(19);
    StoreController::TryToBuyProduct(12);
    EXPECT_EQ(applier.applied, std::vector<std::string>{"particle 12"});
    EXPECT_TRUE(StoreController::IsProductUnlocked(19));  // owned at once, applied later
    Step(2);
    EXPECT_EQ(applier.applied, (std::vector<std::string>{"particle 12", "people 19"}));
}

TEST_F(StoreControllerTest, UnknownIdsAndKindsAreReportedWithAStandIn) {
    CreateStore(TwoDefaults());
    // An unknown id gives a real product and not null, so a caller cannot detect the miss by a
    // null check; the log entry is the sign of it.
    auto* product = StoreController::GetProduct(99);
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->id, 1);  // the first catalogue entry
    EXPECT_TRUE(log.Logged("Product with id: 99 is not found."));
    // The value -1 marks a kind that does not exist, as distinct from 0, which a valid kind
    // returns when nothing is selected.
    EXPECT_EQ(StoreController::GetSelectedProductSkinID(static_cast<StoreProductType>(9)), -1);
    EXPECT_TRUE(log.Logged("wrong productType"));
    // Kinds outside the enumeration write the particle selection.
    StoreController::SetSelectedProductSkinID(static_cast<StoreProductType>(9), 12);
    EXPECT_EQ(StoreController::savedData.selectedCharacterParticleSkinId, 12);
}

TEST_F(StoreControllerTest, CorruptFileIsMovedAsideAndTheDefaultsRestored) {
    // The first text does not parse at all. The others are valid JSON of the wrong shape: a string
    // in place of the list, a string inside the list, a fractional id, and an array where an
    // object is expected.
    const std::vector<std::string> broken = {
        "{not json",
        R"({"unlockedProductsIds": "7,3", "selectedCharacterSkinId": 3})",
        R"({"unlockedProductsIds": [7, "x"]})",
        R"({"selectedCharacterSkinId": 3.5, "unlockedProductsIds": [7]})",
        R"([7, 3])",
    };
    for (const auto& text : broken) {
        SCOPED_TRACE(text);
        // Emptying the directory leaves no earlier generation to restore from, so the store has to
        // fall back to the defaults, and the count of files set aside starts at zero for each
        // text.
        std::filesystem::remove_all(data.Path());
        std::filesystem::create_directories(data.Path());
        // Written before the store is created, since the file is read during creation.
        WriteStoreFile(text);
        log.Clear();
        CreateStore(TwoDefaults());

        // The player's bytes are kept under another name...
        const auto aside =
            testing_support::ScratchDir::Starting(data.Path(), "StoreData.dat.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        // None of the broken texts is empty, so a failed read, turned into "", cannot pass as a
        // match.
        EXPECT_EQ(engine::file::ReadAll(aside[0]).value_or(""), text);
        // ...the report names both paths...
        EXPECT_THAT(log.Of(engine::LogType::Error),
                    Contains(AllOf(HasSubstr(StoreFile().string()), HasSubstr(aside[0].string()))));
        // ...and the game goes on with the defaults, in a new valid file.
        EXPECT_EQ(StoreController::savedData.unlockedProductsIds, (Ids{7, 3}));
        EXPECT_EQ(FileJson()["unlockedProductsIds"], nlohmann::json({7, 3}));

        scene.Clear();
        StoreController::Reset();
    }
}

TEST_F(StoreControllerTest, RepeatedIdsInTheFileCountOnce) {
    // The first occurrence of each id keeps its place: [7,3,3,7,1] becomes {7, 3, 1}.
    WriteStoreFile(R"({"unlockedProductsIds":[7,3,3,7,1],"selectedCharacterSkinId":3,)"
                   R"("selectedEnvironmentSkinId":7,"selectedPeopleSkinId":0,)"
                   R"("selectedCharacterParticleSkinId":0})");
    CreateStore(TwoDefaults());
    EXPECT_EQ(StoreController::savedData.unlockedProductsIds, (Ids{7, 3, 1}));
    // Two ids are repeated, but the file gets a single warning.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
}

// A selection is saved when it is made (a crash right after it keeps it); focus loss and
// destruction save again.
TEST_F(StoreControllerTest, SelectionReachesTheFileWhenMadeAndOnFocusLossAndOnDestroy) {
    auto* store = CreateStore(TwoDefaults());
    // Unlocking selects car 1, so choosing 3 on the next line is a real change that has to be
    // saved.
    StoreController::UnlockProduct(1);
    StoreController::TryToSelectProduct(3);
    EXPECT_EQ(FileJson()["selectedCharacterSkinId"], 3);
    // Changing the field directly writes nothing, so memory says 1 while the file says 3.
    // Whichever value the file holds afterwards tells whether an event saved.
    StoreController::savedData.selectedCharacterSkinId = 1;  // behind the store's back
    // Gaining focus must not save, so the file keeps 3; losing it below writes 1.
    scene.Broadcast([](engine::Component& c) { c.OnApplicationFocus(true); });
    EXPECT_EQ(FileJson()["selectedCharacterSkinId"], 3);
    scene.Broadcast([](engine::Component& c) { c.OnApplicationFocus(false); });
    EXPECT_EQ(FileJson()["selectedCharacterSkinId"], 1);

    StoreController::savedData.selectedCharacterSkinId = 3;
    // Memory holds 3 and the file 1 at this point, so finding 3 in the file proves that
    // destruction saved.
    scene.DestroyImmediate(store->GetGameObject());
    EXPECT_EQ(FileJson()["selectedCharacterSkinId"], 3);
    EXPECT_EQ(StoreController::Database(), nullptr);
}

TEST_F(StoreControllerTest, CatalogueWithoutDefaultsIsReported) {
    CreateStore(Catalogue(CatalogueJson({Product("CarSkinProduct", 1, "Page1", false)})));
    EXPECT_TRUE(StoreController::savedData.unlockedProductsIds.empty());
    EXPECT_TRUE(log.Logged(
        "[Store Module]: No default skins was found. You probably need to add at least one. "
        "Default skins will be unlocked and selected on the first launch."));
}

TEST_F(StoreControllerTest, EverySkinOwnedIsSeenByTheRecord) {
    CreateStore();
    EXPECT_FALSE(Vantor::RecordManager::Data.AllSkinGet());
    for (const auto& p : StoreController::Database()->products)
        StoreController::UnlockProduct(p->id);
    // The number is tied to the shipped catalogue: adding or removing a product there means
    // changing it here.
    EXPECT_EQ(StoreController::savedData.unlockedProductsIds.size(), 27u);
    EXPECT_TRUE(Vantor::RecordManager::Data.AllSkinGet());
}

}  // namespace
}  // namespace store_test

namespace store_test {
namespace {

// StoreData.dat damaged after two saves: whatever the damage, the store reads the previous
// generation, keeps the damaged file aside and says so; it never reads "no skins owned".
TEST_F(StoreControllerTest, ADamagedSaveFileIsSetAsideAndItsPreviousGenerationRead) {
    // 100,000 bytes is far below 1 MiB (1,048,576), so this text is refused for its depth and not
    // its size. The size case uses 1,100,000 spaces, which is over that limit.
    const std::string deep(100000, '[');
    const struct {
        const char* what;
        std::function<std::string(std::string)> damage;  // the file's text -> what is on disk
        // A fragment that must appear somewhere in the log, so each case has to be refused for its
        // own reason and not merely refused.
        const char* reason;
    } cases[] = {
        {"cut to nothing", [](std::string) { return std::string(); }, "empty"},
        {"cut to one byte", [](std::string t) { return t.substr(0, 1); }, "parse error"},
        {"cut in half", [](std::string t) { return t.substr(0, t.size() / 2); }, "parse error"},
        {"zeroed", [](std::string t) { return std::string(t.size(), '\0'); }, "parse error"},
        {"a flipped bit in the owned list's name",
         [](std::string t) {
             // Flipping the lowest bit turns the "o" at index 3 into "n". The text still parses,
             // but the key is now "unlnckedProductsIds" and the expected one is absent.
             t[t.find("unlockedProductsIds") + 3] ^= 1;
             return t;
         },
         "\"unlockedProductsIds\" is missing"},
        {"a flipped bit in a selection's name",
         [](std::string t) {
             // Index 9 is the first "e" of "People", which becomes "d"; the JSON stays valid here
             // too.
             t[t.find("selectedPeopleSkinId") + 9] ^= 1;
             return t;
         },
         "\"selectedPeopleSkinId\" is missing"},
        {"a selection that is not owned",
         [](std::string t) {
             // Car 1 is in the catalogue but not in the owned list [7,3,19], so this tests
             // ownership and not whether the product exists.
             auto j = nlohmann::json::parse(t);
             j["selectedCharacterSkinId"] = 1;
             return j.dump();
         },
         "not an owned product"},
        {"an owned id no product has",
         [](std::string t) {
             auto j = nlohmann::json::parse(t);
             // The other ids are still valid; one unknown id is enough to refuse the whole file.
             j["unlockedProductsIds"].push_back(999);
             return j.dump();
         },
         "no product of the catalogue"},
        {"a wrong type",
         [](std::string t) {
             auto j = nlohmann::json::parse(t);
             j["selectedEnvironmentSkinId"] = "7";
             return j.dump();
         },
         "must be a whole number"},
        {"nested 100,000 deep", [deep](std::string) { return deep; }, "nested deeper than 64"},
        {"over 1 MiB", [](std::string) { return std::string(1100000, ' '); }, "more than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Brenvale::StoreController::Reset();
        // Cleared before the directory is emptied, because a store that was destroyed later would
        // save the previous case's data into the new one.
        scene.Clear();
        std::filesystem::remove_all(data.Path());
        std::filesystem::create_directories(data.Path());
        auto* store = CreateStore(TwoDefaults());  // first launch: 3 and 7 owned, one save
        StoreController::UnlockProduct(19);         // second save: the first stays as .bak
        // Destruction saves once more with 19 already owned, so the generation behind the file can
        // hold 19 as well, which the checks below expect to get back.
        scene.DestroyImmediate(store->GetGameObject());
        const std::string good = FileText();
        WriteStoreFile(c.damage(good));
        // Drops the state in memory, so the owned ids found below must come from disk.
        Brenvale::StoreController::Reset();
        log.Clear();
        CreateStore(TwoDefaults());
        // Having 19 here separates a restored save from a fresh start, which would own {7, 3} and
        // have 0 as its people selection.
        EXPECT_EQ(StoreController::savedData.unlockedProductsIds, (Ids{7, 3, 19}));
        EXPECT_EQ(StoreController::savedData.selectedPeopleSkinId, 19);
        EXPECT_EQ(testing_support::ScratchDir::Starting(data.Path(), "StoreData.dat.corrupt-").size(), 1u);
        EXPECT_TRUE(log.AnyContains(c.reason)) << testing::PrintToString(log.lines);
        EXPECT_TRUE(log.AnyContains("Your progress was restored from"));
        // Both sides are parsed first, so the comparison is about content and not about spacing or
        // key order.
        EXPECT_EQ(nlohmann::json::parse(FileText()), nlohmann::json::parse(good))
            << "the good generation is back in place";
    }
}

}  // namespace
}  // namespace store_test
