// Time bookkeeping: the kit time scale, pause and resume, and the leave time written when the
// app goes to the background or quits.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "kit/core/GameSettingsPrefs.h"
#include "kit/core/TimeManager.h"
#include "support/EngineFixture.h"
#include "support/ScratchPrefs.h"

namespace {

using testing_support::ScratchPrefs;
using Vantor::GameSettingsPrefs;
using Vantor::TimeManager;
using namespace std::chrono_literals;

// Drives the static TimeManager calls and checks the kit's own scale against the one engine::Time
// holds, since pausing and direct speed changes move only the engine's. Other tests create the
// instance with Init, send it pause and quit events through the scene, and read back what reached
// the preferences. The scale and the singletons are static state that outlives a test, so the
// fixture restores them around each one.
class TimeManagerTest : public testing_support::EngineFixture {
protected:
    TimeManagerTest() { TimeManager::TimeScale = 1.0f; }
    ~TimeManagerTest() override {
        // Destroying the instance marks the singleton as shutting down; the next test starts
        // afresh.
        scene.Clear();
        // Has to come after scene.Clear(), because destroying the instance there sets the mark
        // that this reset removes.
        Vantor::SingletonBase::ResetAll();
        TimeManager::TimeScale = 1.0f;
    }

    // As a member it is destroyed after the destructor body, so the scratch preferences still
    // exist while the scene is being cleared.
    ScratchPrefs store{GameSettingsPrefs::ClearCaches};
};

TEST_F(TimeManagerTest, SpeedChangesApplyOnlyInTheirOwnDirection) {
    struct Op {
        const char* what;
        std::function<void()> run;
        float scale;  // TimeManager::TimeScale and the engine's afterwards
    };
    // The rows run in order on one shared scale, so each expected value builds on the row before:
    // 1.25 * 1.25 = 1.5625, then * 0.5 = 0.78125. A refused factor repeats the previous value.
    const Op ops[] = {
        {"SpeedUp(0.5)", [] { TimeManager::SpeedUp(0.5f); }, 1.0f},
        {"SlowDown(2)", [] { TimeManager::SlowDown(2.0f); }, 1.0f},
        {"SpeedUp(1)", [] { TimeManager::SpeedUp(1.0f); }, 1.0f},
        {"SpeedUp(1.25)", [] { TimeManager::SpeedUp(1.25f); }, 1.25f},
        {"SpeedUp(1.25) again", [] { TimeManager::SpeedUp(1.25f); }, 1.5625f},
        {"SlowDown(0.5)", [] { TimeManager::SlowDown(0.5f); }, 0.78125f},
        {"SlowDown(0) would stop play for good", [] { TimeManager::SlowDown(0.0f); }, 0.78125f},
        {"SlowDown(-1)", [] { TimeManager::SlowDown(-1.0f); }, 0.78125f},
        {"ResetSpeed", [] { TimeManager::ResetSpeed(); }, 1.0f},
    };
    for (const auto& op : ops) {
        SCOPED_TRACE(op.what);
        op.run();
        EXPECT_FLOAT_EQ(TimeManager::TimeScale, op.scale);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), op.scale);
    }
}

TEST_F(TimeManagerTest, PauseStopsGameTimeAndStartReturnsToTheKitScale) {
    TimeManager::SpeedUp(2.0f);
    TimeManager::PauseGame();
    // Pausing zeroes only the engine's scale; the kit's stays at 2 and is what StartGame later
    // restores.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(TimeManager::TimeScale, 2.0f);
    const double before = engine::Time::TimeSinceStart();
    Step(30);
    EXPECT_EQ(engine::Time::TimeSinceStart(), before);

    TimeManager::StartGame();
    EXPECT_EQ(engine::Time::TimeScale(), 2.0f);
    // SetSpeed changes the engine's scale and not the kit's, so the next StartGame drops from 3
    // back to 2.
    TimeManager::SetSpeed(3.0f);
    EXPECT_EQ(engine::Time::TimeScale(), 3.0f);
    EXPECT_EQ(TimeManager::TimeScale, 2.0f);
    TimeManager::StartGame();
    EXPECT_EQ(engine::Time::TimeScale(), 2.0f);
}

TEST_F(TimeManagerTest, TesterCommandsStepByAQuarter) {
    TimeManager::GMSpeedUp();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.25f);
    TimeManager::GMSpeedUp();
    // One step down undoes one step up, so up, up, down ends where a single step up did.
    TimeManager::GMSlowDown();
    EXPECT_FLOAT_EQ(TimeManager::TimeScale, 1.25f);
    TimeManager::GMResetSpeed();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(TimeManagerTest, InitCreatesTheSurvivingInstanceAndReadsRegisterDayWithoutStoringIt) {
    // A leftover scale that Init must put back to 1; starting from 1 would prove nothing.
    TimeManager::TimeScale = 3.0f;
    TimeManager::Init();
    EXPECT_EQ(TimeManager::TimeScale, 1.0f);
    engine::GameObject* object = scene.Find("TimeManager");
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->IsPersistent());
    EXPECT_EQ(object->GetComponent<TimeManager>(), TimeManager::Instance());
    EXPECT_EQ(TimeManager::RegisterDay(),
              GameSettingsPrefs::StartOfDay(std::chrono::system_clock::now()));
    // With nothing stored, RegisterDay answers with the start of today, and merely reading it must
    // not create the key.
    EXPECT_FALSE(engine::Prefs::HasKey("settings_RegisterDay"));
}

TEST_F(TimeManagerTest, LeavingTheAppWritesLeaveTimeAndComingBackDoesNot) {
    TimeManager::Init();
    auto pause = [&](bool paused) {
        scene.Broadcast([paused](engine::Component& c) { c.OnApplicationPause(paused); });
    };
    auto storedLeaveTime = [] {
        return GameSettingsPrefs::ParseDateTime(engine::Prefs::GetString("settings_LeaveTime"));
    };
    auto recent = [](Vantor::DateTime t) {
        const auto age = std::chrono::system_clock::now() - t;
        return age >= -1s && age < 5s;
    };

    pause(false);
    EXPECT_FALSE(engine::Prefs::HasKey("settings_LeaveTime"));
    pause(true);
    ASSERT_TRUE(storedLeaveTime());
    EXPECT_TRUE(recent(*storedLeaveTime()));

    // Removes the value written by the pause, so the check after quitting can pass only if
    // quitting writes its own.
    engine::Prefs::DeleteKey("settings_LeaveTime");
    pause(false);
    EXPECT_FALSE(engine::Prefs::HasKey("settings_LeaveTime"));
    scene.Broadcast([](engine::Component& c) { c.OnApplicationQuit(); });
    ASSERT_TRUE(storedLeaveTime());
    EXPECT_TRUE(recent(*storedLeaveTime()));
}

TEST_F(TimeManagerTest, LeaveTimeSpanMeasuresFromTheStoredLeaveTime) {
    // Cut to whole seconds so that the exact comparison below does not depend on fractions
    // surviving storage.
    const auto left =
        std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()) - 90min;
    TimeManager::SetLeaveTime(left);
    store.Restart();
    EXPECT_EQ(TimeManager::LeaveTime(), left);
    const auto span = TimeManager::LeaveTimeSpan();
    // The span is taken against a later clock reading, so it can exceed 90 minutes by the lost
    // fraction and the test's running time, but never fall short.
    EXPECT_GE(span, 90min);
    EXPECT_LT(span, 90min + 5s);
}

}  // namespace
