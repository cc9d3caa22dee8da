// The frame pacer: the start-up's target while the window is seen or something moves, the
// idle rate only when the window is out of sight and still.
#include <gtest/gtest.h>

#include "engine/core/FramePacer.h"

namespace {

using engine::FrameConditions;
using engine::FramePacer;

struct PaceCase {
    const char* name;
    FrameConditions conditions;
    double fps;
};

class FramePacerTest : public testing::TestWithParam<PaceCase> {};

TEST_P(FramePacerTest, FrameLastsOneOverTheRightRate) {
    EXPECT_DOUBLE_EQ(FramePacer::FrameSeconds(GetParam().conditions), 1.0 / GetParam().fps);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, FramePacerTest,
    testing::Values(PaceCase{"no_target_is_60", {0, true, true, false}, 60},
                    PaceCase{"target_30", {30, true, true, false}, 30},
                    PaceCase{"unfocused_still", {60, true, false, false}, 10},
                    PaceCase{"hidden_still", {60, false, true, false}, 10},
                    PaceCase{"unfocused_animating", {60, true, false, true}, 60},
                    PaceCase{"hidden_animating", {60, false, false, true}, 60},
                    PaceCase{"idle_never_faster_than_target", {5, false, false, false}, 5}),
    [](const testing::TestParamInfo<PaceCase>& i) { return std::string(i.param.name); });

TEST(FramePacerWaitTest, WaitsOnlyForTheRestOfTheFrame) {
    const FrameConditions seen{60, true, true, false};
    EXPECT_NEAR(FramePacer::WaitSeconds(seen, 0.010), 1.0 / 60 - 0.010, 1e-12);
    EXPECT_EQ(FramePacer::WaitSeconds(seen, 0.5), 0.0);  // a slow frame is not waited after
}

}  // namespace
