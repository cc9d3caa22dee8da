// The project assert: what a handler is told, fatal under test, logged once per call site and
// recovered from in release mode; and every programmer error of the core objects hitting it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/FrameTask.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "support/AssertCapture.h"
#include "support/EngineFixture.h"

using namespace engine;
using testing::ContainsRegex;
using testing::HasSubstr;

namespace {

// Restores the handler a test replaced.
class HandlerScope {
public:
    // SetAssertHandler hands back the handler it replaces, which is kept here until the scope
    // ends. Nested scopes therefore have to end in reverse order, as locals do.
    explicit HandlerScope(AssertHandler handler)
        : previous_(SetAssertHandler(std::move(handler))) {}
    ~HandlerScope() { SetAssertHandler(std::move(previous_)); }
    // A copy would put the old handler back a second time, so copying is ruled out.
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    AssertHandler previous_;
};

// Owned copies of a failure's text, so that a test can read them after the handler has returned.
struct Seen {
    std::string expression, file, message;
    int line = 0;
};

TEST(ProjectAssert, AReplacedHandlerHearsTheFailureAndTheCallerGetsFalse) {
    std::vector<Seen> seen;
    HandlerScope scope([&](const AssertFailure& f) {
        seen.push_back(
            {std::string(f.expression), std::string(f.file), std::string(f.message), f.line});
    });
    int formatted = 0;
    // Each evaluation raises the count, which shows whether the assert touched its message
    // arguments at all.
    auto counted = [&] { return ++formatted; };

    EXPECT_TRUE(UNPARK_ASSERT(2 + 2 == 4, "never formatted {}", counted()));
    EXPECT_EQ(formatted, 0) << "the message's arguments wait for a failure";
    EXPECT_TRUE(seen.empty());

    // The assert must stay on the very next line, or the expected line number is wrong.
    const int line = __LINE__ + 1;
    const bool held = UNPARK_ASSERT(2 + 2 == 5, "sum off by {}; add again", counted());
    EXPECT_FALSE(held);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].expression, "2 + 2 == 5");
    EXPECT_THAT(seen[0].file, testing::EndsWith("AssertTests.cpp"));
    EXPECT_EQ(seen[0].line, line);
    // The 1 is what counted returned on its first run, so the passing assert above did not
    // evaluate it.
    EXPECT_EQ(seen[0].message, "sum off by 1; add again");
    EXPECT_EQ(FormatAssert({"x", "f.cpp", 7, "use y"}), "Assert failed: x at f.cpp:7: use y");
}

TEST(ProjectAssertDeathTest, IsFatalInTestPrograms) {
    // The statement runs in a child process, so this program survives the abort. The pattern is
    // matched against the child's error output and leaves the line number open, so edits above do
    // not break it.
    EXPECT_DEATH(UNPARK_ASSERT(1 > 2, "one is not above {}; compare the other way", 2),
                 "Assert failed: 1 > 2 at .*AssertTests.cpp:[0-9]+: one is not above 2; compare "
                 "the other way");
}

TEST(ProjectAssertDeathTest, AnEmptyHandlerPutsBackTheBuildsDefault) {
    // The scope is here for its saved handler: FatalAssert is replaced on the next line, and
    // whatever was installed before the test returns at the end.
    HandlerScope scope(FatalAssert);
    SetAssertHandler({});
#ifdef NDEBUG
    // A release build logs once per call site and goes on.
    ForgetLoggedAsserts();
    // The call sites are forgotten before and after, so neither an earlier run nor this one
    // affects what gets logged.
    std::vector<std::string> logged;
    const Log::ListenerId id =
        Log::AddListener([&](std::string_view message, std::string_view, LogType type) {
            if (type == LogType::Assert) logged.emplace_back(message);
        });
    int held = 0;
    // The condition is false on all three passes, so held stays 0, while only pass 0 is logged
    // because the passes share one call site.
    for (int i = 0; i < 3; ++i) held += UNPARK_ASSERT(i < 0, "the default, pass {}", i) ? 1 : 0;
    // The listener writes to the local vector, so it has to go before the vector does.
    Log::RemoveListener(id);
    ForgetLoggedAsserts();
    EXPECT_EQ(held, 0);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_THAT(logged[0], ContainsRegex("Assert failed: i < 0 at .*: the default, pass 0$"));
#else
    EXPECT_DEATH(UNPARK_ASSERT(false, "the default"), "Assert failed: false at .*: the default");
#endif
}

// ---- release mode ----------------------------------------------------------------------------

class ReleaseMode : public testing_support::EngineFixture {};

TEST_F(ReleaseMode, EachCallSiteIsLoggedOnceAndTheCallerRecovers) {
    testing_support::ReleaseAsserts asserts;
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b", a);
    // Three passes over two bad calls give six failures but two logged lines, the layer first as
    // it is called first. The layers are 40, 41 and 42, and the parent is refused because b
    // already hangs under a.
    for (int i = 0; i < 3; ++i) {
        a->SetLayer(40 + i);
        a->SetParent(b);
    }
    // Recovered: nothing changed.
    EXPECT_EQ(a->Layer(), 0);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(b->Parent(), a);
    // Every failure reaches the handler; the log hears each call site once.
    EXPECT_EQ(asserts.failures.size(), 6u);
    ASSERT_EQ(asserts.logged.size(), 2u);
    EXPECT_THAT(asserts.logged[0], HasSubstr("Assert failed: layer >= 0 && layer <= 31 at "));
    EXPECT_THAT(asserts.logged[0],
                ContainsRegex("GameObject\\.cpp:[0-9]+: SetLayer\\(40\\) on 'a'; "
                              "pass a layer index from 0 to 31"));
    EXPECT_THAT(asserts.logged[1], ContainsRegex("GameObject\\.cpp:[0-9]+: SetParent would hang "
                                                 "'a' under 'b', itself or a descendant"));

    // With no current scene, objects land in an empty stand-in scene, not in the last one.
    Scene::SetCurrent(nullptr);
    GameObject* stray = GameObject::Create("stray");
    ASSERT_NE(stray, nullptr);
    EXPECT_EQ(scene.Find("stray"), nullptr);
    Scene::Current().DestroyImmediate(stray);
    Scene::SetCurrent(&scene);
    ASSERT_EQ(asserts.logged.size(), 3u);
    EXPECT_THAT(asserts.logged[2], HasSubstr("Scene::Current() with no scene"));

    // Forgetting the sites logs them again.
    ForgetLoggedAsserts();
    a->SetLayer(99);
    EXPECT_EQ(asserts.logged.size(), 4u);
}

// ---- programmer errors of the core objects -----------------------------------------------------

Task WaitsASecond() {
    co_await Seconds{1};
}

// One wrong use of the core objects. The name becomes part of a test name, so it may hold only
// letters, digits and underscores; run is a plain function pointer, so its lambda cannot capture.
struct Misuse {
    const char* name;
    void (*run)(Scene& scene);
    const char* message;  // a regular expression
};

// Shared by the death tests and the release-mode test. The latter expects one failure from each
// row it runs and a fixed number of new root objects, so a new row may change that number.
const Misuse kMisuses[] = {
    {"CurrentWithoutAScene",
     [](Scene&) {
         Scene::SetCurrent(nullptr);
         Scene::Current();
     },
     "Scene::Current\\(\\) with no scene; create a Scene \\(or call Scene::SetCurrent\\)"},
    {"DestroyATransform",
     [](Scene& scene) { scene.Destroy(GameObject::Create("a")->GetTransform()); },
     "Destroy on the Transform of 'a'; destroy its GameObject instead"},
    {"DestroyATransformImmediately",
     [](Scene& scene) { scene.DestroyImmediate(GameObject::Create("a")->GetTransform()); },
     "DestroyImmediate on the Transform of 'a'; destroy its GameObject instead"},
    {"LayerOutOfRange", [](Scene&) { GameObject::Create("a")->SetLayer(32); },
     "SetLayer\\(32\\) on 'a'; pass a layer index from 0 to 31"},
    {"ParentUnderItself",
     [](Scene&) {
         auto* a = GameObject::Create("a");
         a->SetParent(a);
     },
     "SetParent would hang 'a' under 'a', itself or a descendant; move that descendant out"},
    {"ParentUnderADescendant",
     [](Scene&) {
         auto* a = GameObject::Create("a");
         // Builds a, mid, b in a chain, so the check has to look further up than b's direct
         // parent.
         GameObject::Create("b", GameObject::Create("mid", a));
         a->SetParent(a->Find("mid/b"));
     },
     "SetParent would hang 'a' under 'b', itself or a descendant"},
    {"ParentInAnotherScene",
     [](Scene& scene) {
         // The other scene dies with this lambda and takes its object along; only "here" stays in
         // the fixture's scene.
         Scene other;
         GameObject* there = other.CreateObject("there");
         scene.CreateObject("here")->SetParent(there);
     },
     "SetParent of 'here' under 'there' of another scene; create the object in that scene"},
    {"UseADestroyedObjectsRef",
     [](Scene& scene) {
         Ref<GameObject> ref(GameObject::Create("gone"));
         // Destroyed at once rather than queued, so the Ref is already dead on the next line.
         scene.DestroyImmediate(ref.Get());
         ref->SetActive(false);
     },
     "Ref used after its object was destroyed \\(or a null Ref\\); test the Ref"},
    {"WaitInATaskNobodyStarted",
     [](Scene&) {
         Task task = WaitsASecond();
         // Release gives up the task's ownership, so the coroutine has to be destroyed by hand
         // below. Resuming it directly reaches the wait without StartFrameTask.
         Task::Handle handle = task.Release();
         handle.resume();
         handle.destroy();
     },
     "a frame task waited without being started; start it with StartFrameTask"},
};

class CoreMisuseDeathTest : public testing_support::EngineFixture,
                            public testing::WithParamInterface<Misuse> {};

TEST_P(CoreMisuseDeathTest, IsFatalUnderTest) {
    // The misuse happens in the child process, so the scene here is untouched.
    EXPECT_DEATH(GetParam().run(scene), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Core, CoreMisuseDeathTest, testing::ValuesIn(kMisuses),
                         [](const auto& info) { return std::string(info.param.name); });

// Past each assert, as a release build goes on: the object model is unchanged.
TEST_F(ReleaseMode, EveryCoreMisuseIsRefusedAndLogged) {
    testing_support::ReleaseAsserts asserts;
    const int roots = scene.RootCount();
    for (const Misuse& misuse : kMisuses) {
        // Once the assert lets the caller go on, there is no object left for SetActive to work on.
        if (std::string(misuse.name) == "UseADestroyedObjectsRef") continue;  // would crash
        const size_t before = asserts.failures.size();
        misuse.run(scene);
        // Some rows change the current scene, and the next row creates its objects in whichever
        // one is current.
        Scene::SetCurrent(&scene);
        EXPECT_EQ(asserts.failures.size(), before + 1) << misuse.name;
        // Carries out any queued destruction now, so a refused Destroy that was queued all the
        // same would show in the checks below.
        scene.FlushDestroyed();
    }
    // Every transform and object the misuses made is still in place.
    EXPECT_EQ(scene.RootCount() - roots, 6);
    for (int i = 0; i < scene.RootCount(); ++i) {
        EXPECT_NE(scene.Root(i)->GetTransform(), nullptr) << scene.Root(i)->Name();
        // A SetParent refused halfway could leave an object listed as a root while it already
        // points to a parent.
        EXPECT_EQ(scene.Root(i)->Parent(), nullptr) << scene.Root(i)->Name();
    }
}

}  // namespace
