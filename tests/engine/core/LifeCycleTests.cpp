#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string>* g_log = nullptr;

// Records every life-cycle call it receives.
class Probe : public Component {
public:
    explicit Probe(std::string tag = "p") : tag_(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void StopUpdates() { SetWantsUpdate(false); }

private:
    void Note(const char* what) {
        if (g_log) g_log->push_back(tag_ + "." + what);
    }
    std::string tag_;
};

// Finds its sibling in Awake: only possible when construction defers Awake.
class SeesSibling : public Component {
public:
    void Awake() override { sawProbe = GetComponent<Probe>() != nullptr; }
    bool sawProbe = false;
};

class LifeCycle : public testing_support::EngineFixture {
protected:
    LifeCycle() { g_log = &log; }
    ~LifeCycle() override { g_log = nullptr; }
    std::vector<std::string> log;
};

TEST_F(LifeCycle, AwakeEnableStartThenFramePhasesInOrder) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Probe>();
    EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    log.clear();
    // 0.02 s frame: exactly one fixed step.
    loop.Step(0.02f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
}

// Switches other components on or off from its Update.
class Switcher : public Component {
public:
    std::vector<Component*> on, off;
    void Update() override {
        if (g_log) g_log->push_back("switch.Update");
        for (Component* c : on) c->SetEnabled(true);
        for (Component* c : off) c->SetEnabled(false);
        on.clear();
        off.clear();
    }
};

TEST_F(LifeCycle, ComponentsSwitchedDuringAPhaseRunInItLaterInCreationOrderOnly) {
    auto* go = GameObject::Create("a");
    auto* before = go->AddComponent<Probe>("before");
    auto* sw = go->AddComponent<Switcher>();
    auto* later = go->AddComponent<Probe>("later");
    auto* gone = go->AddComponent<Probe>("gone");
    loop.Step(0.02f);  // all started
    later->SetEnabled(false);
    loop.Step(0.02f);
    log.clear();
    // Re-enabled by the switcher ahead of it (already started): it updates in this very frame;
    // the one turned off behind the switcher does not; the one before it ran already.
    sw->on = {later};
    sw->off = {gone, before};
    loop.Step(0.02f);
    std::vector<std::string> updates;
    for (const auto& l : log) {
        if (l.find(".Update") != std::string::npos) updates.push_back(l);
    }
    EXPECT_EQ(updates,
              (std::vector<std::string>{"before.Update", "switch.Update", "later.Update"}));
    log.clear();
    loop.Step(0.02f);
    updates.clear();
    for (const auto& l : log) {
        if (l.find(".Update") != std::string::npos) updates.push_back(l);
    }
    EXPECT_EQ(updates, (std::vector<std::string>{"switch.Update", "later.Update"}));
}

// Updates while it has work; sleeps (leaves the Update walk) when told, and is woken by others.
class Sleeper : public Component {
public:
    explicit Sleeper(std::string tag) : tag_(std::move(tag)) {}
    int workLeft = 0;
    std::vector<Sleeper*> wake;
    void Wake() { SetWantsUpdate(true); }
    void Update() override {
        if (g_log) g_log->push_back(tag_ + ".Update");
        for (Sleeper* s : wake) s->Wake();
        wake.clear();
        if (workLeft > 0) --workLeft;
        if (workLeft == 0) SetWantsUpdate(false);
    }

private:
    std::string tag_;
};

TEST_F(LifeCycle, ASleepingComponentIsSkippedUntilWokenThenRunsInItsPlace) {
    auto* go = GameObject::Create("a");
    auto* first = go->AddComponent<Sleeper>("first");
    auto* middle = go->AddComponent<Sleeper>("middle");
    auto* last = go->AddComponent<Sleeper>("last");
    auto* probe = go->AddComponent<Probe>("probe");
    (void)probe;
    first->workLeft = 100;
    middle->workLeft = 2;
    auto updates = [&] {
        std::vector<std::string> u;
        for (const auto& l : log) {
            if (l.find(".Update") != std::string::npos) u.push_back(l);
        }
        log.clear();
        return u;
    };
    using V = std::vector<std::string>;
    loop.Step(0.02f);
    EXPECT_EQ(updates(), (V{"first.Update", "middle.Update", "last.Update", "probe.Update"}));
    loop.Step(0.02f);  // last fell asleep in the frame before; middle does now
    EXPECT_EQ(updates(), (V{"first.Update", "middle.Update", "probe.Update"}));
    loop.Step(0.02f);
    EXPECT_EQ(updates(), (V{"first.Update", "probe.Update"}));
    // Woken from ahead of them: both run in this very frame, in creation order.
    first->wake = {last, middle};
    last->workLeft = 3;
    loop.Step(0.02f);
    EXPECT_EQ(updates(), (V{"first.Update", "middle.Update", "last.Update", "probe.Update"}));
    // Middle went back to sleep. Woken from behind: not again in this frame, in the next one.
    last->wake = {middle};
    loop.Step(0.02f);
    EXPECT_EQ(updates(), (V{"first.Update", "last.Update", "probe.Update"}));
    loop.Step(0.02f);
    EXPECT_EQ(updates(), (V{"first.Update", "middle.Update", "last.Update", "probe.Update"}));
}

// Wakes its sleeper from its fixed step and puts another to sleep from its late update: the
// Update walk follows, the fixed and late walks go on whole and in order.
class WakesFromOtherPhases : public Probe {
public:
    using Probe::Probe;
    Sleeper* wakeInFixed = nullptr;
    Sleeper* wakeInLate = nullptr;
    void FixedUpdate() override {
        Probe::FixedUpdate();
        if (wakeInFixed) wakeInFixed->Wake();
    }
    void LateUpdate() override {
        Probe::LateUpdate();
        if (wakeInLate) wakeInLate->Wake();
    }
};

TEST_F(LifeCycle, WakingFromTheFixedOrLateWalkLeavesThoseWalksWhole) {
    auto* go = GameObject::Create("a");
    auto* waker = go->AddComponent<WakesFromOtherPhases>("waker");
    auto* sleeper = go->AddComponent<Sleeper>("sleeper");
    auto* after = go->AddComponent<Probe>("after");
    loop.Step(0.02f);  // the sleeper runs once and falls asleep
    // The walks' lists are made again while it sleeps: waking must bring it back into them.
    after->SetEnabled(false);
    after->SetEnabled(true);
    log.clear();
    using V = std::vector<std::string>;
    auto phase = [&](const char* what) {
        V out;
        for (const auto& l : log) {
            if (l.find(what) != std::string::npos) out.push_back(l);
        }
        return out;
    };
    loop.Step(0.02f);
    EXPECT_EQ(phase(".Update"), (V{"waker.Update", "after.Update"}));
    log.clear();
    waker->wakeInFixed = sleeper;
    loop.Step(0.02f);
    EXPECT_EQ(phase(".FixedUpdate"), (V{"waker.FixedUpdate", "after.FixedUpdate"}));
    EXPECT_EQ(phase(".Update"), (V{"waker.Update", "sleeper.Update", "after.Update"}));
    log.clear();
    waker->wakeInFixed = nullptr;
    waker->wakeInLate = sleeper;
    loop.Step(0.02f);
    EXPECT_EQ(phase(".Update"), (V{"waker.Update", "after.Update"}));
    EXPECT_EQ(phase(".LateUpdate"), (V{"waker.LateUpdate", "after.LateUpdate"}));
    log.clear();
    waker->wakeInLate = nullptr;
    loop.Step(0.02f);
    EXPECT_EQ(phase(".Update"), (V{"waker.Update", "sleeper.Update", "after.Update"}));
}

// Many components, some disabled, some on inactive objects, some no longer wishing for Update:
// every phase runs exactly the enabled, active ones that still want it, in creation order,
// whichever place in the scene's tables they sit at (across and between its words of eight).
TEST_F(LifeCycle, EachPhaseRunsTheLiveWishingComponentsInCreationOrder) {
    struct Case {
        int count;
        int disabledEvery;  // every n-th component disabled (0: none)
        int inactiveEvery;  // every n-th on an inactive object
        int quietEvery;     // every n-th stops wishing for Update
    };
    for (const Case& c : {Case{1, 0, 0, 0}, Case{8, 3, 0, 0}, Case{9, 0, 2, 0},
                          Case{23, 4, 5, 3}, Case{64, 7, 0, 2}, Case{70, 2, 3, 5}}) {
        SCOPED_TRACE(c.count);
        scene.Clear();
        std::vector<Probe*> probes;
        for (int i = 0; i < c.count; ++i) {
            GameObject* go = GameObject::Create("o" + std::to_string(i));
            probes.push_back(go->AddComponent<Probe>(std::to_string(i)));
        }
        loop.Step(0.02f);  // all start
        auto every = [](int n, int i) { return n > 0 && i % n == n - 1; };
        std::vector<std::string> fixed, update, late;
        for (int i = 0; i < c.count; ++i) {
            Probe* p = probes[static_cast<size_t>(i)];
            if (every(c.disabledEvery, i)) p->SetEnabled(false);
            if (every(c.inactiveEvery, i)) p->GetGameObject()->SetActive(false);
            if (every(c.quietEvery, i)) p->StopUpdates();
            if (every(c.disabledEvery, i) || every(c.inactiveEvery, i)) continue;
            fixed.push_back(std::to_string(i) + ".FixedUpdate");
            if (!every(c.quietEvery, i)) update.push_back(std::to_string(i) + ".Update");
            late.push_back(std::to_string(i) + ".LateUpdate");
        }
        std::vector<std::string> expected = fixed;
        expected.insert(expected.end(), update.begin(), update.end());
        expected.insert(expected.end(), late.begin(), late.end());
        for (int frame = 0; frame < 2; ++frame) {  // the lists made, then the lists kept
            log.clear();
            loop.Step(0.02f);
            EXPECT_EQ(log, expected) << "frame " << frame;
        }
    }
}

TEST_F(LifeCycle, HooksRunAtTheirPhases) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Probe>();
    loop.AddHook(FramePhase::FixedStep, [&] { log.push_back("hook.FixedStep"); });
    loop.AddHook(FramePhase::Physics, [&] { log.push_back("hook.Physics"); });
    loop.AddHook(FramePhase::Frame, [&] { log.push_back("hook.Frame"); });
    loop.AddHook(FramePhase::LateFrame, [&] { log.push_back("hook.LateFrame"); });
    loop.AddHook(FramePhase::Render, [&] { log.push_back("hook.Render"); });
    log.clear();
    loop.Step(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"p.Start", "p.FixedUpdate", "hook.FixedStep",
                                             "hook.Physics", "p.Update", "hook.Frame",
                                             "p.LateUpdate", "hook.LateFrame", "hook.Render"}));
}

TEST_F(LifeCycle, FixedStepsFollowScaledTime) {
    int fixed = 0;
    loop.AddHook(FramePhase::FixedStep, [&] { ++fixed; });
    Step(60);  // one second at 60 fps
    EXPECT_EQ(fixed, 50);
    Time::SetTimeScale(0);
    Step(60);
    EXPECT_EQ(fixed, 50);
    EXPECT_NEAR(Time::TimeSinceStart(), 1.0, 1e-4);
    EXPECT_NEAR(Time::UnscaledTime(), 2.0, 1e-4);
    Time::SetTimeScale(2);
    Step(30);
    EXPECT_EQ(fixed, 100);
}

TEST_F(LifeCycle, ConstructionScopeDefersAwakeUntilTheTreeIsBuilt) {
    SeesSibling* seer = nullptr;
    {
        ConstructionScope scope;
        auto* go = GameObject::Create("t");
        seer = go->AddComponent<SeesSibling>();
        go->AddComponent<Probe>();
        EXPECT_TRUE(log.empty());
    }
    EXPECT_TRUE(seer->sawProbe);
    EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
}

TEST_F(LifeCycle, DeactivationDisablesChildrenAndReactivationReenables) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent);
    child->AddComponent<Probe>("c");
    Step();
    log.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable"}));
    log.clear();
    parent->SetActive(true);
    Step();
    EXPECT_EQ(log.front(), "c.OnEnable");
    EXPECT_EQ(std::count(log.begin(), log.end(), "c.Start"), 0) << "Start runs once only";
}

TEST_F(LifeCycle, InactiveObjectWakesWhenFirstActivated) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Probe>();
    EXPECT_TRUE(log.empty());
    go->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
}

TEST_F(LifeCycle, DestroyIsDeferredToTheEndOfTheFrame) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Probe>();
    Ref<GameObject> ref(go);
    Step();
    log.clear();
    Destroy(go);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(go->IsDestroying()) << "pools must not hand out a copy that is about to go";
    Step();
    EXPECT_FALSE(ref);
    std::erase(log, "p.FixedUpdate");
    EXPECT_EQ(log,
              (std::vector<std::string>{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(LifeCycle, RefOfComponentDiesWithItsObject) {
    auto* go = GameObject::Create("a");
    Ref<Probe> probe(go->AddComponent<Probe>());
    auto* child = GameObject::Create("b", go);
    Ref<GameObject> childRef(child);
    scene.DestroyImmediate(go);
    EXPECT_FALSE(probe);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(probe.Get(), nullptr);
}

// Refs keep answering right while the slot table grows (and moves) and slots are reused.
TEST_F(LifeCycle, RefsStayRightAcrossTableGrowthAndSlotReuse) {
    std::vector<Ref<GameObject>> refs;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 3000; ++i) {
        objects.push_back(GameObject::Create("o" + std::to_string(i)));
        refs.emplace_back(objects.back());
    }
    for (int i = 0; i < 3000; i += 2) scene.DestroyImmediate(objects[static_cast<size_t>(i)]);
    // Reuses the freed slots under new generations.
    std::vector<Ref<GameObject>> newer;
    for (int i = 0; i < 1500; ++i) newer.emplace_back(GameObject::Create("n"));
    for (int i = 0; i < 3000; ++i) {
        if (i % 2 == 0) {
            EXPECT_FALSE(refs[static_cast<size_t>(i)]) << i;
        } else {
            EXPECT_EQ(refs[static_cast<size_t>(i)].Get(), objects[static_cast<size_t>(i)]) << i;
        }
    }
    for (const auto& r : newer) EXPECT_TRUE(r);
    EXPECT_FALSE(Ref<GameObject>());
}

TEST_F(LifeCycle, DisabledComponentStartsOnlyOnceEnabled) {
    auto* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>();
    p->SetEnabled(false);
    log.clear();
    Step();
    EXPECT_TRUE(log.empty());
    p->SetEnabled(true);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"p.OnEnable", "p.Start", "p.FixedUpdate", "p.Update",
                                             "p.LateUpdate"}));
}

}  // namespace
