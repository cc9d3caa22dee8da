// Pools and the two registries: filling, first-free hand-out in creation order, growth,
// weighted multi-type draws, preparing copies, taking back, clearing and the log texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/core/PoolManager.h"
#include "kit/core/Singleton.h"
#include "kit/pool/PoolManager.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

using engine::GameObject;
using engine::Vec3;
using testing_support::ErrorCapture;
using Vantor::Pool;
using Vantor::PooledObjectSettings;
using Vantor::PoolSettings;

namespace {

// The root's name is the base of the copies' names: "Car" gives "Car (Clone) 1".
GameObject* Build(const char* name) {
    GameObject* root = GameObject::Create(name);
    GameObject::Create("Body", root);
    return root;
}

class Pools : public testing_support::EngineFixture {
protected:
    Pools() {
        // Singletons outlive a test, so those left by an earlier one are dropped before anything
        // new is made.
        Vantor::SingletonBase::ResetAll();
        engine::Resources::RegisterTemplate("Tests/Car", [] { return Build("Car"); });
        engine::Resources::RegisterTemplate("Tests/Truck", [] { return Build("Truck"); });
        // The static calls on Brenvale::PoolManager work on this component; without one, AddPool
        // returns null. The templates are registered first because AddPool fills the pool straight
        // away.
        manager = GameObject::Create("Pools")->AddComponent<Brenvale::PoolManager>();
    }
    // Templates are kept statically rather than in the scene, so they have to be cleared by hand.
    ~Pools() override { engine::Resources::ClearTemplates(); }

    static PoolSettings Cars(const char* name, int size, bool grow,
                             engine::Transform* container = nullptr) {
        return PoolSettings(name, "Tests/Car", size, grow, container);
    }

    Brenvale::PoolManager* manager = nullptr;
};

TEST_F(Pools, FillingMakesInactiveNamedCopiesUpFront) {
    Pool* pool = Brenvale::PoolManager::AddPool(Cars("Cars", 3, true));
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(pool->Inited());
    ASSERT_EQ(pool->PooledObjects().size(), 3u);
    // Numbering starts at 1 and follows the order in the list.
    EXPECT_EQ(pool->PooledObjects()[0]->Name(), "Car (Clone) 1");
    EXPECT_EQ(pool->PooledObjects()[2]->Name(), "Car (Clone) 3");
    for (const auto& copy : pool->PooledObjects()) {
        EXPECT_FALSE(copy->ActiveSelf());
        EXPECT_EQ(copy->Parent(), nullptr);  // the template core parents nothing by default
    }
    EXPECT_EQ(Brenvale::PoolManager::SpawnedObjectsAmount(), 3);
    EXPECT_TRUE(pool->IsRuntimeCreated());
}

TEST_F(Pools, AnExhaustedGrowingPoolMakesOneMoreCopy) {
    Pool* pool = Brenvale::PoolManager::AddPool(Cars("Cars", 10, true));
    std::vector<GameObject*> handed;
    // The copies are left active, so the eleventh request finds none free and has to grow the
    // pool.
    for (int i = 0; i < 11; ++i) handed.push_back(pool->GetPooledObject());
    ASSERT_NE(handed[10], nullptr);
    // The "e" marks a copy made on demand; 11 follows the ten made by the first filling.
    EXPECT_EQ(handed[10]->Name(), "Car (Clone) e11");
    EXPECT_TRUE(handed[10]->ActiveSelf());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(handed[i], pool->PooledObjects()[i].Get()) << i;
    EXPECT_EQ(pool->PooledObjects().size(), 11u);
}

TEST_F(Pools, AnExhaustedFixedPoolHandsOutNothing) {
    Pool* pool = Brenvale::PoolManager::AddPool(Cars("Cars", 10, false));
    for (int i = 0; i < 10; ++i) ASSERT_NE(pool->GetPooledObject(), nullptr);
    // With growth off the request returns null and the list keeps its size, so callers of a fixed
    // pool must check the result.
    EXPECT_EQ(pool->GetPooledObject(), nullptr);
    EXPECT_EQ(pool->PooledObjects().size(), 10u);
}

TEST_F(Pools, TheFirstFreeCopyInCreationOrderComesNext) {
    Pool* pool = Brenvale::PoolManager::AddPool(Cars("Cars", 5, false));
    GameObject* a = pool->GetPooledObject();
    GameObject* b = pool->GetPooledObject();
    GameObject* c = pool->GetPooledObject();
    b->SetActive(false);
    // The freed copy wins over the fourth and fifth, which have never been used, because the
    // search starts at the front of the list.
    EXPECT_EQ(pool->GetPooledObject(), b);
    // `c` is freed before `a`, yet `a` comes out first: the order of creation counts, not the
    // order of return.
    c->SetActive(false);
    a->SetActive(false);
    EXPECT_EQ(pool->GetPooledObject(), a);
    EXPECT_EQ(pool->GetPooledObject(), c);
}

TEST_F(Pools, HandingOutWithoutActivatingLeavesTheCopyFree) {
    Pool* pool = Brenvale::PoolManager::AddPool(Cars("Cars", 2, false));
    GameObject* first = pool->GetPooledObject(false);
    EXPECT_FALSE(first->ActiveSelf());
    // A copy is in use only while it is active, so the same one is offered again. Its position is
    // set even though it stays inactive.
    EXPECT_EQ(pool->GetPooledObject(Vec3(1, 2, 3), false), first);
    EXPECT_EQ(first->GetTransform()->Position(), Vec3(1, 2, 3));
}

TEST_F(Pools, SelfAndHierarchyActivityAreDifferentTestsOfUse) {
    auto* container = GameObject::Create("container");
    Pool* pool = Brenvale::PoolManager::AddPool(Cars("Cars", 3, false, container->GetTransform()));
    // The copies sit under this container, so an activated copy is active by itself but not in the
    // hierarchy.
    container->SetActive(false);
    GameObject* first = pool->GetPooledObject();
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_FALSE(first->ActiveInHierarchy());
    // The default test looks at the copy's own flag, which is set, and moves on to the next copy.
    EXPECT_NE(pool->GetPooledObject(), first);
    // Judged by the hierarchy the first copy still looks free, so this request hands it out a
    // second time.
    EXPECT_EQ(pool->GetHierarchyPooledObject(), first);
    EXPECT_EQ(pool->GetPooledObject(false, true, false, Vec3(0)),
              first);  // checkTypeActiveSelf off
}

TEST_F(Pools, PreparingACopyAppliesOnlyTheSetValues) {
    auto* holder = GameObject::Create("holder");
    holder->GetTransform()->SetPosition(Vec3(100, 0, 0));
    Pool* pool = Brenvale::PoolManager::AddPool(Cars("Cars", 2, false));
    // The two arguments are `activate` and `useActiveOnHierarchy`.
    GameObject* copy = pool->GetPooledObject(PooledObjectSettings(true, false)
                                                 .SetParrent(holder->GetTransform())
                                                 .SetPosition(Vec3(110, 0, 5))
                                                 .SetEulerRotation(Vec3(0, 90, 0))
                                                 .SetLocalScale(Vec3(2)));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), holder);
    // World (110, 0, 5) under a holder at (100, 0, 0) leaves (10, 0, 5) as the local position.
    EXPECT_EQ(copy->GetTransform()->LocalPosition(), Vec3(10, 0, 5));
    EXPECT_NEAR(copy->GetTransform()->EulerAngles().y, 90, 1e-3);
    EXPECT_EQ(copy->GetTransform()->LocalScale(), Vec3(2));
    EXPECT_TRUE(copy->ActiveSelf());

    // The local position is applied after the world position.
    GameObject* other = pool->GetPooledObject(
        PooledObjectSettings().SetPosition(Vec3(7, 7, 7)).SetLocalPosition(Vec3(1, 0, 0)));
    EXPECT_EQ(other->GetTransform()->LocalPosition(), Vec3(1, 0, 0));
    // No scale was given, so the template's own scale stays.
    EXPECT_EQ(other->GetTransform()->LocalScale(), Vec3(1));
}

TEST_F(Pools, ReturningEverythingDeactivatesAndCanReparent) {
    auto* container = GameObject::Create("container");
    auto* elsewhere = GameObject::Create("elsewhere");
    Pool* pool = Brenvale::PoolManager::AddPool(Cars("Cars", 3, false, container->GetTransform()));
    // This relies on the default settings activating each copy; otherwise the first copy would be
    // handed out three times and `elsewhere` would have one child.
    for (int i = 0; i < 3; ++i)
        pool->GetPooledObject(PooledObjectSettings().SetParrent(elsewhere->GetTransform()));
    EXPECT_EQ(elsewhere->ChildCount(), 3);

    // Without an argument the copies are only deactivated and stay under their current parent;
    // passing true also moves them back to the container.
    pool->ReturnToPoolEverything();
    for (const auto& copy : pool->PooledObjects()) {
        EXPECT_FALSE(copy->ActiveSelf());
        EXPECT_EQ(copy->Parent(), elsewhere);
    }
    pool->ReturnToPoolEverything(true);
    EXPECT_EQ(container->ChildCount(), 3);

    // Takes the first copy out of the container again, which leaves two there until ResetParrents
    // brings it back.
    pool->GetPooledObject(PooledObjectSettings().SetParrent(elsewhere->GetTransform()));
    pool->ResetParrents();
    EXPECT_EQ(container->ChildCount(), 3);
    EXPECT_TRUE(pool->PooledObjects()[0]->ActiveSelf());  // only moved
}

TEST_F(Pools, ASecondPoolWithATakenNameIsRefused) {
    ErrorCapture capture;
    Pool* first = Brenvale::PoolManager::AddPool(Cars("Cars", 2, false));
    Pool* second = Brenvale::PoolManager::AddPool(PoolSettings("Cars", "Tests/Truck", 5, true));
    EXPECT_EQ(second, nullptr);
    // The refusal is logged once, and the caller gets null rather than the existing pool.
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0],
              "[Pool manager] Adding a new pool failed. Name \"Cars\" already exists.");
    EXPECT_EQ(Brenvale::PoolManager::GetPoolByName("Cars"), first);
    EXPECT_EQ(first->SinglePoolTemplate(), "Tests/Car");
    EXPECT_EQ(first->PooledObjects().size(), 2u);
    EXPECT_EQ(manager->Registry().PoolsList().size(), 1u);
    // The refused pool would have added five; the count of 2 shows that the name is checked before
    // any copy is made.
    EXPECT_EQ(Brenvale::PoolManager::SpawnedObjectsAmount(), 2);
}

TEST_F(Pools, AClearedPoolHandsOutOnlyWhatItGrows) {
    Pool* fixed = Brenvale::PoolManager::AddPool(Cars("Fixed", 3, false));
    // Clear empties the list but leaves the pool registered and initialised, so a fixed pool has
    // nothing to give until it is filled again.
    fixed->Clear();
    EXPECT_TRUE(fixed->PooledObjects().empty());
    EXPECT_TRUE(fixed->Inited());
    EXPECT_EQ(fixed->GetPooledObject(), nullptr);
    EXPECT_TRUE(Brenvale::PoolManager::PoolExists("Fixed"));

    Pool* growing = Brenvale::PoolManager::AddPool(Cars("Growing", 3, true));
    growing->Clear();
    GameObject* copy = growing->GetPooledObject();
    ASSERT_NE(copy, nullptr);
    // The number runs on across the whole registry, and clearing does not lower it: three copies
    // for "Fixed" and three for "Growing" make this the seventh.
    EXPECT_EQ(copy->Name(), "Car (Clone) e7");
    EXPECT_EQ(growing->PooledObjects().size(), 1u);

    Step();  // the cleared copies are destroyed at the end of the frame
    EXPECT_EQ(scene.Find("Car (Clone) 1"), nullptr);
}

TEST_F(Pools, MissingTemplatesAreLoggedAndLeaveThePoolUnfilled) {
    ErrorCapture capture;
    Pool* single = Brenvale::PoolManager::AddPool(PoolSettings("Empty", "", 3, false));
    // A missing template does not make AddPool return null, so the result alone does not show that
    // the pool was filled; Inited does.
    ASSERT_NE(single, nullptr);
    EXPECT_FALSE(single->Inited());
    EXPECT_FALSE(single->IsAllTemplatesAssigned());
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find("\"Empty\""), std::string::npos);

    Pool* multi = Brenvale::PoolManager::AddPool(PoolSettings(
        "Half", {{"Tests/Car", 50, false}, {"", 50, false}, {"Tests/Truck", 0, false}}, 2, false));
    // A multi-type pool counts as initialised even though its filling stopped partway.
    EXPECT_TRUE(multi->Inited());
    // The missing second template stops the filling: no list for it or for the third.
    ASSERT_EQ(multi->MultiPooledObjects().size(), 2u);
    EXPECT_EQ(multi->MultiPooledObjects()[0].size(), 2u);
    EXPECT_TRUE(multi->MultiPooledObjects()[1].empty());
    EXPECT_EQ(capture.lines.size(), 2u);
    // Index 2 has a template but no list; the request returns null instead of reading past the
    // end.
    EXPECT_EQ(multi->GetMultiPooledObjectByIndex(2, PooledObjectSettings()), nullptr);
}

TEST_F(Pools, WeightsAreCumulativePercentagesAndADrawPastThemTakesTheFirst) {
    ErrorCapture capture;
    // The weights add up to 80, so draws of 1 to 30 give a car, 31 to 80 a truck, and anything
    // above falls back to the first template with an error.
    Pool* pool = Brenvale::PoolManager::AddPool(
        PoolSettings("Mixed", {{"Tests/Car", 30, false}, {"Tests/Truck", 50, false}}, 2, true));
    int outOfRange = 0;
    for (int i = 0; i < 300; ++i) {
        // The probe is a copy, so drawing from it leaves the shared stream where it was. Its
        // bounds have to match the pool's own, or the expectations below no longer fit the draw.
        engine::Rng probe = engine::Random::Stream();  // the draw the pool is about to make
        const int r = probe.Range(1, 101);
        const size_t errorsBefore = capture.lines.size();
        GameObject* copy = pool->GetPooledObject();
        ASSERT_NE(copy, nullptr);
        const bool truck = copy->Name().rfind("Truck", 0) == 0;
        // A draw of 90, for example, expects a car as well as one error line.
        EXPECT_EQ(truck, r > 30 && r <= 80) << "draw " << r;
        if (r > 80) {
            ++outOfRange;
            ASSERT_EQ(capture.lines.size(), errorsBefore + 1);
            EXPECT_EQ(capture.lines.back(), "[Pool Manager] Random value(" + std::to_string(r) +
                                                ") is out of weights sum range at pool: \"Mixed\"");
        } else {
            EXPECT_EQ(capture.lines.size(), errorsBefore);
        }
        // Freed at once, so the next request finds a free copy and the lists do not grow, although
        // growth is on.
        copy->SetActive(false);
    }
    // About a fifth of 300 draws, some 60, should land above 80. The bound is set far below that
    // and only ensures that the fallback was really exercised.
    EXPECT_GT(outOfRange, 20);
    // Returned at once, each list kept to its first filling.
    EXPECT_EQ(pool->MultiPooledObjects()[0].size(), 2u);
    EXPECT_EQ(pool->MultiPooledObjects()[1].size(), 2u);
}

TEST_F(Pools, AGivenTemplateIndexDrawsNothing) {
    Pool* pool = Brenvale::PoolManager::AddPool(
        PoolSettings("Mixed", {{"Tests/Car", 30, false}, {"Tests/Truck", 70, false}}, 1, true));
    // A copy of the stream's state, to be compared once both requests are done.
    const engine::Rng before = engine::Random::Stream();
    GameObject* truck = pool->GetMultiPooledObjectByIndex(1, PooledObjectSettings());
    ASSERT_NE(truck, nullptr);
    // The numbering is shared by the lists of one pool: the car took 1, so the only truck is 2.
    EXPECT_EQ(truck->Name(), "Truck (Clone) 2");
    // That truck is still active, so the second request has to grow the list.
    GameObject* grown = pool->GetPooledObjectMultiType(PooledObjectSettings(), 1);
    EXPECT_EQ(grown->Name(), "Truck (Clone) e3");
    engine::Rng after = engine::Random::Stream();
    engine::Rng copy = before;
    // Equal next values mean that neither request took a number from the stream.
    EXPECT_EQ(after.NextU32(), copy.NextU32());
    EXPECT_EQ(pool->MultiPoolTemplateByIndex(1).weight, 70);
    EXPECT_EQ(pool->MultiPoolTemplatesAmount(), 2);
}

TEST_F(Pools, AClearedMultiPoolTakesNoRequests) {
    ErrorCapture capture;
    Pool* pool =
        Brenvale::PoolManager::AddPool(PoolSettings("Mixed", {{"Tests/Car", 100, false}}, 1, true));
    pool->Clear();
    // Unlike a single-type pool, a cleared multi-type pool does not grow on request: it returns
    // null even with growth on, and an error is logged.
    EXPECT_EQ(pool->GetPooledObject(), nullptr);
    EXPECT_EQ(capture.lines.size(), 1u);
    // Initialising again rebuilds the lists, after which requests are served as before.
    pool->Initialize();
    EXPECT_NE(pool->GetPooledObject(), nullptr);
}

TEST_F(Pools, CopiesDestroyedFromOutsideAreSkipped) {
    Pool* pool = Brenvale::PoolManager::AddPool(Cars("Cars", 3, false));
    GameObject* second = pool->PooledObjects()[1].Get();
    // Destroyed behind the pool's back, so the first entry in its list no longer refers to a
    // living object.
    scene.DestroyImmediate(pool->PooledObjects()[0].Get());
    EXPECT_EQ(pool->GetPooledObject(), second);
    // The dead entry has been taken out of the list by the request that met it.
    EXPECT_EQ(pool->PooledObjects().size(), 2u);
    EXPECT_NE(pool->GetPooledObject(), nullptr);
    // Two living copies were left and both are now in use; growth is off.
    EXPECT_EQ(pool->GetPooledObject(), nullptr);
}

TEST_F(Pools, DestroyingAPoolForgetsItAndItsCopies) {
    Pool* pool = Brenvale::PoolManager::AddPool(Cars("Cars", 2, false));
    // After this call `pool` must not be dereferenced.
    EXPECT_TRUE(Brenvale::PoolManager::DestroyPool(pool));
    EXPECT_FALSE(Brenvale::PoolManager::PoolExists("Cars"));
    EXPECT_EQ(Brenvale::PoolManager::GetPoolByName("Cars"), nullptr);
    EXPECT_FALSE(Brenvale::PoolManager::DestroyPool(pool));  // compared, never read
    // The pool is forgotten at once, but its copies go only when the frame ends.
    Step();
    EXPECT_EQ(scene.Find("Car (Clone) 1"), nullptr);
}

TEST_F(Pools, TheTemplateCoreRegistryFillsItsOwnListOnCreation) {
    // Destroyed without waiting for a frame, so Instance is already null on the next line.
    scene.DestroyImmediate(manager->GetGameObject());
    EXPECT_EQ(Brenvale::PoolManager::Instance(), nullptr);
    // Without a registry the question is answered quietly with false, while adding a pool logs an
    // error and returns null.
    EXPECT_FALSE(Brenvale::PoolManager::PoolExists("anything"));
    {
        ErrorCapture capture;
        EXPECT_EQ(Brenvale::PoolManager::AddPool(Cars("Cars", 1, false)), nullptr);
        EXPECT_EQ(capture.lines.size(), 1u);
    }

    auto* holder = GameObject::Create("Level");
    // The list goes in through the component's constructor, and the pools exist as soon as
    // AddComponent returns, with no frame stepped.
    auto* placed = holder->AddComponent<Brenvale::PoolManager>(std::vector<PoolSettings>{
        Cars("Cars", 2, false), PoolSettings("Trucks", "Tests/Truck", 1, true)});
    EXPECT_EQ(Brenvale::PoolManager::Instance(), placed);
    ASSERT_NE(Brenvale::PoolManager::GetPoolByName("Trucks"), nullptr);
    EXPECT_EQ(Brenvale::PoolManager::GetPoolByName("Cars")->PooledObjects().size(), 2u);
    // Two cars and one truck.
    EXPECT_EQ(Brenvale::PoolManager::SpawnedObjectsAmount(), 3);
}

TEST_F(Pools, TheTemplateCoreRegistryIsFoundInTheSceneBeforeItWakes) {
    scene.DestroyImmediate(manager->GetGameObject());
    Brenvale::PoolManager* placed = nullptr;
    {
        // The scope ends at the inner closing brace, and that is when the component wakes.
        engine::ConstructionScope scope;  // Awake waits until the tree is built
        placed = GameObject::Create("Level")->AddComponent<Brenvale::PoolManager>();
        // Not yet awake, the component cannot have announced itself, so Instance has to look for
        // it in the scene.
        EXPECT_EQ(Brenvale::PoolManager::Instance(), placed);
    }
    EXPECT_EQ(Brenvale::PoolManager::Instance(), placed);
}

TEST_F(Pools, TheKitRegistryParentsUncontainedCopiesUnderItself) {
    // No kit registry is set up by the fixture; it comes into being through this first use.
    Pool* pool = Vantor::PoolManager::AddPool(PoolSettings("Coins", "Tests/Car", 2, true));
    ASSERT_NE(pool, nullptr);
    Vantor::PoolManager* kit = Vantor::PoolManager::Instance();
    EXPECT_EQ(kit->GetGameObject()->Name(), "PoolManager");
    EXPECT_TRUE(kit->GetGameObject()->IsPersistent());
    // A pool without a container puts its copies under the registry's own object here, whereas the
    // template core's registry leaves them without a parent.
    EXPECT_EQ(pool->PooledObjects()[0]->Parent(), kit->GetGameObject());
    // Each registry counts its own copies.
    EXPECT_EQ(Vantor::PoolManager::SpawnedObjectsAmount(), 2);
    EXPECT_EQ(Brenvale::PoolManager::SpawnedObjectsAmount(), 0);
    // Names are kept per registry, so both could hold a pool of the same name.
    EXPECT_FALSE(Brenvale::PoolManager::PoolExists("Coins"));

    // Setting a null parent counts as a set value: the copy is moved to the top level rather than
    // left where it was.
    GameObject* coin = pool->GetPooledObject(PooledObjectSettings().SetParrent(nullptr));
    EXPECT_EQ(coin->Parent(), nullptr);
    // With no container given, the registry's object is where returned copies are put back.
    pool->ReturnToPoolEverything(true);
    EXPECT_EQ(coin->Parent(), kit->GetGameObject());
    EXPECT_TRUE(Vantor::PoolManager::DestroyPool(pool));
}

// A derived pool that keeps something per copy.
class CountingPool : public Pool {
public:
    using Pool::Pool;
    int singles = 0;
    int cleared = 0;

protected:
    // A virtual call made from Pool's constructor would not reach this override, so counting the
    // first filling depends on the copies being made after construction.
    void InitGenericSingleObject(GameObject*) override { ++singles; }
    void OnPoolCleared() override { ++cleared; }
};

TEST_F(Pools, DerivedPoolsHearOfEveryCopyAndOfClearing) {
    auto* pool = manager->Registry().AddPool<CountingPool>(Cars("Counted", 3, true));
    EXPECT_EQ(pool->singles, 3);
    for (int i = 0; i < 4; ++i) pool->GetPooledObject();
    // Three copies from the filling and one from growth: the fourth request found none free.
    EXPECT_EQ(pool->singles, 4);
    pool->Clear();
    EXPECT_EQ(pool->cleared, 1);
}

TEST(PoolSettings, DefaultsSettersAndCopiesOfAPool) {
    PoolSettings settings;
    EXPECT_EQ(settings.name, "");
    EXPECT_EQ(settings.type, Pool::PoolType::Single);
    EXPECT_EQ(settings.size, 10);
    EXPECT_TRUE(settings.autoSizeIncrement);
    EXPECT_TRUE(settings.multiPoolTemplatesList.empty());

    // The setters can be called on settings that must stay as they are, since each works on a
    // copy. The result has to be kept, or the change is lost.
    const PoolSettings changed =
        settings.SetName("A").SetSize(4).SetAutoSizeIncrement(false).SetType(Pool::PoolType::Multi);
    EXPECT_EQ(settings.name, "");  // setters return a changed copy
    EXPECT_EQ(changed.name, "A");
    EXPECT_EQ(changed.size, 4);
    EXPECT_FALSE(changed.autoSizeIncrement);
    EXPECT_EQ(changed.type, Pool::PoolType::Multi);

    PoolSettings reset = changed;
    // Reset, unlike the setters, changes the object itself.
    reset.Reset();
    EXPECT_EQ(reset.name, "");
    EXPECT_EQ(reset.size, 10);

    // Passing a list of templates selects the multi-type kind without a SetType call.
    const PoolSettings multi("M", {{"x", 60, true}, {"y", 40, false}}, 3, false);
    EXPECT_EQ(multi.type, Pool::PoolType::Multi);
    EXPECT_EQ(multi.multiPoolTemplatesList[0].weight, 60);
}

TEST(PooledObjectSettings, SettersSetTheirApplyFlag) {
    PooledObjectSettings s(false, true);
    EXPECT_FALSE(s.activate);
    EXPECT_TRUE(s.useActiveOnHierarchy);
    EXPECT_FALSE(s.applyPosition || s.applyLocalPosition || s.applyEulerRotation ||
                 s.applyLocalScale || s.applyParrent);
    // These setters change the object in place and return it, the reverse of PoolSettings, so a
    // chain ends in the object it began with. SetActivate overrides the constructor's false.
    PooledObjectSettings& same = s.SetPosition(Vec3(1)).SetLocalScale(Vec3(2)).SetActivate(true);
    EXPECT_EQ(&same, &s);
    EXPECT_TRUE(s.applyPosition);
    EXPECT_TRUE(s.applyLocalScale);
    // Only the flags of the values that were set go up, which is how a later request tells a set
    // value from a default one.
    EXPECT_FALSE(s.applyLocalPosition);
    EXPECT_TRUE(s.activate);
}

TEST_F(Pools, ASettingsCopyOfAPoolDescribesIt) {
    auto* container = GameObject::Create("container");
    Pool* pool = Brenvale::PoolManager::AddPool(Cars("Cars", 4, false, container->GetTransform()));
    // The copy carries the pool's name too, so adding it unchanged to the same registry would be
    // refused as a duplicate.
    const PoolSettings copy(*pool);
    EXPECT_EQ(copy.name, "Cars");
    EXPECT_EQ(copy.singlePoolTemplate, "Tests/Car");
    EXPECT_EQ(copy.size, 4);
    EXPECT_FALSE(copy.autoSizeIncrement);
    // The container is held through a handle, so the copy refers to the same transform rather than
    // to a new one.
    EXPECT_EQ(copy.objectsContainer.Get(), container->GetTransform());
}

}  // namespace
