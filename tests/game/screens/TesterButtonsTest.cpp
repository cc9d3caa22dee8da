// The tester shortcuts (the main page's fast-forward button, the level-complete page's wand)
// show only in tester builds: the shipped switches hide them, --debug-console shows them.
#include <gtest/gtest.h>

#include <optional>

#include "ScreensWorld.h"
#include "engine/ui/Button.h"
#include "game/screens/MainPage.h"
#include "game/screens/SettlePage.h"
#include "support/TesterBuild.h"

namespace {

using Page = UIPages::Page;
using screens_testing::ScreensWorld;

class TesterButtonsTest : public ScreensWorld, public testing::WithParamInterface<bool> {};

TEST_P(TesterButtonsTest, ShowOnlyInATesterBuild) {
    const bool tester = GetParam();
    std::optional<testing_support::TesterBuild> switches;
    if (tester) switches.emplace();
    StartLevels();
    MainPage* main = PageOf<MainPage>(Page::Main);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(main->dayAddButton);
    EXPECT_EQ(main->dayAddButton->GetGameObject()->ActiveSelf(), tester);
    WinLevel();
    SettlePage* settle = PageOf<SettlePage>(Page::Settle);
    ASSERT_NE(settle, nullptr);
    ASSERT_TRUE(settle->particleBtn);
    EXPECT_EQ(settle->particleBtn->GetGameObject()->ActiveSelf(), tester);
}

INSTANTIATE_TEST_SUITE_P(Build, TesterButtonsTest, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Tester" : "Shipped"; });

}  // namespace
