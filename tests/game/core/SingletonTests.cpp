// The kit's Singleton<T> and the template core's MonoSingleton<T>.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/core/MonoSingleton.h"
#include "kit/core/Singleton.h"
#include "support/EngineFixture.h"

namespace {

// Checks two kinds of per-type instance: one that stops answering once a copy has been destroyed,
// until ResetAll(), and one that builds a replacement. Two small probe components record inside
// Awake whether Instance() already returns the object being woken. Static state outlives a test,
// so the fixture's constructor resets it before each test body.
class AdsHandler : public Vantor::Singleton<AdsHandler> {
public:
    // A counter rather than a flag: the test expects exactly 1, so a second Awake on the same
    // component would show as 2.
    int awakeInstanceChecks = 0;

protected:
    void Awake() override {
        // Asking for the instance while it wakes finds itself, not a second handler.
        if (Instance() == this) ++awakeInstanceChecks;
    }
};

class TaskHost : public Brenvale::MonoSingleton<TaskHost> {
protected:
    void Awake() override { selfSeen = Instance() == this; }

public:
    bool selfSeen = false;
};

class Singletons : public testing_support::EngineFixture {
protected:
    Singletons() { Vantor::SingletonBase::ResetAll(); }
};

TEST_F(Singletons, InstanceCreatesOnePersistentObjectNamedAfterTheType) {
    AdsHandler* handler = AdsHandler::Instance();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->GetGameObject()->Name(), "AdsHandler");
    EXPECT_TRUE(handler->GetGameObject()->IsPersistent());
    EXPECT_EQ(handler->awakeInstanceChecks, 1);
    EXPECT_EQ(AdsHandler::Instance(), handler);
    EXPECT_EQ(scene.RootCount(), 1);
}

TEST_F(Singletons, InstanceFindsAnExistingInactiveOne) {
    auto* holder = engine::GameObject::Create("holder");
    holder->SetActive(false);
    auto* placed = holder->AddComponent<AdsHandler>();
    EXPECT_EQ(AdsHandler::Instance(), placed);
    // The holder is the one root; 2 would mean that Instance() had overlooked the inactive
    // component and built its own object.
    EXPECT_EQ(scene.RootCount(), 1);
}

TEST_F(Singletons, AfterAnInstanceIsDestroyedInstanceAnswersNone) {
    AdsHandler* handler = AdsHandler::Instance();
    scene.DestroyImmediate(handler->GetGameObject());
    EXPECT_TRUE(AdsHandler::IsShuttingDown());
    EXPECT_EQ(AdsHandler::Instance(), nullptr);
    EXPECT_EQ(scene.RootCount(), 0);  // nothing re-created
    // Destroying any copy counts, even one that was never the instance.
    Vantor::SingletonBase::ResetAll();
    // A live instance must exist again before the stray copy goes, otherwise the final null could
    // be left over from the first half.
    EXPECT_NE(AdsHandler::Instance(), nullptr);
    engine::GameObject::Create("stray")->AddComponent<AdsHandler>();
    scene.DestroyImmediate(scene.Find("stray"));
    EXPECT_EQ(AdsHandler::Instance(), nullptr);
}

TEST_F(Singletons, MonoSingletonRecreatesAfterDestroy) {
    TaskHost* first = TaskHost::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->selfSeen);
    EXPECT_EQ(first->GetGameObject()->Name(), "TaskHost");
    EXPECT_TRUE(first->GetGameObject()->IsPersistent());
    EXPECT_EQ(TaskHost::Instance(), first);
    scene.DestroyImmediate(first->GetGameObject());
    TaskHost* second = TaskHost::Instance();
    ASSERT_NE(second, nullptr);
    // The first object was destroyed, so roots are counted instead of comparing pointers, which
    // could match if memory were reused.
    EXPECT_EQ(scene.RootCount(), 1);
}

TEST(ShortTypeName, DropsNamespacesButKeepsArguments) {
    EXPECT_EQ(Vantor::ShortTypeName<AdsHandler>(), "AdsHandler");
    EXPECT_EQ(Vantor::ShortTypeName<Vantor::SingletonBase>(), "SingletonBase");
    EXPECT_EQ(Vantor::ShortTypeName<int>(), "int");
    // The alias's short name is expected, not the basic_string specialisation behind it.
    EXPECT_EQ(Vantor::ShortTypeName<std::string>(), "string");
}

}  // namespace
