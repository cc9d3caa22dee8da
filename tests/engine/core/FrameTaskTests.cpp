/*
 * Exercises frame tasks, coroutines that a component starts and the stepped frames resume,
 * together with the pool their coroutine frames come from. A typical test makes a Runner, starts
 * one of the small Task functions on it, advances with Step or StepSeconds, then checks what the
 * task left behind. Tasks report through state outside themselves: a string log, a time or a
 * counter. They hold that state by reference or pointer, so it must outlive any task that still
 * touches it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameTaskScheduler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TaskFramePool.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Adds no behaviour of its own; the tests need only a component to own the tasks.
class Runner : public Component {};

class FrameTasks : public testing_support::EngineFixture {
protected:
    Runner* NewRunner(const char* name = "runner") {
        return GameObject::Create(name)->AddComponent<Runner>();
    }
    std::vector<std::string> log;
};

// Suspends once per loop pass, so n waits take n steps; with n = 0 both entries would be logged
// without suspending.
Task WaitFrames(std::vector<std::string>& log, int n) {
    log.push_back("begin");
    for (int i = 0; i < n; ++i) co_await NextFrame{};
    log.push_back("end");
}

TEST_F(FrameTasks, RunsAtOnceToTheFirstWaitThenOncePerFrame) {
    auto* r = NewRunner();
    auto h = r->StartFrameTask(WaitFrames(log, 2));
    EXPECT_EQ(log, std::vector<std::string>{"begin"});
    EXPECT_TRUE(h.Running());
    Step();
    EXPECT_TRUE(h.Running());
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "end"}));
    EXPECT_FALSE(h.Running());
}

// Leaves `at` untouched until the wait is over, then writes the unscaled clock for both kinds of
// wait, so their end times can be compared.
Task Timed(double& at, float seconds, bool real) {
    if (real) {
        co_await RealSeconds{seconds};
    } else {
        co_await Seconds{seconds};
    }
    at = Time::UnscaledTime();
}

Task WithNested(std::vector<std::string>& log) {
    co_await WaitFrames(log, 1);  // a nested frame on top of this one
}

TEST_F(FrameTasks, EndedTaskFramesAreReusedByTheNextTasks) {
    if (!TaskFramePool::Enabled()) GTEST_SKIP() << "frames are not pooled under the sanitizer";
    auto* r = NewRunner();
    r->StartFrameTask(WithNested(log));
    Step();
    Step();
    const std::size_t pooled = TaskFramePool::Pooled();
    // An ASSERT because `pooled` is unsigned: with fewer than two frames held, the `pooled - 2`
    // below would wrap around.
    ASSERT_GE(pooled, 2u);  // both frames went back
    // The same shapes again take their frames from the pool, and give them back when done.
    auto h = r->StartFrameTask(WithNested(log));
    // The task has already run to its first wait, inside the nested task, so both frames are taken
    // before any step.
    EXPECT_EQ(TaskFramePool::Pooled(), pooled - 2);
    Step();
    Step();
    EXPECT_FALSE(h.Running());
    EXPECT_EQ(TaskFramePool::Pooled(), pooled);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "end", "begin", "end"}));
}

TEST(TaskFramePoolTest, SizesShareAClassAndHugeFramesBypassThePool) {
    if (!TaskFramePool::Enabled()) GTEST_SKIP() << "frames are not pooled under the sanitizer";
    void* a = TaskFramePool::Allocate(100);
    // Counted after the allocation, so the free adds exactly one whether `a` came out of the pool
    // or not.
    const std::size_t held = TaskFramePool::Pooled();
    TaskFramePool::Free(a, 100);
    EXPECT_EQ(TaskFramePool::Pooled(), held + 1);
    void* b = TaskFramePool::Allocate(120);  // same 128-byte class: the frame just freed
    EXPECT_EQ(b, a);
    EXPECT_EQ(TaskFramePool::Pooled(), held);
    TaskFramePool::Free(b, 120);
    void* huge = TaskFramePool::Allocate(64 * 1024);
    TaskFramePool::Free(huge, 64 * 1024);
    // The one extra frame is `b`; the huge one added nothing when it was freed.
    EXPECT_EQ(TaskFramePool::Pooled(), held + 1);
}

TEST(TaskFramePoolTest, ReserveFillsEveryClassUpToTheSizeOnceAndTheFramesAreReused) {
    if (!TaskFramePool::Enabled()) GTEST_SKIP() << "frames are not pooled under the sanitizer";
    TaskFramePool::Reserve(300, 3);
    // 300 is the reserved size itself, so the class that holds it must be filled too, not just the
    // smaller ones.
    for (std::size_t size : {1u, 64u, 65u, 200u, 300u}) {
        SCOPED_TRACE(size);
        EXPECT_GE(TaskFramePool::PooledOfSize(size), 3u);
    }
    // Asked again, nothing is added: it tops up, it does not pile up.
    const std::size_t held = TaskFramePool::Pooled();
    TaskFramePool::Reserve(300, 3);
    EXPECT_EQ(TaskFramePool::Pooled(), held);
    // A reserved frame is what the next allocation of its class gets.
    const std::size_t inClass = TaskFramePool::PooledOfSize(250);
    void* f = TaskFramePool::Allocate(250);
    EXPECT_EQ(TaskFramePool::PooledOfSize(250), inClass - 1);
    TaskFramePool::Free(f, 250);
    EXPECT_EQ(TaskFramePool::PooledOfSize(250), inClass);
}

TEST_F(FrameTasks, TimeScaleZeroHoldsScaledWaitsOnly) {
    auto* r = NewRunner();
    // -1 marks a wait that has not ended, since the clock never writes a negative time here.
    double scaledAt = -1, realAt = -1;
    r->StartFrameTask(Timed(scaledAt, 0.5f, false));
    r->StartFrameTask(Timed(realAt, 0.5f, true));
    Time::SetTimeScale(0);
    StepSeconds(1.0f);
    EXPECT_LT(scaledAt, 0);
    // A wait can end only on a frame, hence the tolerance of one 1/60 s frame.
    EXPECT_NEAR(realAt, 0.5, 1.0 / 60 + 1e-6);
    Time::SetTimeScale(1);
    StepSeconds(0.6f);
    // One second passed at scale 0 and counted for nothing, then 0.5 s of scaled time ran: 1.0 +
    // 0.5 = 1.5 on the unscaled clock.
    EXPECT_NEAR(scaledAt, 1.5, 1.0 / 60 + 1e-6);
}

Task Inner(std::vector<std::string>& log) {
    log.push_back("inner begin");
    co_await NextFrame{};
    log.push_back("inner end");
}

Task Outer(std::vector<std::string>& log) {
    log.push_back("outer begin");
    co_await Inner(log);
    log.push_back("outer after inner");
    co_await Inner(log);
    log.push_back("outer end");
}

TEST_F(FrameTasks, NestedTaskRunsInsideAndResumesTheParentWhenItEnds) {
    auto* r = NewRunner();
    auto h = r->StartFrameTask(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer begin", "inner begin"}));
    Step();
    // One step carries the whole chain: the inner task ends, the parent resumes, and the second
    // inner task runs to its own wait. Nesting costs no extra frame.
    EXPECT_EQ(log, (std::vector<std::string>{"outer begin", "inner begin", "inner end",
                                             "outer after inner", "inner begin"}));
    Step();
    EXPECT_EQ(log.back(), "outer end");
    EXPECT_FALSE(h.Running());
}

// Counts live coroutine frames: as a local of a task it is destroyed with the frame, even when the
// body never reaches its end.
struct Alive {
    int* counter;
    explicit Alive(int* c) : counter(c) { ++*counter; }
    ~Alive() { --*counter; }
};

Task Forever(int* alive) {
    Alive a(alive);
    for (;;) co_await NextFrame{};
}

Task NestedForever(int* alive) {
    Alive a(alive);
    co_await Forever(alive);
}

TEST_F(FrameTasks, StopAllDestroysEveryNestedFrame) {
    auto* r = NewRunner();
    int alive = 0;
    r->StartFrameTask(NestedForever(&alive));
    r->StartFrameTask(Forever(&alive));
    // Two from the nested pair, one from the plain task. The scheduler's count below is 2, as it
    // counts started tasks and not the frames nested in them.
    EXPECT_EQ(alive, 3);
    Step(3);
    EXPECT_EQ(FrameTaskScheduler::Get().Count(r), 2);
    r->StopAllFrameTasks();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(FrameTaskScheduler::Get().Count(r), 0);
}

TEST_F(FrameTasks, DeactivatingTheObjectEndsItsTasksButDisablingTheComponentDoesNot) {
    auto* r = NewRunner();
    int alive = 0;
    r->StartFrameTask(Forever(&alive));
    r->SetEnabled(false);
    Step();
    EXPECT_EQ(alive, 1);
    r->GetGameObject()->SetActive(false);
    // Checked without a step in between: deactivation destroys the frame at once.
    EXPECT_EQ(alive, 0);
    // And an inactive object cannot start one.
    EXPECT_FALSE(r->StartFrameTask(Forever(&alive)));
    EXPECT_EQ(alive, 0);
}

TEST_F(FrameTasks, ParentObjectDeactivationReachesChildComponents) {
    auto* parent = GameObject::Create("parent");
    auto* r = GameObject::Create("child", parent)->AddComponent<Runner>();
    int alive = 0;
    r->StartFrameTask(Forever(&alive));
    parent->SetActive(false);
    EXPECT_EQ(alive, 0);
}

Task StopsItself(Component* self, std::vector<std::string>& log) {
    log.push_back("before stop");
    // This coroutine is executing right now, so its frame cannot be destroyed under it; the stop
    // takes effect once it suspends.
    self->StopAllFrameTasks();
    log.push_back("runs on to its next wait");
    co_await NextFrame{};
    log.push_back("never");
}

TEST_F(FrameTasks, ATaskThatStopsItselfEndsAtItsNextWait) {
    auto* r = NewRunner();
    r->StartFrameTask(StopsItself(r, log));
    Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"before stop", "runs on to its next wait"}));
    EXPECT_EQ(FrameTaskScheduler::Get().Count(), 0);
}

Task WaitFor(TaskHandle other, std::vector<std::string>& log) {
    co_await other;
    log.push_back("other ended at " + std::to_string(Time::FrameCount()));
}

TEST_F(FrameTasks, HandleWaitAndUntilAndFixedStep) {
    auto* r = NewRunner();
    auto first = r->StartFrameTask(WaitFrames(log, 3));
    r->StartFrameTask(WaitFor(first, log));
    Step(3);
    // The waiter resumes in the same step in which the first task ends, and after it, so its entry
    // is the last one.
    EXPECT_EQ(log.back(), "other ended at 3");

    bool flag = false;
    int done = 0;
    // State comes in as parameters, not captures: a coroutine's frame keeps its parameters, while
    // a lambda's captures stay in the closure object.
    auto until = [](bool& f, int& d) -> Task {
        co_await Until{[&f] { return f; }};
        ++d;
    };
    r->StartFrameTask(until(flag, done));
    Step(5);
    EXPECT_EQ(done, 0);
    flag = true;
    Step();
    EXPECT_EQ(done, 1);

    int steps = 0;
    auto fixed = [](int& s) -> Task {
        for (;;) {
            co_await FixedStep{};
            ++s;
        }
    };
    r->StartFrameTask(fixed(steps));
    StepSeconds(1.0f);
    // Fixed steps are 0.02 s long, so one second holds 1 / 0.02 = 50 of them.
    EXPECT_EQ(steps, 50);
}

Task Throws() {
    // Waits first, so the exception is thrown while a step resumes the task and not inside
    // StartFrameTask.
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

TEST_F(FrameTasks, AnExceptionEndsOnlyThatTaskAndIsLogged) {
    auto* r = NewRunner();
    // The log's count is shared beyond this test, so only the difference is checked.
    const int before = Log::Count(LogType::Exception);
    auto h = r->StartFrameTask(Throws());
    int alive = 0;
    r->StartFrameTask(Forever(&alive));
    Step(2);
    EXPECT_FALSE(h.Running());
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(Log::Count(LogType::Exception), before + 1);
    // Ended here, while `alive` is still in scope (the scene's teardown would be too late).
    r->StopAllFrameTasks();
    EXPECT_EQ(alive, 0);
}

TEST_F(FrameTasks, DestroyingTheOwnerEndsItsTasks) {
    auto* r = NewRunner();
    int alive = 0;
    r->StartFrameTask(Forever(&alive));
    Destroy(r->GetGameObject());
    // Destroy is deferred to the end of the frame, so the tasks are gone only after a step.
    Step();
    EXPECT_EQ(alive, 0);
}

}  // namespace
