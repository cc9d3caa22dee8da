// The two tween instances (the game's Tween, the kit's TweenManager), their start-up, frame
// loop hooks and shortcut cases.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/Tween.h"
#include "game/core/TweenExtensions.h"
#include "game/core/TweenInitModule.h"
#include "kit/core/Singleton.h"
#include "kit/tween/TweenExtensions.h"
#include "kit/tween/TweenManager.h"
#include "support/EngineFixture.h"

using engine::Vec3;
using Vantor::TweenCasePtr;
using Vantor::TweenType;

namespace {

// Steps two separate tween engines by hand and checks that each keeps its own cases, loop hooks
// and frame tasks. The fixture resets the singletons, installs the game's driver through its
// start-up module and then initialises the kit's manager, so both are ready before a test body
// runs. Tests start cases, advance the shared loop with Frame() and compare values and case
// counts. The parameterised part sends each transform shortcut through the same checks, with its
// start and read functions taken from a table.
class TweenDrivers : public testing_support::EngineFixture {
protected:
    TweenDrivers() {
        Vantor::SingletonBase::ResetAll();
        initialiser = engine::GameObject::Create("Initialiser");
        Brenvale::TweenInitModule().CreateComponent(*initialiser);
        // The last argument turns system logs on, while the module leaves them off, so the tests
        // can tell the two engines' settings apart.
        Vantor::TweenManager::Init(300, 30, 0, true);
    }

    // A quarter is exact in binary, so four steps add up to exactly 1 and a one-second case ends
    // on the fourth step, not on a fifth.
    void Frame(float dt = 0.25f) { loop.Step(dt); }

    // Carries the game's driver, so destroying this object takes the driver with it; the kit's
    // manager sits on an object of its own.
    engine::GameObject* initialiser = nullptr;
};

TEST_F(TweenDrivers, TheStartUpModuleInstallsTheGameInstance) {
    const Brenvale::TweenInitModule module;
    EXPECT_EQ(module.moduleName, "Tween");
    EXPECT_EQ(module.tweensUpdateCount, 300);
    EXPECT_EQ(module.tweensFixedUpdateCount, 30);
    EXPECT_EQ(module.tweensLateUpdateCount, 0);
    EXPECT_FALSE(module.enableSystemLogs);

    auto* driver = initialiser->GetComponent<Brenvale::Tween>();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(Brenvale::Tween::Instance(), driver);
    EXPECT_TRUE(initialiser->IsPersistent());
    auto& tweens = Brenvale::Tween::Engine();
    EXPECT_EQ(tweens.Capacity(TweenType::Frame), 300);
    EXPECT_EQ(tweens.Capacity(TweenType::PhysicsStep), 30);
    EXPECT_EQ(tweens.Capacity(TweenType::LateFrame), 0);
    EXPECT_FALSE(tweens.SystemLogs());

    int calls = 0;
    Brenvale::Tween::DelayedCall(0.5f, [&] { ++calls; });
    // The first step reaches 0.25 of the 0.5 seconds and nothing fires; the second lands exactly
    // on 0.5, which already counts as elapsed.
    Frame();
    EXPECT_EQ(calls, 0);
    Frame();
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenDrivers, TheKitInstanceIsASingletonOfItsOwn) {
    Vantor::TweenManager* manager = Vantor::TweenManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetGameObject()->Name(), "TweenManager");
    EXPECT_TRUE(manager->GetGameObject()->IsPersistent());
    EXPECT_TRUE(Vantor::TweenManager::Engine().SystemLogs());
    EXPECT_NE(&Vantor::TweenManager::Engine(), &Brenvale::Tween::Engine());
}

TEST_F(TweenDrivers, TheTwoInstancesDoNotShareCases) {
    int game = 0;
    int kit = 0;
    Brenvale::Tween::DelayedCall(0.25f, [&] { ++game; });
    Vantor::TweenManager::DelayedCall(0.25f, [&] { ++kit; });
    EXPECT_EQ(Brenvale::Tween::Engine().Count(TweenType::Frame), 1);
    EXPECT_EQ(Vantor::TweenManager::Engine().Count(TweenType::Frame), 1);
    // Empties the game's engine alone: if the case lists were shared, the kit's call would vanish
    // too and its counter would stay 0.
    Brenvale::Tween::RemoveAll();
    Frame();
    EXPECT_EQ(game, 0);
    EXPECT_EQ(kit, 1);
}

TEST_F(TweenDrivers, ASecondGameDriverNeitherTakesOverNorStepsTwice) {
    auto* second = engine::GameObject::Create("another")->AddComponent<Brenvale::Tween>();
    EXPECT_NE(Brenvale::Tween::Instance(), second);
    float value = -1;
    Brenvale::Tween::DoFloat(0, 1, 1, [&](float v) { value = v; });
    Frame();
    // One step of a one-second case gives 0.25; if both drivers advanced the engine, this would
    // read 0.5.
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TweenDrivers, DestroyingTheDriverUnhooksAndDropsItsCases) {
    // Lies outside the 0 to 1 range the tween writes, so finding -1 later proves that the setter
    // has not run.
    float value = -1;
    int calls = 0;
    Brenvale::Tween::DoFloat(0, 1, 1, [&](float v) { value = v; })->OnComplete([&] { ++calls; });
    Vantor::TweenManager::DelayedCall(0.25f, [&] { ++calls; });
    // Teardown happens within this call, so the checks below need no frame in between.
    scene.DestroyImmediate(initialiser);
    EXPECT_EQ(Brenvale::Tween::Instance(), nullptr);
    EXPECT_EQ(Brenvale::Tween::Engine().Count(TweenType::Frame), 0);
    EXPECT_FALSE(Brenvale::Tween::Engine().IsAttached());
    Frame();
    EXPECT_EQ(value, -1);
    // Both callbacks share this counter, so 2 would mean that dropping the game's case had also
    // run its OnComplete.
    EXPECT_EQ(calls, 1);  // the kit instance runs on

    // A new driver picks the instance up again.
    engine::GameObject::Create("again")->AddComponent<Brenvale::Tween>();
    Brenvale::Tween::DoFloat(0, 1, 1, [&](float v) { value = v; });
    Frame();
    EXPECT_FLOAT_EQ(value, 0.25f);
}

// Never finishes by itself. It waits before it counts, so starting the task adds nothing and two
// frames give 2. The counter is written through the pointer on each resume and must outlive the
// task.
engine::Task CountFrames(int* frames) {
    for (;;) {
        co_await engine::NextFrame{};
        ++*frames;
    }
}

TEST_F(TweenDrivers, FrameTasksRunOnTheDriver) {
    int game = 0;
    int kit = 0;
    engine::TaskHandle gameTask = Brenvale::Tween::StartFrameTask(CountFrames(&game));
    engine::TaskHandle kitTask = Vantor::TweenManager::StartFrameTask(CountFrames(&kit));
    Frame();
    Frame();
    EXPECT_EQ(game, 2);
    EXPECT_EQ(kit, 2);
    Brenvale::Tween::StopFrameTask(gameTask);
    Frame();
    // The stopped task stays at 2 while the kit's goes on to 3, so stopping one leaves the other
    // instance's task alone.
    EXPECT_EQ(game, 2);
    EXPECT_EQ(kit, 3);
    EXPECT_FALSE(gameTask.Running());
    EXPECT_TRUE(kitTask.Running());
}

// ---- shortcuts ----------------------------------------------------------------------------

struct Shortcut {
    // Also serves as the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores, as GoogleTest requires.
    const char* name;
    bool kit;  // Vantor (kit instance) or Brenvale (game instance)
    // The table is built before any target exists, so a row stores functions that receive the
    // target later.
    std::function<TweenCasePtr(engine::Transform*)> start;
    // Must read the same space that start writes: Position() for a world move, LocalPosition() for
    // a local one.
    std::function<Vec3(engine::Transform*)> read;
    // Not applied to the target, only used to work out the midpoint, so it has to match what the
    // test sets up: world x 10 from the parent, local position 0, scale 1.
    Vec3 begin;
    Vec3 end;
};

// The target hangs under a parent at x = 10, so world and local positions differ.
const Shortcut SHORTCUTS[] = {
    {"GameMoveTo", false,
     [](engine::Transform* t) { return Brenvale::MoveTo(t, Vec3(30, 0, 0), 1); },
     [](engine::Transform* t) { return t->Position(); }, Vec3(10, 0, 0), Vec3(30, 0, 0)},
    {"KitMoveTo", true, [](engine::Transform* t) { return Vantor::MoveTo(t, Vec3(30, 0, 0), 1); },
     [](engine::Transform* t) { return t->Position(); }, Vec3(10, 0, 0), Vec3(30, 0, 0)},
    {"GameLocalMoveTo", false,
     [](engine::Transform* t) { return Brenvale::LocalMoveTo(t, Vec3(0, 4, 0), 1); },
     [](engine::Transform* t) { return t->LocalPosition(); }, Vec3(0, 0, 0), Vec3(0, 4, 0)},
    {"KitLocalMoveTo", true,
     [](engine::Transform* t) { return Vantor::LocalMoveTo(t, Vec3(0, 4, 0), 1); },
     [](engine::Transform* t) { return t->LocalPosition(); }, Vec3(0, 0, 0), Vec3(0, 4, 0)},
    {"GameScaleToVector", false,
     [](engine::Transform* t) { return Brenvale::ScaleTo(t, Vec3(3, 5, 7), 1); },
     [](engine::Transform* t) { return t->LocalScale(); }, Vec3(1), Vec3(3, 5, 7)},
    {"KitScaleToNumber", true, [](engine::Transform* t) { return Vantor::ScaleTo(t, 3.0f, 1); },
     [](engine::Transform* t) { return t->LocalScale(); }, Vec3(1), Vec3(3)},
    {"GameScaleToNumber", false, [](engine::Transform* t) { return Brenvale::ScaleTo(t, 0.0f, 1); },
     [](engine::Transform* t) { return t->LocalScale(); }, Vec3(1), Vec3(0)},
};

// Each row runs as its own test on a newly constructed fixture; the counts of 1 and 0 below need
// both engines to be empty at that point.
class TweenShortcuts : public TweenDrivers, public testing::WithParamInterface<Shortcut> {};

TEST_P(TweenShortcuts, MoveTheirPropertyFromTheStartToTheExactResult) {
    const Shortcut& s = GetParam();
    auto* parent = engine::GameObject::Create("parent");
    parent->GetTransform()->SetPosition(Vec3(10, 0, 0));
    engine::Transform* target = engine::GameObject::Create("target", parent)->GetTransform();

    TweenCasePtr tween = s.start(target);
    // A shortcut wired to the wrong instance fails here: its case must sit in mine and leave other
    // empty.
    auto& mine = s.kit ? Vantor::TweenManager::Engine() : Brenvale::Tween::Engine();
    auto& other = s.kit ? Brenvale::Tween::Engine() : Vantor::TweenManager::Engine();
    EXPECT_EQ(tween->Engine(), &mine);
    EXPECT_EQ(mine.Count(TweenType::Frame), 1);
    EXPECT_EQ(other.Count(TweenType::Frame), 0);
    // The shortcut receives a Transform, yet the case is tied to the GameObject that owns it.
    EXPECT_EQ(tween->parentObject.Get(), target->GetGameObject());

    Frame();
    Frame();
    const Vec3 half = s.read(target);
    // Two steps are half of the one-second duration. For GameMoveTo, x is 10 + (30 - 10) * 0.5 =
    // 20. This holds only while the default easing passes through one half at mid-time.
    const Vec3 mid = s.begin + (s.end - s.begin) * 0.5f;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(half[i], mid[i], 1e-4) << s.name;
    Frame();
    Frame();
    // Compared exactly, unlike the midpoint: the last step has to land on the requested value
    // without leftover rounding.
    EXPECT_EQ(s.read(target), s.end) << s.name;
    EXPECT_TRUE(tween->isCompleted);
}

INSTANTIATE_TEST_SUITE_P(Transforms, TweenShortcuts, testing::ValuesIn(SHORTCUTS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenDrivers, VolumeToFadesAnAudioSourceOnEitherInstance) {
    auto* source = engine::GameObject::Create("music")->AddComponent<engine::AudioSource>();
    source->SetVolume(1);
    Brenvale::VolumeTo(source, 0.5f, 1);
    Frame();
    Frame();
    // Halfway from 1 to 0.5: 1 + (0.5 - 1) * 0.5 = 0.75.
    EXPECT_NEAR(source->Volume(), 0.75f, 1e-5);
    Frame();
    Frame();
    EXPECT_EQ(source->Volume(), 0.5f);

    // Begins at the 0.5 left by the first fade and lasts half a second, so two steps bring it to
    // 0.
    Vantor::VolumeTo(source, 0, 0.5f, true);
    EXPECT_EQ(Vantor::TweenManager::Engine().Count(TweenType::Frame), 1);
    Frame();
    Frame();
    EXPECT_EQ(source->Volume(), 0);
}

TEST_F(TweenDrivers, ValueCasesDoNotClampAnOvershootingCurve) {
    engine::Transform* target = engine::GameObject::Create("target")->GetTransform();
    Brenvale::ScaleTo(target, 2.0f, 1)->SetEasing(Brenvale::Ease::Type::BackIn);
    Frame();
    // BackIn(0.25) is below zero: the scale dips under its start.
    EXPECT_LT(target->LocalScale().x, 1.0f);
    // The scale runs from 1 to 2, a range of 1, so the expected value is 1 plus the curve's own
    // value; a clamped case would have stayed at 1.
    EXPECT_NEAR(target->LocalScale().x,
                1 + Vantor::Ease::Interpolate(0.25f, Vantor::Ease::Type::BackIn), 1e-5);
}

TEST_F(TweenDrivers, ACaseOnAComponentDestroyedAloneIsKilled) {
    auto* object = engine::GameObject::Create("music");
    auto* source = object->AddComponent<engine::AudioSource>();
    int calls = 0;
    Vantor::VolumeTo(source, 0, 1)->OnComplete([&] { ++calls; });
    // Only the component goes and its GameObject stays, so watching the object alone would not
    // reveal that the target is gone.
    scene.DestroyImmediate(source);
    // Eight steps are two seconds, twice the fade's length, so a surviving case would have
    // completed and called back by then.
    for (int i = 0; i < 8; ++i) Frame();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Vantor::TweenManager::Engine().Count(TweenType::Frame), 0);
}

}  // namespace
