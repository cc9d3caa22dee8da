// The shared page-animation event: delegate-like subscribe and unsubscribe, snapshot calls,
// and the standard page animator's poses and timing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "kit/pages/UIPageAnimEventTrigger.h"
#include "support/UIPageFixture.h"

namespace kit_ui_testing {
namespace {

using Vantor::UIPageAnimEventTrigger;

// Exercises the page-animation event twice over: first by raising it by hand with made-up state
// info, then through a real page that the UI manager opens and closes. The subscriptions belong to
// the class, not to an object, so they would outlive a test; the addresses of the fixture's ints
// serve as subscriber keys, and the destructor removes what is still held under them. Handlers
// append to one shared log, and comparing that log with an expected list checks both who ran and
// in what order.
class DoneAnimationEvent : public testing_support::EngineFixture {
protected:
    ~DoneAnimationEvent() override {
        // The handlers capture the fixture's `this`, so an entry left behind would call into a
        // destroyed object at a later raise.
        for (const int* o : {&a, &b}) UIPageAnimEventTrigger::UnsubscribeAll(o);
    }
    void Raise(const char* state) {
        engine::AnimatorStateInfo info;
        info.name = state;
        info.length = 0.25f;
        UIPageAnimEventTrigger::OnStateExit(*animator, info, 0);
    }
    engine::Animator* animator = GameObject::Create("animator")->AddComponent<engine::Animator>();
    int a = 0, b = 0;
    std::vector<std::string> calls;
};

TEST_F(DoneAnimationEvent, HandlersAreAddedAndRemovedLikeDelegates) {
    UIPageAnimEventTrigger::Subscribe(&a, 0, [this](const engine::AnimatorStateInfo& s) {
        calls.push_back("a0 " + std::string(s.name));
    });
    UIPageAnimEventTrigger::Subscribe(
        &b, 0, [this](const engine::AnimatorStateInfo&) { calls.push_back("b0"); });
    UIPageAnimEventTrigger::Subscribe(
        &a, 0, [this](const engine::AnimatorStateInfo&) { calls.push_back("a0 again"); });
    UIPageAnimEventTrigger::Subscribe(
        &a, 1, [this](const engine::AnimatorStateInfo&) { calls.push_back("a1"); });
    Raise("In");
    // The number given to Subscribe is part of the key and does not filter: the raise passes 0,
    // yet the handler added under 1 runs too. The order is that of subscribing, across both
    // owners.
    EXPECT_EQ(calls, (std::vector<std::string>{"a0 In", "b0", "a0 again", "a1"}));

    calls.clear();
    UIPageAnimEventTrigger::Unsubscribe(&a, 0);  // the last one added goes
    UIPageAnimEventTrigger::Unsubscribe(&b, 7);  // never added: nothing
    Raise("Out");
    EXPECT_EQ(calls, (std::vector<std::string>{"a0 Out", "b0", "a1"}));
    UIPageAnimEventTrigger::UnsubscribeAll(&a);
    // Both of a's remaining entries, one under 0 and one under 1, go in a single call, which
    // leaves b's.
    EXPECT_EQ(UIPageAnimEventTrigger::SubscriberCount(), 1);
}

TEST_F(DoneAnimationEvent, AHandlerRemovedDuringTheCallStillRunsThatRoundOnly) {
    UIPageAnimEventTrigger::Subscribe(&a, 0, [this](const engine::AnimatorStateInfo&) {
        calls.push_back("a");
        UIPageAnimEventTrigger::Unsubscribe(&b, 0);
    });
    UIPageAnimEventTrigger::Subscribe(
        &b, 0, [this](const engine::AnimatorStateInfo&) { calls.push_back("b"); });
    Raise("In");
    Raise("In");
    // The first raise runs b although a has just removed it; the second finds a alone, and its
    // repeated Unsubscribe has nothing to remove.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));
}

// The event's lists are reused once nothing holds them: a raise's snapshot must survive any
// number of subscribes and unsubscribes made by its handlers, and the handlers added or
// removed then take effect from the next raise on.
TEST_F(DoneAnimationEvent, ASnapshotOutlivesManyChangesMadeWhileItIsRaised) {
    // A third key that the fixture's destructor does not know, so the test must unsubscribe it
    // itself before it ends.
    int c = 0;
    UIPageAnimEventTrigger::Subscribe(&a, 0, [&](const engine::AnimatorStateInfo&) {
        calls.push_back("a");
        for (int i = 0; i < 20; ++i) {
            UIPageAnimEventTrigger::Subscribe(
                &c, i, [this](const engine::AnimatorStateInfo&) { calls.push_back("c"); });
            // Even numbers are removed right after being added, so 1, 3, ... 19 stay: ten entries.
            if (i % 2 == 0) UIPageAnimEventTrigger::Unsubscribe(&c, i);
        }
        // The handler removes itself while it is still running, so the snapshot has to keep it
        // alive until it returns.
        UIPageAnimEventTrigger::Unsubscribe(&a, 0);
    });
    UIPageAnimEventTrigger::Subscribe(
        &b, 0, [this](const engine::AnimatorStateInfo&) { calls.push_back("b"); });
    Raise("In");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(UIPageAnimEventTrigger::SubscriberCount(), 11);  // b and ten of c

    calls.clear();
    Raise("In");
    // b comes first because it subscribed before the first raise; the ten c handlers were added
    // during it.
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "c", "c", "c", "c", "c", "c", "c", "c", "c",
                                               "c"}));
    UIPageAnimEventTrigger::UnsubscribeAll(&c);
    EXPECT_EQ(UIPageAnimEventTrigger::SubscriberCount(), 1);
}

class StandardPageAnimation : public UIPageFixture {};

TEST_F(StandardPageAnimation, ScalesAndFadesInThenOut) {
    auto* page = Vantor::UIManager::Open<TestPage>("Tests/AnimatedPage");
    ui::CanvasGroup* group = page->CanvasGroup();
    EXPECT_FLOAT_EQ(group->Alpha(), 0) << "invisible before the opening plays";
    Step();
    EXPECT_LT(group->Alpha(), 0.2f);
    EXPECT_LT(page->GetTransform()->LocalScale().x, 0.9f);
    StepSeconds(0.1f);
    // About a tenth of a second in, the fade is under way but not finished, which tells an
    // animation from a jump to the end pose.
    const float midAlpha = group->Alpha();
    EXPECT_GT(midAlpha, 0.2f);
    EXPECT_LT(midAlpha, 1.0f);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_FLOAT_EQ(page->GetTransform()->LocalScale().x, 1);

    Vantor::UIManager::Close("Tests/AnimatedPage");
    StepSeconds(0.1f);
    EXPECT_LT(group->Alpha(), 1);
    EXPECT_LT(page->GetTransform()->LocalScale().x, 1);
    StepSeconds(0.12f);
    // After 0.22 s of closing the page is inactive but not destroyed, which is why `page` and
    // `group` can still be read here.
    EXPECT_FALSE(page->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
}

}  // namespace
}  // namespace kit_ui_testing
