// Managed frame tasks: ids, pause and continue where the task stopped, restart without
// rewinding, stop, one-off tasks, nested routines and failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/FrameTaskMgr.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

using Brenvale::FrameTaskMgr;
using Brenvale::FrameTaskRoutine;
using Brenvale::FrameTaskState;
using ::testing::ElementsAre;
using testing_support::LogCapture;

// Logs its step number, then waits a frame, `steps` times.
FrameTaskRoutine Counter(std::vector<int>& log, int steps) {
    // Each value is logged before the yield, so a step shows in `log` as soon as the routine is
    // resumed. After the last value one more resume is needed to leave the loop: Counter(log, 2)
    // logs 0 on its start, 1 a frame later, and ends on the frame after that. The coroutine holds
    // `log` by reference, so the vector must outlive the task.
    for (int i = 0; i < steps; ++i) {
        log.push_back(i);
        co_yield engine::NextFrame{};
    }
}

class FrameTaskMgrTest : public testing_support::EngineFixture {
protected:
    // The id counter is static and survives from test to test; without the reset the literal ids 0
    // and 2 expected below would depend on which tests ran before.
    FrameTaskMgrTest() { Brenvale::FrameTaskCtrl::ResetIds(); }

    FrameTaskMgr& Mgr() { return *FrameTaskMgr::Instance(); }
    int ItemCount() {
        std::vector<Brenvale::FrameTaskItem*> items;
        scene.FindObjectsOfType(items);
        return static_cast<int>(items.size());
    }

    std::vector<int> log;
};

TEST_F(FrameTaskMgrTest, TheManagerIsOneSurvivingObjectAndIdsCountFromZero) {
    EXPECT_EQ(FrameTaskMgr::Instance(), FrameTaskMgr::Instance());
    engine::GameObject* object = scene.Find("FrameTaskMgr");
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsPersistent());

    EXPECT_EQ(Mgr().Execute(Counter(log, 1)), 0);
    Mgr().ExecuteOnce(Counter(log, 1));  // takes id 1 without registering it
    // A task registered without starting still takes an id and a state object.
    EXPECT_EQ(Mgr().Execute(Counter(log, 1), false), 2);
    EXPECT_NE(Mgr().GetCtrl(2), nullptr);
    // No frame has been stepped, so the one-off task is still at its first yield and its object
    // counts too.
    EXPECT_EQ(ItemCount(), 3);  // one state object per task
}

TEST_F(FrameTaskMgrTest, ATaskStartsAtOnceAndStepsOncePerFrame) {
    const int id = Mgr().Execute(Counter(log, 10));
    // Execute runs the routine up to its first yield before it returns, which is why 0 is there
    // without a Step.
    EXPECT_THAT(log, ElementsAre(0));
    EXPECT_EQ(Mgr().GetCtrl(id)->State(), FrameTaskState::RUNNING);
    // The state is readable from both the controller and its item, and the two have to agree.
    EXPECT_EQ(Mgr().GetCtrl(id)->Item()->State, FrameTaskState::RUNNING);
    Step(3);
    EXPECT_THAT(log, ElementsAre(0, 1, 2, 3));
}

// Both ways back continue after the step the task was paused in: nothing repeats, nothing is
// skipped, nothing is rewound.
TEST_F(FrameTaskMgrTest, APausedTaskContinuesFromTheNextStep) {
    // Both methods take an id and return nothing, so one loop body can drive either through a
    // member pointer.
    const std::pair<const char*, void (FrameTaskMgr::*)(std::int32_t)> resumes[] = {
        {"StartExecute", &FrameTaskMgr::StartExecute},
        {"RestartExecute", &FrameTaskMgr::RestartExecute},
    };
    for (const auto& [name, resume] : resumes) {
        SCOPED_TRACE(name);
        log.clear();
        const int id = Mgr().Execute(Counter(log, 10));
        Step(2);
        EXPECT_THAT(log, ElementsAre(0, 1, 2));
        Mgr().PauseExecute(id);
        // These frames give the old wrapper time to wake, see the pause and end, so the resume
        // below has to start a new one.
        Step(5);
        EXPECT_THAT(log, ElementsAre(0, 1, 2));
        EXPECT_EQ(Mgr().GetCtrl(id)->State(), FrameTaskState::PASUED);
        EXPECT_FALSE(Mgr().GetCtrl(id)->WrapperRunning());

        (Mgr().*resume)(id);
        // With no wrapper left, step 3 is taken inside the call itself, before the next frame.
        EXPECT_THAT(log, ElementsAre(0, 1, 2, 3));
        Step(1);
        EXPECT_THAT(log, ElementsAre(0, 1, 2, 3, 4));
        // Without this the first pass's task would keep writing to the shared log during the
        // second pass.
        Mgr().StopExecute(id);
    }
}

TEST_F(FrameTaskMgrTest, RestartingARunningTaskGoesOnWithoutSteppingTwice) {
    const int id = Mgr().Execute(Counter(log, 10));
    Step(1);
    Mgr().RestartExecute(id);
    // Restarting steps once inside the call. The two frames that follow add just 3 and 4; a
    // leftover second wrapper would have brought the log up to 6.
    EXPECT_THAT(log, ElementsAre(0, 1, 2));
    Step(2);
    EXPECT_THAT(log, ElementsAre(0, 1, 2, 3, 4));
}

// The wrapper from before the pause still waits out its step; starting again lets it carry on
// instead of adding a second wrapper that would step the routine twice per frame.
TEST_F(FrameTaskMgrTest, PauseAndStartInOneFrameKeepsOneStepPerWait) {
    const int id = Mgr().Execute(Counter(log, 10));
    Mgr().PauseExecute(id);
    Mgr().StartExecute(id);
    // Starting takes no step here, unlike a start after the wrapper has ended, because the pending
    // wait is still being served.
    EXPECT_THAT(log, ElementsAre(0));
    Step(2);
    EXPECT_THAT(log, ElementsAre(0, 1, 2));
}

TEST_F(FrameTaskMgrTest, PausingDuringATimedWaitLetsTheWaitRunOutAndStopsThere) {
    auto timed = [](std::vector<int>& out) -> FrameTaskRoutine {
        out.push_back(0);
        co_yield engine::Seconds{1.0f};
        out.push_back(1);
        co_yield engine::Seconds{1.0f};
        out.push_back(2);
    };
    const int id = Mgr().Execute(timed(log));
    // The pause falls halfway through the first one-second wait. The wait still runs out during
    // the next three seconds, but the step behind it is held back until StartExecute.
    StepSeconds(0.5f);
    Mgr().PauseExecute(id);
    StepSeconds(3.0f);
    EXPECT_THAT(log, ElementsAre(0));
    Mgr().StartExecute(id);
    EXPECT_THAT(log, ElementsAre(0, 1));  // the paused step's wait was already served
    // 1.1 seconds is just past the second wait, so the routine logs 2 and runs off its end, which
    // sets STOP.
    StepSeconds(1.1f);
    EXPECT_THAT(log, ElementsAre(0, 1, 2));
    EXPECT_EQ(Mgr().GetCtrl(id)->State(), FrameTaskState::STOP);
}

TEST_F(FrameTaskMgrTest, ATaskRegisteredWithoutAutoStartWaitsForStartExecute) {
    const int id = Mgr().Execute(Counter(log, 3), false);
    Step(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Mgr().GetCtrl(id)->State(), FrameTaskState::WAITTING);
    Mgr().StartExecute(id);
    EXPECT_THAT(log, ElementsAre(0));
}

TEST_F(FrameTaskMgrTest, StopEndsATaskAndAFinishedTaskIsStopped) {
    const int stopped = Mgr().Execute(Counter(log, 10));
    const int finishing = Mgr().Execute(Counter(log, 2));
    Mgr().StopExecute(stopped);
    Step(4);
    // Both tasks log 0 when they start; the 1 comes from the finishing task alone.
    EXPECT_THAT(log, ElementsAre(0, 0, 1));
    EXPECT_EQ(Mgr().GetCtrl(stopped)->State(), FrameTaskState::STOP);
    EXPECT_EQ(Mgr().GetCtrl(finishing)->State(), FrameTaskState::STOP);
    EXPECT_FALSE(Mgr().GetCtrl(finishing)->WrapperRunning());
    EXPECT_EQ(ItemCount(), 2);  // registered tasks keep their state objects
}

TEST_F(FrameTaskMgrTest, UnknownIdsAreLoggedAndIgnored) {
    // Fetching the manager before the capture begins keeps anything its creation may log out of
    // the count.
    Mgr();
    LogCapture capture;
    Mgr().StartExecute(99);
    Mgr().PauseExecute(99);
    Mgr().StopExecute(99);
    Mgr().RestartExecute(99);
    EXPECT_EQ(Mgr().GetCtrl(99), nullptr);
    // Four calls plus the GetCtrl lookup give five entries, so a lookup that returns null logs as
    // well.
    EXPECT_EQ(capture.Of(engine::LogType::Error),
              std::vector<std::string>(5, "当前id不存在,id:99"));
}

TEST_F(FrameTaskMgrTest, AOneOffTaskRunsAndIsDroppedWithItsObjectWhenItEnds) {
    Mgr().ExecuteOnce(Counter(log, 2));
    EXPECT_EQ(Mgr().OnceCount(), 1u);
    // The first frame logs 1 and the second ends the routine; the third leaves room for the object
    // to go.
    Step(3);
    EXPECT_THAT(log, ElementsAre(0, 1));
    EXPECT_EQ(Mgr().OnceCount(), 0u);
    EXPECT_EQ(ItemCount(), 0);
}

TEST_F(FrameTaskMgrTest, ARemovedTaskStopsGivesUpItsIdAndIsDroppedWithItsObject) {
    const int id = Mgr().Execute(Counter(log, 10));
    Step(1);
    Mgr().RemoveExecute(id);
    // The id is given up within the call, while the object is only checked for after more frames.
    EXPECT_EQ(Mgr().RegisteredCount(), 0u);
    Step(3);
    EXPECT_THAT(log, ElementsAre(0, 1));
    EXPECT_EQ(Mgr().OnceCount(), 0u);
    EXPECT_EQ(ItemCount(), 0);
    LogCapture capture;
    Mgr().RemoveExecute(id);
    Mgr().StartExecute(id);
    EXPECT_EQ(capture.Of(engine::LogType::Error).size(), 2u);
    EXPECT_THAT(log, ElementsAre(0, 1));
}

// A routine may remove its own task (a walk that ends its pedestrian's use): nothing is
// destroyed under the running step, and the task still goes once the step is over.
TEST_F(FrameTaskMgrTest, ATaskMayRemoveItselfFromItsOwnStep) {
    int id = -1;
    // `id` is taken by reference because the routine starts inside Execute, before the result is
    // assigned. It is read only in the second step, when it holds the real id.
    auto selfRemoving = [](std::vector<int>& log, int& id) -> FrameTaskRoutine {
        log.push_back(0);
        co_yield engine::NextFrame{};
        log.push_back(1);
        FrameTaskMgr::Instance()->RemoveExecute(id);
        log.push_back(2);
        co_yield engine::NextFrame{};
        log.push_back(3);
    };
    id = Mgr().Execute(selfRemoving(log, id));
    Step(4);
    // Removal does not cut the running step short: 2 is still logged, and the task ends at the
    // following yield, so 3 never appears.
    EXPECT_THAT(log, ElementsAre(0, 1, 2));
    EXPECT_EQ(Mgr().OnceCount(), 0u);
    EXPECT_EQ(ItemCount(), 0);
}

TEST_F(FrameTaskMgrTest, NestedRoutinesAndConditionsRunInOrder) {
    bool open = false;
    // The captures live in the lambda object, not in the coroutine, so `outer` must stay alive as
    // long as the task runs.
    auto outer = [&](std::vector<int>& out) -> FrameTaskRoutine {
        out.push_back(1);
        co_yield Counter(out, 2);  // logs 0, 1 a frame apart
        out.push_back(2);
        co_yield engine::Until{[&open] { return open; }};
        out.push_back(3);
    };
    const int id = Mgr().Execute(outer(log));
    // More frames than the inner routine needs; the outer one is held at Until by the end, which
    // keeps 3 out.
    Step(5);
    EXPECT_THAT(log, ElementsAre(1, 0, 1, 2));
    open = true;
    Step(1);
    EXPECT_THAT(log, ElementsAre(1, 0, 1, 2, 3));
    EXPECT_EQ(Mgr().GetCtrl(id)->State(), FrameTaskState::STOP);
}

TEST_F(FrameTaskMgrTest, ARoutineThatThrowsIsLoggedAndStopped) {
    auto failing = [](std::vector<int>& out) -> FrameTaskRoutine {
        out.push_back(0);
        co_yield engine::NextFrame{};
        throw std::runtime_error("wheel fell off");
    };
    LogCapture capture;
    const int id = Mgr().Execute(failing(log));
    // The first frame throws; the second shows that a failed routine is not resumed, since one
    // exception is all that is logged.
    Step(2);
    EXPECT_EQ(Mgr().GetCtrl(id)->State(), FrameTaskState::STOP);
    const auto exceptions = capture.Of(engine::LogType::Exception);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_THAT(exceptions[0], ::testing::HasSubstr("wheel fell off"));
}

}  // namespace
