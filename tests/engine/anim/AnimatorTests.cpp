// Animator: triggers and transitions, state-exit reports, animation events, procedural
// clips, speed and update modes, reset on disable, and callbacks that change the machine.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A page's machine: hidden until "Open" plays "In" (0.5 s) into "Shown"; "Close" plays
// "Out" (0.25 s) into "Hidden". The "In" clip slides the child "panel" from y = -100 to 0.
std::shared_ptr<AnimatorController> PageController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddState({.name = "Hidden", .loop = true});
    c->AddState({.name = "In", .length = 0.5f, .next = "Shown", .clip = [](Animator& a, float t) {
                     a.GetTransform()->Find("panel")->SetLocalPosition({0, -100 + 100 * t, 0});
                 }});
    c->AddState({.name = "Shown", .loop = true});
    c->AddState({.name = "Out", .length = 0.25f, .next = "Hidden"});
    c->AddAnyStateTransition("Open", "In");
    c->AddAnyStateTransition("Close", "Out");
    return c;
}

class AnimatorTest : public testing_support::EngineFixture {
protected:
    Animator* MakeAnimator(std::shared_ptr<const AnimatorController> controller) {
        auto* go = GameObject::Create("page");
        GameObject::Create("panel", go);
        auto* a = go->AddComponent<Animator>(std::move(controller));
        a->AddStateExitListener([this](const AnimatorStateInfo& s) {
            exits.push_back(std::string(s.name) + "@" + std::to_string(s.length).substr(0, 4));
        });
        return a;
    }
    float PanelY(Animator* a) { return a->GetTransform()->Find("panel")->LocalPosition().y; }

    std::vector<std::string> exits;
};

TEST_F(AnimatorTest, TriggerRunsItsStateAndReportsTheExitOnce) {
    auto* a = MakeAnimator(PageController());
    Step();
    EXPECT_EQ(a->CurrentStateName(), "Hidden");
    a->SetTrigger("Open");
    Step();
    EXPECT_EQ(a->CurrentStateName(), "In");
    EXPECT_EQ(exits, (std::vector<std::string>{"Hidden@1.00"}));
    EXPECT_FALSE(a->IsTriggerSet("Open")) << "the transition consumed it";
    Step(27);  // 28 frames of 0.5 s: not yet at the end
    EXPECT_EQ(a->CurrentStateName(), "In");
    EXPECT_NEAR(a->NormalizedTime(), 28 * kFrame / 0.5f, 1e-4);
    EXPECT_NEAR(PanelY(a), -100 + 100 * 28 * kFrame / 0.5f, 1e-2);
    Step(3);
    EXPECT_EQ(a->CurrentStateName(), "Shown");
    EXPECT_EQ(PanelY(a), 0) << "the clip's last pose holds";
    EXPECT_EQ(exits, (std::vector<std::string>{"Hidden@1.00", "In@0.50"}));
    Step(120);
    EXPECT_EQ(exits.size(), 2u) << "a looping state is not left by itself";

    a->SetTrigger("Close");
    Step(20);
    EXPECT_EQ(a->CurrentStateName(), "Hidden");
    EXPECT_EQ(exits,
              (std::vector<std::string>{"Hidden@1.00", "In@0.50", "Shown@1.00", "Out@0.25"}));
}

TEST_F(AnimatorTest, TriggersWaitForATransitionFromTheCurrentState) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState({.name = "Idle", .loop = true});
    c->AddState({.name = "Run", .loop = true});
    c->AddTransition("Idle", "Go", "Run");
    c->AddTransition("Run", "Stop", "Idle");
    auto* a = MakeAnimator(c);
    Step();
    a->SetTrigger("Stop");  // nothing leaves Idle on Stop: it stays set
    Step(3);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_TRUE(a->IsTriggerSet("Stop"));
    a->SetTrigger("Go");
    Step();
    EXPECT_EQ(a->CurrentStateName(), "Run");
    Step();  // the waiting Stop now applies: one transition per step
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    a->SetTrigger("Go");
    a->ResetTrigger("Go");
    Step();
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    // A trigger no transition uses is refused with a warning.
    const int warnings = Log::Count(LogType::Warning);
    a->SetTrigger("Fly");
    EXPECT_FALSE(a->IsTriggerSet("Fly"));
    EXPECT_EQ(Log::Count(LogType::Warning), warnings + 1);
    // The hash form is the same trigger.
    a->SetTrigger(Animator::StringToHash("Go"));
    Step();
    EXPECT_EQ(a->CurrentStateName(), "Run");
}

TEST_F(AnimatorTest, AnyStateTransitionsRestartTheirTargetOnlyWhenAllowed) {
    for (bool toSelf : {false, true}) {
        exits.clear();
        auto c = std::make_shared<AnimatorController>();
        c->AddState({.name = "Idle", .loop = true});
        c->AddState({.name = "Hit", .length = 0.5f, .next = "Idle"});
        c->AddAnyStateTransition("Hit", "Hit", toSelf);
        auto* a = MakeAnimator(c);
        a->SetTrigger("Hit");
        Step();
        ASSERT_EQ(a->CurrentStateName(), "Hit");
        Step(10);
        a->SetTrigger("Hit");
        Step();
        if (toSelf) {
            EXPECT_EQ(exits, (std::vector<std::string>{"Idle@1.00", "Hit@0.50"}));
            EXPECT_NEAR(a->NormalizedTime(), kFrame / 0.5f, 1e-4) << "restarted";
        } else {
            EXPECT_EQ(exits, (std::vector<std::string>{"Idle@1.00"}));
            EXPECT_NEAR(a->NormalizedTime(), 12 * kFrame / 0.5f, 1e-4);
            // The unused trigger waits, and fires again once Idle is reached.
            Step(20);
            EXPECT_EQ(a->CurrentStateName(), "Hit");
            EXPECT_EQ(exits, (std::vector<std::string>{"Idle@1.00", "Hit@0.50", "Idle@1.00"}));
        }
        scene.DestroyImmediate(a->GetGameObject());
    }
}

TEST_F(AnimatorTest, EventsFireOnceAtTheirTimesByHandlerOrCallback) {
    std::vector<std::string> fired;
    auto c = std::make_shared<AnimatorController>();
    c->AddState(
        {.name = "Throw",
         .length = 1,
         .events = {
             {.time = 1.0f, .function = "ThrowFinished"},
             {.time = 0, .function = "", .callback = [&](Animator&) { fired.push_back("start"); }},
             {.time = 0.5f, .function = "Half"}}});
    auto* a = MakeAnimator(c);
    a->SetEventHandler("ThrowFinished", [&] { fired.push_back("finished"); });
    a->SetEventHandler("Half", [&] { fired.push_back("half"); });
    Step();
    EXPECT_EQ(fired, (std::vector<std::string>{"start"}));
    Step(28);  // 29 frames: 0.483
    EXPECT_EQ(fired.size(), 1u);
    Step(2);
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "half"}));
    Step(40);  // past the end of a state with no next one: it holds
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "half", "finished"}));
    Step(60);
    EXPECT_EQ(fired.size(), 3u);
    EXPECT_GT(a->NormalizedTime(), 2);
    EXPECT_EQ(a->CurrentStateName(), "Throw");
    // One big step over several events fires them all, in time order.
    fired.clear();
    a->Play("Throw");
    a->Step(2.0f);
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "half", "finished"}));
    // An event nobody handles is reported.
    a->RemoveEventHandler("Half");
    const int warnings = Log::Count(LogType::Warning);
    a->Play("Throw");
    a->Step(0.6f);
    EXPECT_EQ(Log::Count(LogType::Warning), warnings + 1);
}

TEST_F(AnimatorTest, LoopingStatesFireTheirEventsEveryCycle) {
    int ticks = 0, starts = 0;
    auto c = std::make_shared<AnimatorController>();
    c->AddState({.name = "Blink",
                 .length = 0.25f,
                 .loop = true,
                 .events = {{.time = 0, .callback = [&](Animator&) { ++starts; }},
                            {.time = 0.5f, .callback = [&](Animator&) { ++ticks; }}}});
    auto* a = MakeAnimator(c);
    a->Step(0);     // enter: the start event
    a->Step(1.0f);  // four cycles at once
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(starts, 5);  // entry plus each wrap
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 4);
}

TEST_F(AnimatorTest, SpeedAndUpdateModeSetTheClock) {
    auto* normal = MakeAnimator(PageController());
    auto* fast = MakeAnimator(PageController());
    auto* unscaled = MakeAnimator(PageController());
    fast->SetSpeed(2);
    unscaled->SetUpdateMode(Animator::UpdateMode::UnscaledTime);
    for (auto* a : {normal, fast, unscaled}) a->SetTrigger("Open");
    Step(16);  // 0.267 s
    EXPECT_EQ(normal->CurrentStateName(), "In");
    EXPECT_EQ(fast->CurrentStateName(), "Shown");
    // Paused game time: only the unscaled animator runs (pages animate while paused).
    Time::SetTimeScale(0);
    Step(30);
    EXPECT_EQ(normal->CurrentStateName(), "In");
    EXPECT_NEAR(normal->NormalizedTime(), 16 * kFrame / 0.5f, 1e-4);
    EXPECT_EQ(unscaled->CurrentStateName(), "Shown");
    Time::SetTimeScale(1);
    normal->SetSpeed(0);
    Step(60);
    EXPECT_EQ(normal->CurrentStateName(), "In") << "speed 0 freezes";
}

TEST_F(AnimatorTest, DisablingResetsToTheDefaultStateUnlessKept) {
    auto* a = MakeAnimator(PageController());
    a->SetTrigger("Open");
    Step(10);
    const float frozenY = PanelY(a);
    // A disabled animator does not run: its pose stays where it was left.
    a->SetEnabled(false);
    Step(60);
    EXPECT_EQ(PanelY(a), frozenY);
    a->SetTrigger("Close");
    a->SetEnabled(true);
    EXPECT_FALSE(a->IsTriggerSet("Close")) << "triggers cleared on the way back";
    Step();
    EXPECT_EQ(a->CurrentStateName(), "Hidden");
    EXPECT_EQ(exits, (std::vector<std::string>{"Hidden@1.00"})) << "disabling reports no exit";

    // Deactivating the object does the same; keeping the state survives it.
    a->SetTrigger("Open");
    Step(5);
    a->GetGameObject()->SetActive(false);
    a->GetGameObject()->SetActive(true);
    Step();
    EXPECT_EQ(a->CurrentStateName(), "Hidden");
    a->SetKeepStateOnDisable(true);
    a->SetTrigger("Open");
    Step(5);
    a->GetGameObject()->SetActive(false);
    a->GetGameObject()->SetActive(true);
    Step();
    EXPECT_EQ(a->CurrentStateName(), "In");
}

TEST_F(AnimatorTest, PlayEntersAtOnceAndReportsTheStateLeft) {
    auto* a = MakeAnimator(PageController());
    Step();
    a->Play("Out", 0.5f);
    EXPECT_EQ(a->CurrentStateName(), "Out");
    EXPECT_FLOAT_EQ(a->NormalizedTime(), 0.5f);
    EXPECT_EQ(exits, (std::vector<std::string>{"Hidden@1.00"}));
    a->Play("Out");  // restarting reports the exit too
    EXPECT_EQ(exits.size(), 2u);
    const int warnings = Log::Count(LogType::Warning);
    a->Play("Nowhere");
    EXPECT_EQ(a->CurrentStateName(), "Out");
    EXPECT_EQ(Log::Count(LogType::Warning), warnings + 1);
    // The info a listener gets matches the state.
    const AnimatorStateInfo info = a->CurrentStateInfo();
    EXPECT_TRUE(info.IsName("Out"));
    EXPECT_EQ(info.nameHash, Animator::StringToHash("Out"));
    EXPECT_FLOAT_EQ(info.length, 0.25f);
}

TEST_F(AnimatorTest, CallbacksMayChangeOrDestroyTheAnimator) {
    auto* a = MakeAnimator(PageController());
    // A page that closes itself as soon as it has opened, from its exit listener, and a
    // listener that removes itself on its first call.
    Animator::ListenerId once = 0;
    int onceCalls = 0;
    once = a->AddStateExitListener([&](const AnimatorStateInfo&) {
        ++onceCalls;
        a->RemoveStateExitListener(once);
    });
    a->AddStateExitListener([&](const AnimatorStateInfo& s) {
        if (s.IsName("In")) a->Play("Out");
    });
    a->SetTrigger("Open");
    Step(50);
    EXPECT_EQ(onceCalls, 1);
    EXPECT_EQ(a->CurrentStateName(), "Hidden");
    EXPECT_EQ(exits, (std::vector<std::string>{"Hidden@1.00", "In@0.50", "Out@0.25"}))
        << "Out was entered from the listener instead of Shown";

    // An event that destroys its own object mid-step.
    auto c = std::make_shared<AnimatorController>();
    c->AddState({.name = "Fall",
                 .length = 0.1f,
                 .next = "Gone",
                 .events = {{.time = 0.5f, .function = "Done"}}});
    c->AddState({.name = "Gone", .loop = true});
    auto* b = MakeAnimator(c);
    b->SetEventHandler("Done", [&] { scene.DestroyImmediate(b->GetGameObject()); });
    Ref<Animator> alive(b);
    Step(10);
    EXPECT_FALSE(alive);
}

}  // namespace

namespace {

// Counts the Update calls the frame loop makes.
class CountedAnimator : public Animator {
public:
    using Animator::Animator;
    int updates = 0;

protected:
    void Update() override {
        ++updates;
        Animator::Update();
    }
};

// A parked car's machine: a still "Idle" (no length, no pose) and a thrown state that poses the
// object and goes back to Idle, on a trigger.
std::shared_ptr<AnimatorController> StillIdleController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddState({.name = "Idle", .length = 0});
    c->AddState({.name = "Thrown",
                 .length = 0.25f,
                 .next = "Idle",
                 .clip = [](Animator& a, float t) { a.GetTransform()->SetLocalPosition({0, t, 0}); },
                 .events = {{.time = 1.0f, .function = "Landed"}}});
    c->AddState({.name = "Held", .length = 0, .clip = [](Animator& a, float) {
                     a.GetTransform()->SetLocalPosition({0, 5, 0});
                 }});
    c->AddAnyStateTransition("Throw", "Thrown");
    c->AddAnyStateTransition("Hold", "Held");
    return c;
}

}  // namespace

// An animator in a still state leaves the Update walk; every way of giving it work again (a
// trigger, Play, a new controller, re-enabling after a reset) brings it back, and what it does
// is what it did when it ran every frame.
TEST_F(AnimatorTest, AStillStateLeavesTheUpdateWalkUntilThereIsWork) {
    auto* go = GameObject::Create("car");
    auto* a = go->AddComponent<CountedAnimator>(StillIdleController());
    int landed = 0;
    a->SetEventHandler("Landed", [&] { ++landed; });
    Step(10);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_EQ(a->updates, 1) << "one step enters Idle, which then needs no more";

    a->SetTrigger("Throw");
    Step();
    EXPECT_EQ(a->CurrentStateName(), "Thrown");
    Step(20);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_EQ(landed, 1);
    EXPECT_FLOAT_EQ(go->GetTransform()->LocalPosition().y, 1.0f) << "the last pose stays";
    const int afterThrow = a->updates;
    Step(30);
    EXPECT_EQ(a->updates, afterThrow);

    a->Play("Thrown");
    Step(20);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_EQ(landed, 2);

    // A still state that poses keeps running: its pose is written every frame.
    a->SetTrigger("Hold");
    Step();
    go->GetTransform()->SetLocalPosition({0, 0, 0});
    Step();
    EXPECT_FLOAT_EQ(go->GetTransform()->LocalPosition().y, 5.0f);

    // Disabling resets it; on re-enabling it enters its default state again.
    a->Play("Thrown", 0.5f);
    a->SetEnabled(false);
    a->SetEnabled(true);
    Step();
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    const int resting = a->updates;
    Step(5);
    EXPECT_EQ(a->updates, resting);

    GameObject::Create("panel", go);
    a->SetController(PageController());
    Step();
    EXPECT_EQ(a->CurrentStateName(), "Hidden");
    a->SetTrigger("Open");
    Step(31);
    EXPECT_EQ(a->CurrentStateName(), "Shown");
}
