// The template core's initialiser: modules run in list order as it is created and again on its
// first frame, once per run; the module list comes from data, with configuration errors named.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/FrameRateInitModule.h"
#include "game/core/Initialiser.h"
#include "game/core/ProjectInitSettings.h"
#include "game/core/TweenInitModule.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

using Brenvale::Initialiser;
using Brenvale::InitModule;
using Brenvale::ProjectInitSettings;

// Modules that write into one shared list, so the order across modules and across both phases can
// be compared. `calls` is used unchecked and must be set before the initialiser runs.
struct Probe : InitModule {
    std::vector<std::string>* calls = nullptr;
    std::string name;
    void CreateComponent(engine::GameObject&) override { calls->push_back("create " + name); }
    void StartInit(engine::GameObject&) override { calls->push_back("start " + name); }
};

class Initialisers : public testing_support::EngineFixture {
protected:
    // The probes keep a pointer to `calls`, so the caller's vector has to outlive the initialiser.
    engine::GameObject* Make(std::vector<std::string>& calls, std::vector<std::string> names) {
        auto settings = std::make_shared<ProjectInitSettings>();
        for (auto& n : names) {
            auto probe = std::make_shared<Probe>();
            probe->calls = &calls;
            probe->name = n;
            settings->initModules.push_back(probe);
        }
        engine::GameObject* object = engine::GameObject::Create("Initialiser");
        // The object is inactive while the component is added, so it does not wake before
        // `initSettings` is set. Activating it then runs the creation phase inside this function.
        object->SetActive(false);
        object->AddComponent<Initialiser>()->initSettings = settings;
        object->SetActive(true);
        return object;
    }
};

TEST_F(Initialisers, ModulesRunInOrderOnCreationAndOnTheFirstFrameOncePerRun) {
    std::vector<std::string> calls;
    engine::GameObject* first = Make(calls, {"a", "b"});
    EXPECT_EQ(calls, (std::vector<std::string>{"create a", "create b"}));
    EXPECT_TRUE(Initialiser::IsInitialized());
    EXPECT_EQ(Initialiser::InitialiserObject(), first);
    EXPECT_TRUE(first->IsPersistent());
    // The start phase needs a frame; until then only the create calls are listed.
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"create a", "create b", "start a", "start b"}));

    testing_support::LogCapture log;
    // Both initialisers report to this list, so finding it empty later also shows that the first
    // one's start phase is not repeated.
    calls.clear();
    Make(calls, {"c"});
    Step();
    EXPECT_TRUE(calls.empty()) << "a second initialiser runs nothing";
    EXPECT_TRUE(log.Logged("[Initialiser]: Game is already initialized!"));
    std::vector<Initialiser*> all;
    scene.FindObjectsOfType(all, true);
    EXPECT_EQ(all.size(), 1u) << "and removes itself";

    engine::Destroy(first);
    // The flag is read after a frame, once the destroyed object is really gone; a new run could
    // then begin.
    Step();
    EXPECT_FALSE(Initialiser::IsInitialized());
}

TEST_F(Initialisers, TheModuleListIsReadFromDataAndBadEntriesAreNamed) {
    // The "type" text in the data is matched against these names, so registration has to come
    // before Parse.
    ProjectInitSettings::RegisterModuleType("TweenInitModule",
                                            &Brenvale::TweenInitModule::FromJson);
    ProjectInitSettings::RegisterModuleType("FrameRateInitModule",
                                            &Brenvale::FrameRateInitModule::FromJson);
    testing_support::LogCapture log(engine::LogType::Error);
    // Of five entries two survive: the null, the unknown type and the rate of 45 are each dropped
    // with an error, and parsing carries on.
    const auto settings = ProjectInitSettings::Parse(nlohmann::json::parse(R"({"initModules": [
        {"type": "TweenInitModule", "tweensUpdateCount": 120, "enableSystemLogs": true},
        null,
        {"type": "Nonesuch"},
        {"type": "FrameRateInitModule", "defaultFrameRate": 45},
        {"type": "FrameRateInitModule", "defaultFrameRate": 30}
    ]})"),
                                                     "ProjectInitSettings.json");
    // A root that is not an object throws, while a bad entry inside the list is only logged.
    EXPECT_THROW(ProjectInitSettings::Parse(nlohmann::json::parse("[]"), "x"),
                 engine::ResourceError);
    ASSERT_EQ(settings->initModules.size(), 2u);
    auto* tween = dynamic_cast<Brenvale::TweenInitModule*>(settings->initModules[0].get());
    ASSERT_NE(tween, nullptr);
    EXPECT_EQ(tween->moduleName, "Tween");
    EXPECT_EQ(tween->tweensUpdateCount, 120);
    // This field is missing from the data and keeps its default.
    EXPECT_EQ(tween->tweensFixedUpdateCount, 30);
    EXPECT_TRUE(tween->enableSystemLogs);
    // Dropped entries leave no gap: the rate of 30 is entry 4 in the data but module 1 here.
    auto* rate = dynamic_cast<Brenvale::FrameRateInitModule*>(settings->initModules[1].get());
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->defaultFrameRate, Brenvale::AllowedFrameRates::Rate30);

    const auto errors = log.Of(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 3u);
    // Errors arrive in data order, and this one gives the entry's position in the data.
    EXPECT_NE(errors[0].find("initModules[1] is empty"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("\"Nonesuch\""), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("\"defaultFrameRate\" must be 30, 60, 90 or 120, found 45"),
              std::string::npos)
        << errors[2];

    // The frame-rate module: the default rate, or the screen's when set automatically.
    engine::GameObject* object = engine::GameObject::Create("Initialiser");
    // Called directly, without an initialiser; Rate30 reaches the engine as a target of 30.
    rate->CreateComponent(*object);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 30);
}

}  // namespace
