// StoreFixture: a fresh scene, an empty data folder and a clean store and record per test;
// builds a StoreController over a catalogue given as JSON, and captures the log.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FileUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/store/StoreController.h"
#include "game/store/StoreDatabase.h"
#include "kit/core/RecordManager.h"
#include "kit/core/Singleton.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace store_test {

class StoreFixture : public testing_support::EngineFixture {
protected:
    StoreFixture() {
        engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
        Brenvale::StoreController::Reset();
        Vantor::RecordManager::Reset();
        log.Clear();  // the log starts with the test
    }
    ~StoreFixture() override {
        scene.Clear();
        Brenvale::StoreController::Reset();
        Vantor::RecordManager::Reset();
        Vantor::SingletonBase::ResetAll();
    }

public:
    // A catalogue from JSON text (throws on bad data, as the parser does).
    static std::shared_ptr<Brenvale::StoreDatabase> Catalogue(const std::string& json) {
        return Brenvale::StoreDatabase::Parse(nlohmann::json::parse(json), "test catalogue");
    }

protected:
    // A store component over `db` (the shipped catalogue when null), created as the scene
    // would: the reference is set before it wakes.
    Brenvale::StoreController* CreateStore(std::shared_ptr<Brenvale::StoreDatabase> db = nullptr) {
        engine::ConstructionScope scope;
        auto* object = engine::GameObject::Create("StoreController");
        auto* store = object->AddComponent<Brenvale::StoreController>();
        store->storeDatabase = std::move(db);
        return store;
    }

    std::filesystem::path StoreFile() const { return data / "StoreData.dat"; }
    std::string FileText() const { return engine::file::ReadAll(StoreFile()).value_or(""); }
    nlohmann::json FileJson() const { return nlohmann::json::parse(FileText()); }
    void WriteStoreFile(const std::string& text) const { std::ofstream(StoreFile()) << text; }

    testing_support::ScratchDataDir data;
    testing_support::LogCapture log;
};

// A product entry of a test catalogue.
inline std::string Product(const std::string& kind, int id, const std::string& page,
                           bool isDefault) {
    std::string extra;
    if (kind == "CarSkinProduct") extra = R"("movableObjects": ["car/a/1x2"])";
    if (kind == "EnvironmentSkinProduct")
        extra = R"("environment": "env/a", "obstacleModels": ["obstacle/a/0"])";
    if (kind == "PeopleSkinProduct") extra = R"("people": "people/pedestrian")";
    if (kind == "CarParticleProduct") extra = R"("particle": "particle/smoke")";
    const std::string name = std::to_string(id);
    return R"({"kind": ")" + kind + R"(", "id": )" + name + R"(, "productName": "P)" + name +
           R"(", "unlockedIcon": "product/)" + name + R"(", "lockedIcon": "product/)" + name +
           R"(", "previewSprite": "product/)" + name + R"(", "page": ")" + page +
           R"(", "isDefault": )" + (isDefault ? "true" : "false") + (extra.empty() ? "" : ", ") +
           extra + "}";
}

inline std::string CatalogueJson(const std::vector<std::string>& products) {
    std::string list;
    for (const auto& p : products) list += (list.empty() ? "" : ", ") + p;
    return R"({"products": [)" + list + R"(], "coinsForAdsAmount": 200})";
}

}  // namespace store_test
