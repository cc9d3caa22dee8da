// The tween engine on its own: stepping, timers, kills, growth, reorganisation, time scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "kit/tween/TweenCaseDefault.h"
#include "kit/tween/TweenCaseTransfomPosition.h"
#include "kit/tween/TweenEngine.h"
#include "support/AssertCapture.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

using testing_support::LogCapture;
using Vantor::Ease;
using Vantor::TweenCase;
using Vantor::TweenCasePtr;
using Vantor::TweenEngine;
using Vantor::TweenType;

namespace {

// Shared fixture for the tests here: loop comes from the base class and drives the engine once
// attached, so a test creates cases and then steps the loop.
class TweenEngineTest : public testing_support::EngineFixture {
protected:
    TweenEngineTest() {
        // The capacities are for the Frame, PhysicsStep and LateFrame lists in that order, and the
        // last argument is the value SystemLogs() reports. The growth test repeats 300, 30 and 0
        // in its parameters, so change both together.
        tweens.Init(300, 30, 0, false);
        tweens.Attach(loop, this);
    }
    // Detaching in the destructor body comes before the member engine and the base class's loop
    // are destroyed, so the loop is not left with a hook into a dead engine. The owner key must be
    // the one given to Attach.
    ~TweenEngineTest() override { tweens.Detach(this); }

    // One rendered frame without a fixed step in it.
    void Frame(float dt = 0.01f) { loop.Step(dt); }

    TweenEngine tweens;
};

// With a duration of 0, elapsed over duration would be 0/0 on a frame of no time. The case has to
// count as finished before any such division, and a timer and a value case must both do so.
TEST_F(TweenEngineTest, ZeroDurationCompletesOnTheFirstStep) {
    int calls = 0;
    std::vector<float> values;
    TweenCasePtr delayed = tweens.DelayedCall(0, [&] { ++calls; });
    TweenCasePtr floats = tweens.DoFloat(0, 10, 0, [&](float v) { values.push_back(v); });
    // A frame of no time at all still finishes them (no 0/0 progress).
    loop.Step(0);
    EXPECT_EQ(calls, 1);
    // A finishing step writes twice, first the curve's value at 1 and then the exact result. That
    // is why 10 appears two times.
    EXPECT_EQ(values, (std::vector<float>{10, 10}));
    EXPECT_TRUE(delayed->isCompleted);
    EXPECT_EQ(delayed->activeId, -1);
    EXPECT_EQ(tweens.Count(TweenType::Frame), 0);
    // A further frame shows that a finished case has left the list and does not fire again.
    Frame();
    EXPECT_EQ(calls, 1);
}

// Quarter-second steps over one second are exact in binary floating point, so the values can be
// compared with EXPECT_EQ and the fourth step lands on precisely 1.
TEST_F(TweenEngineTest, DoFloatPassesEasedValuesThenTheResultAndCompletes) {
    std::vector<float> values;
    std::vector<std::string> order;
    tweens.DoFloat(0, 10, 1, [&](float v) { values.push_back(v); })
        ->OnComplete([&] { order.push_back("first"); })
        ->OnComplete([&] { order.push_back("second"); });
    for (int i = 0; i < 3; ++i) Frame(0.25f);
    EXPECT_EQ(values, (std::vector<float>{2.5f, 5, 7.5f}));
    EXPECT_TRUE(order.empty());
    Frame(0.25f);
    // The last step applies the curve at 1, then the exact result, then the callbacks in order.
    EXPECT_EQ(values, (std::vector<float>{2.5f, 5, 7.5f, 10, 10}));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

// QuadIn squares the progress: 0.25 gives 0.0625, which over a range of 100 is 6.25, and 0.5 gives
// 0.25, which is 25.
TEST_F(TweenEngineTest, EasingShapesTheValue) {
    std::vector<float> values;
    tweens.DoFloat(0, 100, 1, [&](float v) { values.push_back(v); })->SetEasing(Ease::Type::QuadIn);
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_NEAR(values[0], 6.25f, 1e-4);
    EXPECT_NEAR(values[1], 25, 1e-4);
}

// Written straight into a float: the same values, step for step, as the callback form, for
// every curve, ending on the exact result before the completion callbacks run.
TEST_F(TweenEngineTest, AFloatTargetGetsWhatTheCallbackFormGets) {
    for (int type = 0; type < Ease::TYPE_COUNT; ++type) {
        SCOPED_TRACE(type);
        // The engine holds this variable's address and the callbacks hold references to the locals
        // beside it, so both cases have to finish within this pass of the loop.
        float target = -1;
        std::vector<float> viaTarget, viaCallback;
        bool completed = false;
        tweens.DoFloat(2, 12, 1, &target)
            ->SetEasing(static_cast<Ease::Type>(type))
            ->OnComplete([&] {
                completed = true;
                EXPECT_EQ(target, 12.0f) << "the result lands before the callbacks";
            });
        tweens.DoFloat(2, 12, 1, [&](float v) { viaCallback.push_back(v); })
            ->SetEasing(static_cast<Ease::Type>(type));
        // Six frames of 0.15 s reach 0.9 s and the seventh passes the one-second duration, so the
        // last step overshoots and must still end on exactly 12.
        for (int i = 0; i < 7; ++i) {
            Frame(0.15f);
            viaTarget.push_back(target);
        }
        ASSERT_TRUE(completed);
        // The callback was given eight values in seven frames, because the last step writes twice,
        // while the target was sampled once a frame. Dropping the second value from the end leaves
        // seven on each side.
        viaCallback.erase(viaCallback.end() - 2);  // the last step's curve value at 1
        EXPECT_EQ(viaTarget, viaCallback);
    }
}

// Running float cases with a plain target are stepped from dense lanes grouped by curve, and
// handed back whenever an operation changes them. Each case here has a callback twin given the
// same operations on the same frames; every frame each target must hold what its twin was
// last given, whatever the lanes moved around meanwhile.
TEST_F(TweenEngineTest, DenselySteppedTargetsMatchTheirCallbackTwinsThroughChanges) {
    enum class Op { None, Pause, Resume, SetTime, Complete, Kill, SetEasing };
    // An operation applied just before the step of the given frame, counted from 0.
    struct Change {
        int frame;
        Op op;
    };
    struct Row {
        float seconds;
        bool unscaled;
        std::vector<Change> changes;
    };
    const std::vector<Row> rows = {
        {1.0f, false, {}},
        {0.35f, false, {}},  // completes from a lane mid-run
        {2.0f, true, {}},
        {1.5f, false, {{3, Op::Pause}, {7, Op::Resume}}},
        {1.5f, false, {{4, Op::SetTime}}},
        {1.5f, false, {{5, Op::Complete}}},
        {1.5f, false, {{2, Op::Kill}}},
        {1.5f, false, {{6, Op::SetEasing}}},
    };
    struct Pair {
        // Both sides start from the same value, well away from the -3 to 5 that is animated, so a
        // pair agrees before its first write and a write that reaches one side alone shows up.
        float target = -100;
        float twin = -100;
        TweenCasePtr laned;
        TweenCasePtr viaCallback;
        const Row* row;
    };
    // Sized once and not resized afterwards: the engine keeps pointers to target and twin inside
    // these elements, and a reallocation would leave them dangling.
    std::vector<Pair> pairs(rows.size() * Ease::TYPE_COUNT);
    // Set up again before any case exists, with room for two cases per pair, so the list does not
    // have to grow during the test.
    tweens.Init(static_cast<int>(pairs.size()) * 2, 30, 0, false);
    int n = 0;
    // Curves interleaved, so every group of the lanes has cases of every row.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (int curve = 0; curve < Ease::TYPE_COUNT; ++curve) {
            // The index puts the rows of one curve slot next to each other, whereas the cases are
            // created row by row. The order in pairs therefore differs from the order in the
            // engine's list.
            Pair& p = pairs[static_cast<std::size_t>(curve) * rows.size() + r];
            p.row = &rows[r];
            // The curve is shifted by the row number and wraps around. Row 2 starts at curve 2 and
            // its last two cases get curves 0 and 1, so each row still covers every curve once.
            const auto type = static_cast<Ease::Type>((curve + static_cast<int>(r)) % Ease::TYPE_COUNT);
            p.laned = tweens.DoFloat(-3, 5, rows[r].seconds, &p.target, rows[r].unscaled)
                          ->SetEasing(type);
            float* twin = &p.twin;
            p.viaCallback =
                tweens.DoFloat(-3, 5, rows[r].seconds, [twin](float v) { *twin = v; },
                               rows[r].unscaled)
                    ->SetEasing(type);
            ++n;
        }
    }
    int mostLaned = 0;
    // Fifty frames of 0.05 s are 2.5 s. The longest case needs 2 s, and the paused row needs 1.5 s
    // plus four paused and two frozen frames, 1.8 s in all, so nothing is left running at the end.
    for (int frame = 0; frame < 50; ++frame) {
        SCOPED_TRACE(frame);
        // Two frozen frames in mid-run stop the scaled cases while the unscaled row goes on, so
        // both kinds have to be told apart while they are stepped together.
        engine::Time::SetTimeScale(frame == 9 || frame == 10 ? 0.0f : 1.0f);
        for (Pair& p : pairs) {
            for (const Change& c : p.row->changes) {
                if (c.frame != frame) continue;
                // Both twins get the operation before the frame is stepped, so they enter the step
                // in the same state.
                for (TweenCasePtr* t : {&p.laned, &p.viaCallback}) {
                    switch (c.op) {
                        case Op::Pause: (*t)->Pause(); break;
                        case Op::Resume: (*t)->Resume(); break;
                        case Op::SetTime: (*t)->SetTime(0.6f); break;
                        case Op::Complete: (*t)->Complete(); break;
                        case Op::Kill: (*t)->Kill(); break;
                        case Op::SetEasing: (*t)->SetEasing(Ease::Type::BounceOut); break;
                        case Op::None: break;
                    }
                }
            }
        }
        Frame(0.05f);
        // The peak is kept because the number of laned cases falls to zero as they finish. The
        // final count alone could not show that the lanes were used.
        mostLaned = std::max(mostLaned, tweens.LanedCount(TweenType::Frame));
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const Pair& p = pairs[i];
            // Compared exactly, without a tolerance: the lanes have to produce the same float as
            // the ordinary path, not one close to it.
            ASSERT_EQ(p.target, p.twin) << "case " << i;
            ASSERT_EQ(p.laned->Progress(), p.viaCallback->Progress()) << "case " << i;
            ASSERT_EQ(p.laned->isCompleted, p.viaCallback->isCompleted) << "case " << i;
        }
    }
    engine::Time::SetTimeScale(1);
    // n counts pairs and so target cases. Without this check the test would also pass if every
    // case took the ordinary path.
    EXPECT_GT(mostLaned, n / 2) << "the running target cases were stepped from the lanes";
    EXPECT_EQ(tweens.LanedCount(TweenType::Frame), 0);
    EXPECT_EQ(tweens.Count(TweenType::Frame), 0);
}

// A curve set by hand on the field is the one used, not the one SetEasing chose before.
TEST_F(TweenEngineTest, AnEaseFunctionSetOnTheFieldWins) {
    float target = 0;
    TweenCasePtr t = tweens.DoFloat(0, 1, 1, &target)->SetEasing(Ease::Type::QuadIn);
    // Assigned after the case has started. The constant 0.5 maps to 0.5 on a range of 0 to 1,
    // while QuadIn at a progress of 0.25 would have given 0.0625.
    t->easeFunction = [](float) { return 0.5f; };
    Frame(0.25f);
    EXPECT_EQ(target, 0.5f);
}

TEST_F(TweenEngineTest, DelayedCallWaitsItsDuration) {
    int calls = 0;
    tweens.DelayedCall(0.5f, [&] { ++calls; });
    // Three steps of 0.125 s make 0.375 s. The fourth makes exactly 0.5 s, so reaching the
    // duration is enough and it need not be exceeded.
    for (int i = 0; i < 3; ++i) Frame(0.125f);
    EXPECT_EQ(calls, 0);
    Frame(0.125f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenEngineTest, NextFrameStartedOutsideAStepFiresOnTheNextStep) {
    int calls = 0;
    tweens.NextFrame([&] { ++calls; });
    Frame();
    EXPECT_EQ(calls, 1);

    calls = 0;
    // The second argument is the number of steps to wait, so 3 fires on the third step. Left out,
    // it behaves as 1.
    tweens.NextFrame([&] { ++calls; }, 3);
    Frame();
    Frame();
    EXPECT_EQ(calls, 0);
    Frame();
    EXPECT_EQ(calls, 1);
}

// The inner call is registered while step start + 1 is running and must not fire in that same
// pass, so it fires at start + 2. Cases with a duration differ: they are stepped in the pass that
// started them.
TEST_F(TweenEngineTest, NextFrameStartedFromACallbackOfTheSameListFiresOnTheStepAfter) {
    std::vector<std::int64_t> firedAt;
    tweens.DelayedCall(0, [&] {
        tweens.NextFrame([&] { firedAt.push_back(tweens.FrameCounter(TweenType::Frame)); });
    });
    // Read before the first step, so that the expected value does not depend on where the counter
    // began.
    const std::int64_t start = tweens.FrameCounter(TweenType::Frame);
    Frame();
    EXPECT_TRUE(firedAt.empty());
    Frame();
    EXPECT_EQ(firedAt, (std::vector<std::int64_t>{start + 2}));
}

TEST_F(TweenEngineTest, NextFrameCountsTheStepsOfItsOwnList) {
    int calls = 0;
    // Waits for two fixed steps of 0.02 s. The first 0.01 s frame brings none, the second
    // completes one from the accumulated time, and the 0.02 s frame brings the second.
    tweens.NextFrame([&] { ++calls; }, 2, false, TweenType::PhysicsStep);
    Frame(0.01f);  // a rendered frame without a fixed step
    Frame(0.01f);  // the accumulated 0.02 s: one fixed step
    EXPECT_EQ(calls, 0);
    Frame(0.02f);
    EXPECT_EQ(calls, 1);
}

// The pass also reaches cases added while it runs. The new case gets the full 0.25 s of this
// frame, even though it began in the middle of it.
TEST_F(TweenEngineTest, ACaseStartedDuringAStepIsSteppedInTheSamePass) {
    std::vector<float> values;
    tweens.DelayedCall(0, [&] { tweens.DoFloat(0, 1, 1, [&](float v) { values.push_back(v); }); });
    Frame(0.25f);
    EXPECT_EQ(values, (std::vector<float>{0.25f}));
}

TEST_F(TweenEngineTest, KillingTwiceQueuesOnceAndSkipsTheCallbacks) {
    int calls = 0;
    TweenCasePtr tween = tweens.DelayedCall(0.1f, [&] { ++calls; });
    tween->Kill();
    tween->Kill();
    // Kill marks the case at once but only queues its removal, which the next step carries out. A
    // second entry for the same case would make this 2.
    EXPECT_EQ(tweens.KillingCount(TweenType::Frame), 1);
    EXPECT_FALSE(tween->isActive);
    EXPECT_TRUE(tween->isKilling);
    // Twenty frames of 0.01 s go well past the 0.1 s delay, so a callback that survived the kill
    // would have fired.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tweens.Count(TweenType::Frame), 0);
    EXPECT_EQ(tween->activeId, -1);
}

TEST_F(TweenEngineTest, KillingInsideItsOwnCompletionCallbackHasNoFurtherEffect) {
    TweenCasePtr self;
    int calls = 0;
    int queuedSeenLater = -1;
    // self is captured by reference because it is assigned only after DelayedCall returns, and by
    // the time the callback runs it holds the case.
    self = tweens.DelayedCall(0, [&] {
        ++calls;
        self->Kill();
    });
    // Runs after the first case has completed (and killed itself) in the same step.
    tweens.DelayedCall(0, [&] { queuedSeenLater = tweens.KillingCount(TweenType::Frame); });
    Frame();
    EXPECT_EQ(calls, 1);
    // One entry stands for the first case: finishing and its own Kill did not both queue it. The
    // observing case is not in the queue yet while its callback runs.
    EXPECT_EQ(queuedSeenLater, 1);
    EXPECT_EQ(tweens.Count(TweenType::Frame), 0);
    EXPECT_EQ(tweens.KillingCount(TweenType::Frame), 0);
}

// One list with the capacity the fixture gives it and the word the warning uses for it.
struct GrowthCase {
    TweenType type;
    int capacity;
    const char* label;
};

class TweenGrowth : public TweenEngineTest, public testing::WithParamInterface<GrowthCase> {};

// Starting one case more than the capacity forces a single growth, for example from 300 to 350
// with 301 cases, or from 0 to 50 with one. The warning appears although the fixture passed false
// for the system logs. No step runs, so every case stays listed.
TEST_P(TweenGrowth, AFullListGrowsByFiftyWithOneWarning) {
    const GrowthCase& c = GetParam();
    LogCapture capture{engine::LogType::Warning};
    for (int i = 0; i <= c.capacity; ++i)
        tweens.DelayedCall(
            10, [] {}, false, c.type);
    EXPECT_EQ(tweens.Capacity(c.type), c.capacity + 50);
    EXPECT_EQ(tweens.Count(c.type), c.capacity + 1);
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0], std::string("[Tween]: The amount of the tweens (") + c.label +
                                    ") was adjusted. Current size - " +
                                    std::to_string(c.capacity + 50) +
                                    ". Change the default amount to prevent performance leak!");
    // The rest of the new room fills without another warning.
    for (int i = 0; i < 49; ++i)
        tweens.DelayedCall(
            10, [] {}, false, c.type);
    EXPECT_EQ(capture.lines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(ThreeLists, TweenGrowth,
                         testing::Values(GrowthCase{TweenType::Frame, 300, "update"},
                                         GrowthCase{TweenType::PhysicsStep, 30, "fixed"},
                                         GrowthCase{TweenType::LateFrame, 0, "late"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(TweenEngineTest, TimeScaleZeroHoldsScaledCasesButNotUnscaledOnes) {
    float scaled = -1;
    float unscaled = -1;
    tweens.DoFloat(0, 1, 1, [&](float v) { scaled = v; });
    tweens.DoFloat(
        0, 1, 1, [&](float v) { unscaled = v; }, true);
    engine::Time::SetTimeScale(0);
    Frame(0.25f);
    Frame(0.25f);
    // Still -1, and not the 0 that a step of no time would write, so a held case does not call its
    // setter at all.
    EXPECT_EQ(scaled, -1);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    engine::Time::SetTimeScale(1);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(unscaled, 0.75f);
}

// The case would finish after about 0.1 s, but its transform goes away at the end of the first
// frame. The engine has to notice that and kill the case instead of writing to it, and a case
// ended this way is not marked completed.
TEST_F(TweenEngineTest, ADestroyedTargetKillsTheCaseWithoutCallbacks) {
    auto* object = engine::GameObject::Create("target");
    int calls = 0;
    // Keeping this handle lets the flags be read after the engine has removed the case from its
    // list.
    TweenCasePtr tween = tweens.StartCase<Vantor::TweenCaseTransfomPosition>(
        0.1f, false, TweenType::Frame, object->GetTransform(), engine::Vec3(5, 0, 0));
    tween->OnComplete([&] { ++calls; });
    engine::Destroy(object);  // gone at the end of this frame
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(tween->isKilling);
    EXPECT_FALSE(tween->isCompleted);
    EXPECT_EQ(tweens.Count(TweenType::Frame), 0);
}

TEST_F(TweenEngineTest, ReorganisationClosesHolesAndKeepsOrder) {
    std::vector<TweenCasePtr> cases;
    for (int i = 0; i < 5; ++i) cases.push_back(tweens.DelayedCall(10, [] {}));
    cases[1]->Kill();
    cases[3]->Kill();
    Frame();
    // Removed at the end of the step; the holes stay until the next case comes in.
    EXPECT_EQ(tweens.Count(TweenType::Frame), 3);
    EXPECT_TRUE(tweens.RequiresReorganisation(TweenType::Frame));
    // The lowest hole is remembered, so closing up can start there and leave slot 0 untouched.
    EXPECT_EQ(tweens.ReorganiseFromIndex(TweenType::Frame), 1);
    EXPECT_EQ(tweens.At(TweenType::Frame, 1), nullptr);

    // Adding a case closes the holes first: the cases from slots 0, 2 and 4 move to 0, 1 and 2,
    // and the new one takes 3. Each moved case must have its activeId updated, since that is how
    // it is found in the list.
    TweenCasePtr added = tweens.DelayedCall(10, [] {});
    const std::vector<TweenCase*> expected = {cases[0].Get(), cases[2].Get(), cases[4].Get(),
                                              added.Get()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tweens.At(TweenType::Frame, i), expected[i]) << i;
        EXPECT_EQ(expected[i]->activeId, i);
    }
    EXPECT_EQ(tweens.At(TweenType::Frame, 4), nullptr);
    EXPECT_EQ(tweens.MaxActiveLookup(TweenType::Frame), 3);
    EXPECT_EQ(tweens.ReorganiseFromIndex(TweenType::Frame), -1);
    EXPECT_FALSE(tweens.RequiresReorganisation(TweenType::Frame));
}

TEST_F(TweenEngineTest, RemovingOnlyTheLastCaseLowersTheLookup) {
    std::vector<TweenCasePtr> cases;
    for (int i = 0; i < 3; ++i) cases.push_back(tweens.DelayedCall(10, [] {}));
    cases[2]->Kill();
    Frame();
    Frame();  // the step reorganises first
    EXPECT_EQ(tweens.MaxActiveLookup(TweenType::Frame), 1);
    // This includes the case removed above, where another Kill must change nothing.
    for (auto& c : cases) c->Kill();
    Frame();
    EXPECT_FALSE(tweens.HasActive(TweenType::Frame));
    // An empty list is tidied when the next case comes in, which then takes slot 0.
    TweenCasePtr next = tweens.DelayedCall(10, [] {});
    EXPECT_EQ(next->activeId, 0);
    EXPECT_EQ(tweens.MaxActiveLookup(TweenType::Frame), 0);
    EXPECT_EQ(tweens.ReorganiseFromIndex(TweenType::Frame), -1);
    EXPECT_FALSE(tweens.RequiresReorganisation(TweenType::Frame));
}

// With a duration of 100 s, one short frame could not finish the case by itself. Complete only
// prepares the end and leaves the values and callbacks to the next step, so it also has to lift
// the pause, or that step would skip the case.
TEST_F(TweenEngineTest, CompleteAppliesTheEndOnTheNextStep) {
    std::vector<float> values;
    int calls = 0;
    TweenCasePtr tween = tweens.DoFloat(0, 10, 100, [&](float v) { values.push_back(v); });
    tween->OnComplete([&] { ++calls; })->Pause();
    tween->Complete();
    EXPECT_FALSE(tween->isPaused);
    EXPECT_EQ(calls, 0);
    Frame();
    EXPECT_EQ(values, (std::vector<float>{10, 10}));
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenEngineTest, PausedCasesAndListsDoNotAdvance) {
    float a = -1;
    float b = -1;
    TweenCasePtr first = tweens.DoFloat(0, 1, 1, [&](float v) { a = v; });
    tweens.DoFloat(0, 1, 1, [&](float v) { b = v; });
    first->Pause();
    Frame(0.25f);
    EXPECT_EQ(a, -1);
    EXPECT_FLOAT_EQ(b, 0.25f);
    tweens.Pause(TweenType::Frame);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    // Resuming the list also resumes cases that were paused one by one: first was paused on its
    // own and is not resumed by itself, yet it advances in the next frame.
    tweens.Resume(TweenType::Frame);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
}

// Ten frames of 0.02 s bring ten fixed steps and 0.2 s, well past the 0.05 s delays. In the second
// half the counts stay at 1, so RemoveAll reached the physics and late lists too.
TEST_F(TweenEngineTest, RemoveKillsOneListAndRemoveAllKillsEvery) {
    int frame = 0;
    int physics = 0;
    int late = 0;
    tweens.DelayedCall(0.05f, [&] { ++frame; });
    tweens.DelayedCall(
        0.05f, [&] { ++physics; }, false, TweenType::PhysicsStep);
    tweens.DelayedCall(
        0.05f, [&] { ++late; }, false, TweenType::LateFrame);
    tweens.Remove(TweenType::Frame);
    for (int i = 0; i < 10; ++i) Frame(0.02f);
    EXPECT_EQ(frame, 0);
    EXPECT_EQ(physics, 1);
    EXPECT_EQ(late, 1);

    tweens.DelayedCall(0.05f, [&] { ++frame; });
    tweens.DelayedCall(
        0.05f, [&] { ++physics; }, false, TweenType::PhysicsStep);
    tweens.DelayedCall(
        0.05f, [&] { ++late; }, false, TweenType::LateFrame);
    tweens.RemoveAll();
    for (int i = 0; i < 10; ++i) Frame(0.02f);
    EXPECT_EQ(frame, 0);
    EXPECT_EQ(physics, 1);
    EXPECT_EQ(late, 1);
}

// Writes its phase into a shared journal.
class PhaseProbe : public engine::Component {
public:
    // Owned by the test, which has to set it before the first step, since the phase methods use it
    // without a null check.
    std::vector<std::string>* journal = nullptr;

protected:
    void FixedUpdate() override { journal->push_back("FixedUpdate"); }
    void Update() override { journal->push_back("Update"); }
    void LateUpdate() override { journal->push_back("LateUpdate"); }
};

// Each list is stepped right after the component method of its phase. A callback may therefore
// rely on that frame's component updates having run.
TEST_F(TweenEngineTest, EachListRunsInItsPhaseOfTheFrame) {
    std::vector<std::string> journal;
    engine::GameObject::Create("probe")->AddComponent<PhaseProbe>()->journal = &journal;
    tweens.NextFrame([&] { journal.push_back("tween.PhysicsStep"); }, 1, false,
                     TweenType::PhysicsStep);
    tweens.NextFrame([&] { journal.push_back("tween.Frame"); }, 1, false, TweenType::Frame);
    tweens.NextFrame([&] { journal.push_back("tween.LateFrame"); }, 1, false, TweenType::LateFrame);
    loop.Step(0.02f);  // exactly one fixed step
    EXPECT_EQ(journal, (std::vector<std::string>{"FixedUpdate", "tween.PhysicsStep", "Update",
                                                 "tween.Frame", "LateUpdate", "tween.LateFrame"}));
}

// Each of the two fixed steps adds 0.02 s, so progress is 0.04 / 0.1 = 0.4. Using the rendered
// frame's 0.04 s in each fixed step would give 0.8.
TEST_F(TweenEngineTest, PhysicsStepCasesAdvanceByTheFixedStep) {
    float value = -1;
    tweens.DoFloat(
        0, 1, 0.1f, [&](float v) { value = v; }, false, TweenType::PhysicsStep);
    loop.Step(0.04f);  // two fixed steps of 0.02 s
    EXPECT_NEAR(value, 0.4f, 1e-5);
}

// After completion the engine has given up its reference, so the handle is the sole owner. Kill
// and StartTween must see that the case is finished and put it back in neither the list nor the
// kill queue.
TEST_F(TweenEngineTest, AKeptCaseOutlivesItsListAndKillsHarmlessly) {
    TweenCasePtr tween = tweens.DelayedCall(0, [] {});
    Frame();
    EXPECT_TRUE(tween->isCompleted);
    EXPECT_EQ(tween->activeId, -1);
    EXPECT_EQ(tween->RefCount(), 1);  // only this handle
    tween->Kill();
    tween->StartTween();  // a finished case does not run again
    EXPECT_EQ(tweens.Count(TweenType::Frame), 0);
    EXPECT_EQ(tweens.KillingCount(TweenType::Frame), 0);
}

// Counts its destructions, to show that dropped cases are freed.
class CountedCase : public Vantor::TweenCaseDefault {
public:
    explicit CountedCase(int* destroyed) : destroyed_(destroyed) {}
    ~CountedCase() override { ++*destroyed_; }

private:
    int* destroyed_;
};

// The callback owns a handle to the case that stores it, so the reference count alone would not
// reach zero. The case can be freed only because its removal from the list also lets go of the
// callback.
TEST_F(TweenEngineTest, ACallbackHoldingItsOwnCaseDoesNotKeepItAlive) {
    int destroyed = 0;
    {
        auto tween = tweens.Create<CountedCase>(&destroyed);
        tween->SetTime(10);
        tween->OnComplete([tween] { tween->Kill(); });  // a cycle through the callback
        tween->StartTween();
        // Kill only queues the removal, so leaving the scope destroys nothing yet. The next step
        // does.
        tween->Kill();
    }
    EXPECT_EQ(destroyed, 0);
    Frame();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(TweenEngineTest, InitDropsListedCasesWithoutCallbacks) {
    int calls = 0;
    int destroyed = 0;
    tweens.DelayedCall(0, [&] { ++calls; });
    // The first three arguments are the duration, the unscaled flag and the list. The rest go to
    // the case's constructor.
    tweens.StartCase<CountedCase>(0, false, TweenType::Frame, &destroyed);
    tweens.Init(10, 10, 10, true);
    // No step has run since, so Init itself released the cases. Both had a duration of 0 and would
    // have fired on the next frame.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(tweens.Count(TweenType::Frame), 0);
    EXPECT_EQ(tweens.Capacity(TweenType::LateFrame), 10);
    EXPECT_TRUE(tweens.SystemLogs());
    Frame();
    EXPECT_EQ(calls, 0);
}

// The victim sits in a slot before the case whose callback removes it, so the list changes while a
// pass over it is under way. The raw pointer must not be used after that call, which may free the
// case.
TEST_F(TweenEngineTest, RemovingACaseByHandDuringAStepIsSafe) {
    TweenCasePtr victim = tweens.DelayedCall(10, [] {});
    TweenCase* raw = victim.Get();
    victim.Reset();  // only the engine holds it now
    int calls = 0;
    tweens.DelayedCall(0, [&] {
        tweens.RemoveActiveTween(raw);
        ++calls;
    });
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tweens.Count(TweenType::Frame), 0);
}

TEST_F(TweenEngineTest, SetTypeMovesOnlyACaseNotStartedYet) {
    auto tween = tweens.Create<Vantor::TweenCaseDefault>();
    tween->SetType(TweenType::LateFrame)->SetTime(1)->StartTween();
    EXPECT_EQ(tweens.Count(TweenType::LateFrame), 1);
    // Moving a running case is a programmer error; past the assert (a release build) it stays.
    testing_support::ReleaseAsserts asserts;
    tween->SetType(TweenType::Frame);
    EXPECT_EQ(tween->tweenType, TweenType::LateFrame);
    EXPECT_EQ(tweens.Count(TweenType::LateFrame), 1);
    EXPECT_EQ(tweens.Count(TweenType::Frame), 0);
    EXPECT_EQ(asserts.failures.size(), 1u);
}

// Gathering stops at EndTweenCaseCollection, so the third case stays outside and is the one left
// after Kill. IsComplete turns true as soon as the cases are killed, before a step has removed
// them.
TEST_F(TweenEngineTest, ACollectionGathersTheCasesStartedWhileOpen) {
    auto collection = tweens.BeginTweenCaseCollection();
    tweens.DelayedCall(10, [] {});
    tweens.DelayedCall(10, [] {});
    tweens.EndTweenCaseCollection();
    tweens.DelayedCall(10, [] {});
    ASSERT_EQ(collection->Cases().size(), 2u);
    EXPECT_FALSE(collection->IsComplete());
    collection->Kill();
    EXPECT_TRUE(collection->IsComplete());
    Frame();
    EXPECT_EQ(tweens.Count(TweenType::Frame), 1);
}

// Programmer errors: changing the engine from inside its own step, moving a running case,
// starting a case that has no engine.
struct TweenMisuse {
    const char* name;
    void (*run)(TweenEngine& tweens, engine::FrameLoop& loop);
    const char* message;  // a regular expression
};

const TweenMisuse kTweenMisuses[] = {
    {"InitDuringAStep",
     [](TweenEngine& tweens, engine::FrameLoop& loop) {
         tweens.DelayedCall(0, [&] { tweens.Init(10, 10, 10, false); });
         loop.Step(0.01f);
     },
     "\\[Tween\\]: Init during a tween step \\(from a tween callback\\); defer it with a frame "
     "task"},
    {"ResetDuringAStep",
     [](TweenEngine& tweens, engine::FrameLoop& loop) {
         // The call sits in the PhysicsStep list and the loop moves by 0.02 s, enough for one
         // fixed step. This covers the guard in a list other than Frame.
         tweens.DelayedCall(
             0, [&] { tweens.Reset(); }, false, TweenType::PhysicsStep);
         loop.Step(0.02f);
     },
     "\\[Tween\\]: Reset during a tween step \\(from a tween callback\\); use RemoveAll"},
    {"SetTypeOnARunningCase",
     [](TweenEngine& tweens, engine::FrameLoop&) {
         tweens.DelayedCall(1, [] {})->SetType(TweenType::LateFrame);
     },
     "\\[Tween\\]: SetType on a running tween; set the type before StartTween"},
    {"StartACaseWithoutAnEngine",
     [](TweenEngine&, engine::FrameLoop&) {
         Vantor::MakeTween<Vantor::TweenCaseDefault>()->StartTween();
     },
     "\\[Tween\\]: StartTween on a case without an engine; create it through Tween, "
     "TweenManager or TweenEngine::Create"},
};

class TweenMisuseDeathTest : public TweenEngineTest,
                             public testing::WithParamInterface<TweenMisuse> {};

// EXPECT_DEATH runs the statement in a child process, so the abort and any change to the engine do
// not reach this one.
TEST_P(TweenMisuseDeathTest, IsFatalUnderTest) {
    EXPECT_DEATH(GetParam().run(tweens, loop), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Tween, TweenMisuseDeathTest, testing::ValuesIn(kTweenMisuses),
                         [](const auto& info) { return std::string(info.param.name); });

// With asserts recorded instead of fatal, Init and Reset have to return without doing anything.
// Dropping cases or resizing lists would pull them from under the running pass.
TEST_F(TweenEngineTest, PastTheAssertInitAndResetDuringAStepLeaveTheListsAlone) {
    testing_support::ReleaseAsserts asserts;
    int later = 0;
    tweens.DelayedCall(5, [&] { ++later; });
    tweens.DelayedCall(0, [&] {
        tweens.Init(1, 1, 1, false);
        tweens.Reset();
    });
    Frame();
    // Neither dropped the waiting case nor touched the capacities or the step counter.
    EXPECT_EQ(asserts.failures.size(), 2u);
    EXPECT_EQ(tweens.Count(TweenType::Frame), 1);
    EXPECT_EQ(tweens.Capacity(TweenType::Frame), 300);
    EXPECT_EQ(tweens.FrameCounter(TweenType::Frame), 1);
    // The waiting case still fires after its 5 s, so it was kept in working order and not just
    // counted.
    StepSeconds(5.1f);
    EXPECT_EQ(later, 1);
}

// StartTween has no list to enter, so the case keeps the activeId of -1 that means it is in no
// list, and a single assert is recorded.
TEST_F(TweenEngineTest, PastTheAssertACaseWithoutAnEngineStaysUnstarted) {
    testing_support::ReleaseAsserts asserts;
    auto orphan = Vantor::MakeTween<Vantor::TweenCaseDefault>();
    orphan->StartTween();
    EXPECT_EQ(orphan->activeId, -1);
    EXPECT_EQ(tweens.Count(TweenType::Frame), 0);
    EXPECT_EQ(asserts.failures.size(), 1u);
}

}  // namespace
