// The main page on the headless game: which buttons show, the caption, the sign-in pulse and
// the sign-in page after the third win, the replay button, the first opening.
#include <gtest/gtest.h>

#include "ScreensWorld.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/model/GridPlacement.h"
#include "game/play/LevelController.h"
#include "game/play/TutorialController.h"
#include "game/play/UITouchHandler.h"
#include "game/screens/MainPage.h"
#include "game/screens/ScreenTween.h"
#include "kit/core/RecordManager.h"

namespace {

using Page = UIPages::Page;
using screens_testing::ScreensWorld;

// Starting the levels opens the main page, so some tests look at it straight away, while others
// change the record or static game state and open it again to have it decide anew. Buttons,
// banners and events depend on the level number, the channel, the sign-in days and the wins so
// far. Some changes reach the page while it stays open: a language switch, a taken reward and the
// watch for a jammed park. The last tests build their own level database, since they depend on how
// the cars stand.
class MainPageTest : public ScreensWorld {
protected:
    static MainPage* Main() { return PageOf<MainPage>(Page::Main); }
    static bool Shown(const engine::Ref<engine::ui::Button>& button) {
        return button->GetGameObject()->ActiveSelf();
    }
};

TEST_F(MainPageTest, BeforeTheFirstLevelIsPassedOnlyTheCaptionShows) {
    StartLevels();
    MainPage* page = Main();
    ASSERT_TRUE(IsOpen(Page::Main));
    EXPECT_EQ(page->levelText->GetText(), "Level 1");
    // Pointers to the button references let one loop cover all five, and the object's name in the
    // message tells which one was showing.
    for (const auto* button : {&page->settingsButton, &page->resetButton, &page->shopButton,
                               &page->signInButton, &page->leisureGamesButton}) {
        EXPECT_FALSE(Shown(*button)) << (*button)->GetGameObject()->Name();
    }
}

TEST_F(MainPageTest, TheCaptionIsTheLocalisedTermAndTheShownLevelNumber) {
    StartLevels(3, 3);
    Vantor::Localization::SetCurrentLanguage("Chinese (Simplified)");
    UIPages::Open(Page::Main);
    EXPECT_EQ(Main()->levelText->GetText(), "关卡 3");
    EXPECT_TRUE(Shown(Main()->settingsButton));
    EXPECT_TRUE(Shown(Main()->shopButton));
}

TEST_F(MainPageTest, TheCaptionFollowsALanguageSwitchWhileShown) {
    StartLevels(3, 3);
    UIPages::Open(Page::Main);
    // The page is not opened again between the cases, so the caption has to react to the switch
    // itself. Each language differs from the one before, so an unchanged caption would fail.
    const std::pair<const char*, const char*> cases[] = {{"Chinese (Traditional)", "關卡 3"},
                                                         {"English", "Level 3"},
                                                         {"Chinese (Simplified)", "关卡 3"}};
    for (const auto& [language, caption] : cases) {
        Vantor::Localization::SetCurrentLanguage(language);
        EXPECT_EQ(Main()->levelText->GetText(), caption) << language;
    }
}

struct ChannelCase {
    const char* channel;
    int levelNumber;
    bool moreGames;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one that MainPageTest already has.
class MainPageChannelTest : public MainPageTest, public testing::WithParamInterface<ChannelCase> {};

TEST_P(MainPageChannelTest, TheMoreGamesButtonShowsOnlyOnOppoAfterTheFirstLevel) {
    const ChannelCase c = GetParam();
    // Set before StartLevels, because the page opens during the start and is not opened again
    // here.
    services.channel = c.channel;
    StartLevels(4, c.levelNumber);
    EXPECT_EQ(Shown(Main()->leisureGamesButton), c.moreGames);
    if (c.moreGames) {
        Main()->LeisureGames();
        EXPECT_EQ(services.leisureGames, 1);
    }
}

// The channel is compared with its case, so the upper-case spelling hides the button. The last row
// has the right channel but is still on level 1.
INSTANTIATE_TEST_SUITE_P(Channels, MainPageChannelTest,
                         testing::Values(ChannelCase{"oppo", 3, true},
                                         ChannelCase{"OPPO", 3, false},
                                         ChannelCase{"test", 3, false},
                                         ChannelCase{"oppo", 1, false}));

TEST_F(MainPageTest, TheSignInButtonPulsesWhileARewardWaitsAndStopsWhenItIsTaken) {
    StartLevels(3, 2);
    auto& record = Vantor::RecordManager::Data;
    // A reward waits while fewer have been taken than there are login days: 2 of 3 here. Taking
    // the third makes both equal and ends the pulse.
    record.SetGETRewardTimes(2);
    record.loginDayNum = 3;
    UIPages::Open(Page::Main);
    MainPage* page = Main();
    engine::Transform* button = page->signInButton->GetTransform();
    float highest = 0;
    // The peak may fall between two frames, so the largest scale seen is kept and compared with a
    // tolerance.
    for (int frame = 0; frame < 75; ++frame) {
        Step(1);
        highest = std::max(highest, button->LocalScale().x);
    }
    EXPECT_NEAR(highest, 1.1f, 0.01f);
    EXPECT_TRUE(page->signInAnim->IsPlaying());
    // Taking the reward broadcasts the new count.
    record.SetGETRewardTimes(3);
    // No frame is stepped after the change, so the button must return to its normal size within
    // the broadcast. The half second afterwards shows that the pulse does not start again.
    EXPECT_FLOAT_EQ(button->LocalScale().x, 1.0f);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(button->LocalScale().x, 1.0f);
    EXPECT_FALSE(page->signInAnim->IsPlaying());
}

class MainPageSignInTest : public MainPageTest, public testing::WithParamInterface<int> {};

TEST_P(MainPageSignInTest, OpensTheSignInPageByItselfAfterExactlyTheThirdWin) {
    const int wins = GetParam();
    StartLevels(3, 2);
    auto& record = Vantor::RecordManager::Data;
    record.loginDayNum = 3;
    record.SetGETRewardTimes(2);
    // With the page shut first, only the opening of the main page below can make it open again.
    UIPages::Close(Page::SignIn);
    // Has to be set before the opening, which is when the page looks at the wins.
    GameController::LevelPassedNum = wins;
    UIPages::Open(Page::Main);
    EXPECT_EQ(IsOpen(Page::SignIn), wins == 3);
    EXPECT_EQ(events.Count("Page SignIn game"), wins == 3 ? 1 : 0);
}

// The values on both sides of 3 show that the count must be equal to it, not just reach it.
INSTANTIATE_TEST_SUITE_P(Wins, MainPageSignInTest, testing::Values(2, 3, 4));

TEST_F(MainPageTest, AfterTheThirdWinWithNoRewardWaitingNoSignInPageOpens) {
    StartLevels(3, 2);
    auto& record = Vantor::RecordManager::Data;
    record.loginDayNum = 3;
    // Three rewards taken on three login days leave none waiting, so the win count alone is not
    // enough.
    record.SetGETRewardTimes(3);
    GameController::LevelPassedNum = 3;
    UIPages::Open(Page::Main);
    EXPECT_FALSE(IsOpen(Page::SignIn));
}

TEST_F(MainPageTest, TheFirstOpeningWritesFirstLoginAndSendsTheEventOnce) {
    ASSERT_FALSE(Vantor::RecordManager::Data.firstLogin);
    StartLevels();
    EXPECT_TRUE(Vantor::RecordManager::Data.firstLogin);
    EXPECT_EQ(events.Count("Custom FirstOpenMenuUI Default"), 1);
    // Written to the record file.
    Vantor::RecordManager::Data = {};
    // The record in memory has just been emptied, so a true value afterwards can come only from
    // the file.
    Vantor::RecordManager::Load();
    EXPECT_TRUE(Vantor::RecordManager::Data.firstLogin);
    UIPages::Open(Page::Main);
    UIPages::Open(Page::Main);
    EXPECT_EQ(events.Count("Custom FirstOpenMenuUI Default"), 1);
    // One opening from StartLevels and two from here. The page event and the banner come with each
    // of them, the custom event only with the first.
    EXPECT_EQ(events.Count("Page Main game"), 3);
    EXPECT_EQ(ads_.Count("ShowBanner BannerMain BannerMain Bottom"), 3);
}

TEST_F(MainPageTest, ReplayDoesNothingWhileACarMovesOrTheLevelIsLost) {
    StartLevels(3, 2);
    // In each pair one flag blocks and the other allows, so each flag is shown to stop the replay
    // by itself.
    for (const auto& [canReplay, canReset] : {std::pair{false, true}, std::pair{true, false}}) {
        UITouchHandler::CanReplay = canReplay;
        GameController::canReSetLevel = canReset;
        Main()->ReplayButton();
        EXPECT_FALSE(LevelController::isReplaying);
        EXPECT_EQ(Sounds(&AudioConfig::buttonSound), 0);
    }
}

TEST_F(MainPageTest, ReplayRestartsTheLevelWithAnInterstitialOneTimeInTwo) {
    StartLevels(3, 2);
    UITouchHandler::CanReplay = true;
    // A leftover count from the level being abandoned, which the replay must bring back to zero.
    GameController::inColliderCar = 2;
    Main()->ReplayButton();
    EXPECT_TRUE(LevelController::isReplaying);
    EXPECT_EQ(GameController::inColliderCar, 0);
    EXPECT_EQ(Sounds(&AudioConfig::buttonSound), 1);
    // The draw comes before the replay guard: count it over many presses.
    const int presses = 400;
    // Starts at 1 because one press was already made above, giving 400 in all. The even chance
    // means about 200 ads with a standard deviation of 10, so the limits of 160 and 240 leave four
    // deviations on either side.
    for (int i = 1; i < presses; ++i) Main()->ReplayButton();
    const int inter = ads_.Count("ShowInterVideo InterReset");
    EXPECT_GT(inter, presses * 4 / 10);
    EXPECT_LT(inter, presses * 6 / 10);
}

TEST_F(MainPageTest, TheTesterDayButtonAddsADayFillsTheBarAndWinsTheLevel) {
    StartLevels(3, 2);
    const int days = Vantor::RecordManager::Data.loginDayNum;
    Main()->DayAdd();
    EXPECT_EQ(Vantor::RecordManager::Data.loginDayNum, days + 1);
    EXPECT_TRUE(GameController::WinStage);
    Vantor::RecordManager::Data = {};
    Vantor::RecordManager::Load();
    // Read back from the file after memory was emptied. The day count and the win flag are checked
    // earlier, as the day count would be lost with the reset.
    EXPECT_EQ(Vantor::RecordManager::Data.RewardSliderValue, 90);
}

}  // namespace

namespace {

// Two cars end to end between two cones (columns 1-2 and 3-4 of row 1): the park can never be
// emptied, which the watch tells after the first swipe.
nlohmann::json JammedLevel() {
    // The cell rectangle leaves out its upper bounds: from (1, 1) to (3, 2) it covers columns 1
    // and 2 of row 1. The one-by-two car fits it because it is turned by 90 degrees.
    const glm::ivec2 a = GridPlacement::AnchorForCells({1, 2}, {1, 1, 3, 2}, 90, 3);
    const glm::ivec2 b = GridPlacement::AnchorForCells({1, 2}, {3, 1, 5, 2}, 90, 3);
    nlohmann::json level;
    level["size"] = {6, 3};
    level["movableObjects"] = {{0, a.x, a.y, 90}, {0, b.x, b.y, 90}};
    // The cones stand in columns 0 and 5. With the cars in 1-2 and 3-4 all six columns of the row
    // are taken, so neither car can move along it.
    level["obstacles"] = {{0, 0, 1, 0}, {0, 5, 1, 0}};
    level["wayPoints"] = nlohmann::json::array();
    return level;
}

TEST_F(MainPageTest, AJammedParkShowsTheBannerWhoseRestartStartsTheLevelOver) {
    // The jammed level is the second in the database, so the start at level 2 opens it.
    Start(Database({RowLevel(2), JammedLevel()}), 2);
    Settle();
    StepSeconds(1.5f);
    MainPage* page = Main();
    ASSERT_TRUE(IsOpen(Page::Main));
    // The park is jammed from the start, yet the banner stays away until a swipe has been made.
    EXPECT_FALSE(page->jamBanner->ActiveSelf());
    EXPECT_TRUE(Shown(page->hintButton));

    // A swipe made (this world moves no car by physics; the bot's scenario swipes for real).
    LevelController::swipes = 1;
    // Gives the watch time to notice the swipe and judge the park.
    StepSeconds(0.5f);
    EXPECT_TRUE(page->jamBanner->ActiveSelf());
    EXPECT_FALSE(Shown(page->hintButton)) << "nothing to hint on a jammed park";

    Tap(page->jamRestartButton.Get());
    // The banner goes with the press itself, before the restart has finished.
    EXPECT_FALSE(page->jamBanner->ActiveSelf());
    StepSeconds(4.0f);
    // The restarted level is just as jammed, but with the swipe count at zero the banner stays
    // hidden and the hint is offered again.
    EXPECT_EQ(LevelController::swipes, 0);
    EXPECT_FALSE(page->jamBanner->ActiveSelf());
    EXPECT_TRUE(Shown(page->hintButton));
    EXPECT_EQ(Errors(), 0) << FirstError();
}

// The hint button asks for the video; once it is watched the tutorial's hand shows a swipe.
TEST_F(MainPageTest, TheHintButtonShowsTheHandOnceItsVideoIsWatched) {
    Start(Database({RowLevel(2), RowLevel(3)}), 2);
    Settle();
    StepSeconds(1.5f);
    MainPage* page = Main();
    Tap(page->hintButton.Get());
    EXPECT_EQ(ads_.Count("ShowRewardVideo RVHint"), 1);
    // Asking for the video must not show the hint yet; only the watched video below may.
    EXPECT_FALSE(TutorialController::Active);
    ads_.Watch();
    // Asserted, like the number of steps, because the last check reads the first step.
    ASSERT_TRUE(TutorialController::Active);
    ASSERT_EQ(TutorialController::steps.size(), 1u);
    EXPECT_NE(TutorialController::steps[0].movable.Get(), nullptr);
    EXPECT_EQ(Errors(), 0) << FirstError();
}

}  // namespace
