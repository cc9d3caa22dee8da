/*
 * Builds small object trees in a live scene, changes them and reads back what lookups, version
 * counters, world poses and scene loads report. Tests run on one fixture that supplies the scene
 * and a Step call to advance frames, which the asynchronous load needs to make progress. Two
 * pieces of state outlive a single test: the static wake counter, set to zero before it is used,
 * and the registered templates, cleared when the fixture goes. Misuse such as a parent loop or a
 * bad layer is tried with asserts recorded, so that the code after the assert runs and can be
 * checked.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "support/AssertCapture.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Marker : public Component {
public:
    void Awake() override { awakeCount++; }
    // One counter for all instances, so wakes add up across a whole tree. It also carries over
    // between tests, so a test that counts must set it to 0 first.
    static inline int awakeCount = 0;
};

class SceneGraph : public testing_support::EngineFixture {
protected:
    // Templates live in static storage and would stay registered for the next test. This body runs
    // before the base fixture's destructor, so they are cleared before the base fixture is torn
    // down.
    ~SceneGraph() override { Resources::ClearTemplates(); }
};

TEST_F(SceneGraph, FindByNameIncludesInactiveAndByPath) {
    auto* canvas = GameObject::Create("canvas");
    auto* bg = GameObject::Create("bg", canvas);
    auto* pane = GameObject::Create("paneRegister", bg);
    // This makes paneRegister inactive through its parent, although its own flag is untouched. The
    // lookups below must still find it.
    bg->SetActive(false);
    EXPECT_EQ(scene.Find("paneRegister"), pane);
    // A path given to an object starts below that object, while a path given to the scene starts
    // with the root's name.
    EXPECT_EQ(canvas->Find("bg/paneRegister"), pane);
    EXPECT_EQ(scene.Find("canvas/bg/paneRegister"), pane);
    EXPECT_EQ(canvas->Find("bg/missing"), nullptr);
    EXPECT_EQ(canvas->FindChild("paneRegister"), nullptr) << "direct children only";
}

TEST_F(SceneGraph, StructureVersionMovesWithComponentsAndParentsOnly) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    // Remembers the version seen at the last call, so each check covers only what happened since
    // the one before. The first value is taken after both objects exist, so creating them does not
    // count.
    auto changed = [last = Scene::StructureVersion()]() mutable {
        const bool moved = Scene::StructureVersion() != last;
        last = Scene::StructureVersion();
        return moved;
    };
    a->SetActive(false);
    a->SetActive(true);
    a->GetTransform()->SetPosition({1, 2, 3});
    EXPECT_FALSE(changed()) << "activity and poses are not structure";
    Marker* m = b->AddComponent<Marker>();
    EXPECT_TRUE(changed());
    b->SetParent(a);
    EXPECT_TRUE(changed());
    Scene::Current().DestroyImmediate(m);
    EXPECT_TRUE(changed());
    Scene::Current().DestroyImmediate(b);
    EXPECT_TRUE(changed());
}

// The order goes from a, b, c to c, a, b, then c, b, a once a is sent last. An index of 99 is
// brought down to the last place, which gives c, a, b with b at 2.
TEST_F(SceneGraph, SiblingIndexMoves) {
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", root);
    auto* b = GameObject::Create("b", root);
    auto* c = GameObject::Create("c", root);
    c->SetAsFirstSibling();
    EXPECT_EQ(root->Child(0), c);
    EXPECT_EQ(a->SiblingIndex(), 1);
    a->SetAsLastSibling();
    EXPECT_EQ(root->Child(2), a);
    b->SetSiblingIndex(99);
    EXPECT_EQ(b->SiblingIndex(), 2);
}

TEST_F(SceneGraph, ReparentingKeepsOrResetsTheWorldPose) {
    auto* parent = GameObject::Create("parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    parent->GetTransform()->SetEulerAngles({0, 90, 0});
    parent->GetTransform()->SetLocalScale({2, 2, 2});

    auto* kept = GameObject::Create("kept");
    kept->GetTransform()->SetPosition({1, 2, 3});
    // Keeping the world pose means the local one is worked out anew. The offset from the parent is
    // (-9,2,3); undoing the yaw of 90 and the scale of 2 gives a local position of (-1.5,1,-4.5),
    // which maps back to (1,2,3).
    kept->SetParent(parent, true);
    EXPECT_TRUE(math::Approximately(kept->GetTransform()->Position(), Vec3(1, 2, 3)));
    EXPECT_NEAR(kept->GetTransform()->EulerAngles().y, 0.0f, 1e-3f);

    auto* reset = GameObject::Create("reset");
    reset->GetTransform()->SetPosition({1, 0, 0});
    // With false the local values are carried over as they are, so the object jumps in the world.
    reset->SetParent(parent, false);
    EXPECT_TRUE(math::Approximately(reset->GetTransform()->LocalPosition(), Vec3(1, 0, 0)));
    // Turned by the parent's yaw of 90 and scaled by 2: (1,0,0) -> (0,0,-2) + (10,0,0).
    EXPECT_TRUE(math::Approximately(reset->GetTransform()->Position(), Vec3(10, 0, -2)));

    // Moving the parent moves the child (cached world pose invalidated).
    parent->GetTransform()->SetPosition({0, 0, 0});
    EXPECT_TRUE(math::Approximately(reset->GetTransform()->Position(), Vec3(0, 0, -2)));
}

// A transform's version moves with every real change to it or above it, and not when a pose
// is written again unchanged; a change down to the bit (-0 for 0) is a change.
TEST_F(SceneGraph, TransformVersionsMoveOnChangesNotOnRewrites) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent);
    Transform* p = parent->GetTransform();
    Transform* c = child->GetTransform();
    p->SetLocalPosition({1, 2, 3});
    p->SetLocalRotation(math::FromEuler({0, 30, 0}));
    p->SetLocalScale({2, 2, 2});
    c->SetLocalPosition({0, 0, 1});
    const Vec3 before = c->Position();
    // Like the helper above, this compares with the version at its last call, here for the child
    // alone. Changes to the parent have to show up in the child's version.
    auto moved = [last = c->Version(), c]() mutable {
        const bool changed = c->Version() != last;
        last = c->Version();
        return changed;
    };
    // The result is dropped on purpose: the call only brings the remembered version up to date
    // before the first row.
    moved();
    struct Write {
        const char* what;
        std::function<void()> write;
        bool changes;
    };
    // The rows run in order and build on each other. The first four write values that are already
    // set. The last one needs the row before it to have left (0,0,2): then the sign of the zero is
    // the sole difference, and a comparison with == would miss it.
    const Write writes[] = {
        {"same parent position", [&] { p->SetLocalPosition({1, 2, 3}); }, false},
        {"same parent rotation", [&] { p->SetLocalRotation(math::FromEuler({0, 30, 0})); }, false},
        {"same parent scale", [&] { p->SetLocalScale({2, 2, 2}); }, false},
        {"same child position", [&] { c->SetLocalPosition({0, 0, 1}); }, false},
        {"parent moved", [&] { p->SetLocalPosition({1, 2, 4}); }, true},
        {"parent turned", [&] { p->SetLocalRotation(math::FromEuler({0, 40, 0})); }, true},
        {"parent scaled", [&] { p->SetLocalScale({2, 3, 2}); }, true},
        {"child moved", [&] { c->SetLocalPosition({0, 0, 2}); }, true},
        {"zero for minus zero", [&] { c->SetLocalPosition({-0.0f, 0, 2}); }, true},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        w.write();
        EXPECT_EQ(moved(), w.changes);
    }
    EXPECT_NE(c->Position(), before);
    // The world pose follows the last real change.
    p->SetLocalPosition({0, 0, 0});
    // The identity rotation, w first. With the parent at rest the child's world position is its
    // local one.
    p->SetLocalRotation(Quat(1, 0, 0, 0));
    p->SetLocalScale({1, 1, 1});
    EXPECT_TRUE(math::Approximately(c->Position(), Vec3(0, 0, 2)));
}

TEST_F(SceneGraph, CannotParentUnderOwnDescendant) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b", a);
    // Leaving the parent and coming back under it is legal, and the recorder below is not yet in
    // place, so an assert here would not be counted.
    b->SetParent(nullptr);
    b->SetParent(a);
    // A programmer error; past the assert (a release build) the hierarchy stays as it was.
    testing_support::ReleaseAsserts asserts;
    // b is a child of a, so this would close a loop, and any walk up the parents would never end.
    // The next line is the shortest loop, an object under itself.
    a->SetParent(b);
    a->SetParent(a);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(b->Parent(), a);
    EXPECT_EQ(asserts.failures.size(), 2u);
}

TEST_F(SceneGraph, TemplatesBuildCopiesNamedCloneAndWakeOnce) {
    Marker::awakeCount = 0;
    Resources::RegisterTemplate("Cars/Car", [] {
        auto* root = GameObject::Create("Car");
        root->AddComponent<Marker>();
        GameObject::Create("body", root)->AddComponent<Marker>();
        return root;
    });
    auto* holder = GameObject::Create("pool");
    auto* copy = Instantiate("Cars/Car", holder);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Car (Clone)");
    EXPECT_EQ(copy->Parent(), holder);
    // One wake for the root's marker and one for the body's. If building the tree woke them once
    // and attaching the copy to the holder woke them again, this would be 4.
    EXPECT_EQ(Marker::awakeCount, 2);
    EXPECT_NE(copy->Find("body"), nullptr);
    EXPECT_EQ(Instantiate("Cars/Missing"), nullptr);
}

TEST_F(SceneGraph, SceneLoadKeepsPersistentRootsAndHoldsActivation) {
    // Three load steps, then the function that fills the scene once it is activated. "level"
    // therefore exists only after activation.
    SceneManager::RegisterScene("Game", {{[] {}, [] {}, [] {}}, [] { GameObject::Create("level"); }});
    auto* keeper = GameObject::Create("TweenManager");
    keeper->DontDestroyOnLoad();
    // A Ref tests false once its object is destroyed, so it can be asked about the old scene's
    // object after the load, where a plain pointer would dangle.
    Ref<GameObject> temp(GameObject::Create("splash"));

    auto op = SceneManager::LoadSceneAsync("Game");
    ASSERT_TRUE(op);
    op->SetAllowSceneActivation(false);
    Step(3);
    // Loading is over but activation is held back, so progress waits at 0.9. Ten more frames do
    // not finish it, and the old scene stays alive meanwhile.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    Step(10);
    EXPECT_FALSE(op->IsDone());
    EXPECT_TRUE(temp);
    op->SetAllowSceneActivation(true);
    // One frame is enough to switch once activation is allowed: the splash object goes, the
    // persistent root stays and the level appears.
    Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(temp);
    EXPECT_NE(scene.Find("TweenManager"), nullptr);
    EXPECT_NE(scene.Find("level"), nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
}

TEST_F(SceneGraph, LayerOutsideRangeIsRefused) {
    auto* go = GameObject::Create("a");
    go->SetLayer(8);
    testing_support::ReleaseAsserts asserts;  // past the assert, as in a release build
    // One value above the range and one below it. Each is reported once and leaves the layer at 8.
    go->SetLayer(40);
    go->SetLayer(-1);
    EXPECT_EQ(go->Layer(), 8);
    EXPECT_EQ(asserts.failures.size(), 2u);
}

}  // namespace
