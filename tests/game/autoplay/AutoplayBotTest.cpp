// The autoplay bot on small hand-made levels of the headless game scene, with the real pages and
// the desktop's host-less ads: it wins through input events only, times its swipes around
// pedestrians and gates, reports a car that does not end where the model says, and gives up on a
// level it cannot win without stopping the run, leaving it by the buttons a player has.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputListener.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/play/LiveBoard.h"
#include "game/flow/GameController.h"
#include "game/flow/UIPages.h"
#include "game/model/GridPlacement.h"
#include "game/model/LevelDatabase.h"
#include "game/play/GameUIController.h"
#include "game/play/GameState.h"
#include "game/play/HintGiver.h"
#include "support/ReadyDummyAds.h"
#include "game/play/TutorialController.h"
#include "tools/levels/Solver.h"
#include "game/play/LevelController.h"
#include "game/play/UITouchHandler.h"
#include "game/play/LevelObjectsSpawner.h"
#include "game/play/MovableController.h"
#include "game/play/PeopleController.h"
#include "game/play/UIController.h"
#include "game/play/UIControllerTemplates.h"
#include "game/screens/DefeatPage.h"
#include "kit/bridge/AdsDummyCanvas.h"
#include "kit/bridge/AdsDummyHandler.h"
#include "kit/bridge/AdsManager.h"
#include "kit/bridge/RateCanvas.h"
#include "kit/pages/UIManager.h"
#include "support/TesterBuild.h"
#include "support/GamePages.h"
#include "support/TrafficWorld.h"

namespace {

using nlohmann::json;
using Outcome = LevelResult::Outcome;
using traffic_testing::LevelOf;

constexpr int PEDESTRIAN = LevelDatabase::PEDESTRIAN_MARKER;
constexpr int CONE = 0;
constexpr int GATE = 7;

// Three upright cars side by side, the middle one boxed in by a sideways car it must wait for.
json Jam() {
    return LevelOf(5, 6, {{0, 1, 2, 0}, {0, 2, 2, 0}, {0, 3, 2, 0}, {0, 1, 1, 90}},
                   {{CONE, 2, 5, 0}});
}

// One car whose only way out (upwards) crosses row 0, where a pedestrian walks the whole width
// back and forth.
json PedestrianCrossing() {
    return LevelOf(5, 6, {{0, 2, 2, 0}}, {{CONE, 2, 4, 0}, {PEDESTRIAN, 0, 0, 0}},
                   {{0, 0}, {4, 0}});
}

// One car whose only way out (upwards) passes a barrier gate.
json ThroughTheGate() {
    return LevelOf(4, 6, {{0, 1, 3, 0}}, {{CONE, 1, 5, 0}, {GATE, 1, 1, 0}});
}

// One car that can only leave downwards, where a pedestrian stands for good.
json BlockedForGood() {
    return LevelOf(4, 6, {{0, 1, 2, 0}}, {{CONE, 1, 0, 0}, {PEDESTRIAN, 1, 5, 0}}, {{1, 5}});
}

class AutoplayBotTest : public traffic_testing::TouchWorld, protected testing_support::GamePages {
protected:
    AutoplayBotTest() {
        // No stand-in: the game scene binds the desktop's host-less ads, whose rewarded video
        // plays on the test canvas and pays from its reward button.
        Vantor::AdsManager::SetHandler(nullptr);
    }
    ~AutoplayBotTest() override { engine::Input::RemoveListener(&presses); }

    AutoplayBot::Options Quiet(int count) const {
        AutoplayBot::Options o;
        o.count = count;
        o.out = nullptr;
        o.levelTimeout = 60.0f;
        return o;
    }

    // Steps the game and the bot until the bot is done, calling everyFrame after each frame;
    // false when it is not done in time.
    bool Run(AutoplayBot& bot, float seconds = 300.0f,
             const std::function<void()>& everyFrame = nullptr) {
        CountPresses();
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int i = 0; i < frames && !bot.Done(); ++i) {
            Step();
            bot.Tick();
            struck = struck || GameController::LevelFailed;
            CountDefeatPagePresses();
            if (everyFrame) everyFrame();
        }
        return bot.Done();
    }

    // The presses a level can be left by. Each button counts its clicks with a listener of its
    // own (a click is what a tap reaching it through the pointer dispatch makes); the skip key
    // is counted as the input module hands it on.
    struct Presses : engine::InputListener {
        int skip = 0;         // the heads-up display's skip button
        int videoReward = 0;  // the rewarded video's reward button
        int videoClose = 0;   // ... and its close button
        int restart = 0;      // the defeat page's free restart
        int skipKey = 0;
        void OnKeyDown(engine::Key key, bool) override {
            skipKey += key == GameController::SKIP_KEY;
        }
    };
    void CountPresses() {
        if (const UIController* ui = UIController::instance; ui && ui->gameUI) {
            ui->gameUI->skipButton->onClick.AddListener([this] { ++presses.skip; });
        }
        auto* ads = dynamic_cast<Vantor::AdsDummyHandler*>(Vantor::AdsManager::Handler());
        ASSERT_NE(ads, nullptr);
        ASSERT_NE(ads->Canvas(), nullptr);
        ads->Canvas()->getVideoReward->onClick.AddListener([this] { ++presses.videoReward; });
        ads->Canvas()->closeRewardedVideo->onClick.AddListener([this] { ++presses.videoClose; });
        engine::Input::AddListener(&presses);
    }
    // The defeat page exists once it first opens; it is kept and reopened after that.
    void CountDefeatPagePresses() {
        auto* page = dynamic_cast<DefeatPage*>(
            Vantor::UIManager::GetPage(UIPages::TemplateOf(UIPages::Page::Defeat)));
        if (page == nullptr || page == countedDefeatPage) return;
        countedDefeatPage = page;
        page->retryBtn->onClick.AddListener([this] { ++presses.restart; });
    }

    bool struck = false;
    Presses presses;
    const DefeatPage* countedDefeatPage = nullptr;
};

TEST_F(AutoplayBotTest, WinsEveryLevelWithTheSolversFewestSwipes) {
    Start(Database({Jam(), PedestrianCrossing(), ThroughTheGate()}), 1);
    AutoplayBot bot(Quiet(3));
    ASSERT_TRUE(Run(bot));

    ASSERT_EQ(bot.Results().size(), 3u) << bot.Aborted();
    for (const LevelResult& r : bot.Results()) {
        SCOPED_TRACE(r.Line());
        EXPECT_EQ(r.outcome, Outcome::Won);
        EXPECT_GT(r.fewest, 0);
        EXPECT_EQ(r.swipes, r.fewest);
        EXPECT_EQ(r.attempts, 1);
        EXPECT_GT(r.seconds, 0.0);
    }
    EXPECT_EQ(bot.Results()[0].number, 1);
    EXPECT_EQ(bot.Results()[2].number, 3);
    EXPECT_TRUE(bot.Disagreements().empty()) << bot.Disagreements().front();
    EXPECT_FALSE(struck) << "the bot drove into the pedestrian";
    EXPECT_EQ(bot.ExitCode(), 0);
    EXPECT_EQ(Errors(), 0) << FirstError();
}

// The board is read back from where the cars stand every frame (and kept while nothing
// moves): a car put on another cell shows there in the next read, and back again.
TEST_F(AutoplayBotTest, TheLiveBoardFollowsACarMovedBetweenReads) {
    Start(Database({Jam()}), 1);
    for (int i = 0; i < 180; ++i) Step();
    std::string why;
    std::optional<LiveBoard> before = LiveBoard::Read(why);
    ASSERT_TRUE(before) << why;
    const int index = before->IndexOf(0);
    ASSERT_GE(index, 0);
    EXPECT_EQ(before->Anchor(index), glm::ivec2(1, 2));
    ASSERT_TRUE(LiveBoard::Read(why));
    EXPECT_EQ(LiveBoard::Read(why)->Anchor(index), glm::ivec2(1, 2));

    MovableController* car = before->Cars()[static_cast<size_t>(index)].controller.Get();
    ASSERT_NE(car, nullptr);
    const glm::ivec2 size = car->Data.movableObject->size;
    const int height = before->GetLevel()->size.y;
    auto putAt = [&](glm::ivec2 cell) {
        car->GetTransform()->SetPosition(
            GridPlacement::WorldPosition(size, cell, car->Data.angle, height));
    };
    putAt({0, 2});
    std::optional<LiveBoard> moved = LiveBoard::Read(why);
    ASSERT_TRUE(moved) << why;
    EXPECT_EQ(moved->Anchor(moved->IndexOf(0)), glm::ivec2(0, 2));
    const auto lane = [index](const LiveBoard& b) {
        return b.Board().Cars()[static_cast<size_t>(index)].lane0;
    };
    EXPECT_NE(lane(*moved), lane(*before));
    putAt({1, 2});
    std::optional<LiveBoard> back = LiveBoard::Read(why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->Anchor(back->IndexOf(0)), glm::ivec2(1, 2));
    EXPECT_EQ(lane(*back), lane(*before));
    EXPECT_EQ(back->Board().Start(), before->Board().Start());
}

TEST_F(AutoplayBotTest, StartsAtTheGivenLevelAndStopsAfterTheCount) {
    Start(Database({Jam(), ThroughTheGate(), Jam()}), 2);
    AutoplayBot::Options o = Quiet(1);
    o.firstLevel = 2;
    AutoplayBot bot(o);
    ASSERT_TRUE(Run(bot));
    ASSERT_EQ(bot.Results().size(), 1u);
    EXPECT_EQ(bot.Results()[0].number, 2);
    EXPECT_TRUE(bot.Results()[0].Won());
    EXPECT_EQ(bot.ExitCode(), 0);
}

TEST_F(AutoplayBotTest, ReportsACarThatStopsShortOfWhereTheModelPutsIt) {
    Start(Database({ThroughTheGate()}), 1);
    // A wall the level does not know about, in the car's way out: the car stops at it.
    engine::GameObject* wall = engine::GameObject::Create("Stray wall");
    wall->SetLayer(9);
    wall->GetTransform()->SetPosition({1.5f, 0.0f, 3.5f});  // row 2 of column 1
    wall->AddComponent<engine::BoxCollider>(engine::Vec3(0, 0.5f, 0), engine::Vec3(0.9f, 1, 0.9f));
    AutoplayBot::Options o = Quiet(1);
    o.levelTimeout = 20.0f;
    AutoplayBot bot(o);
    ASSERT_TRUE(Run(bot));

    ASSERT_FALSE(bot.Disagreements().empty());
    const std::string& first = bot.Disagreements().front();
    EXPECT_NE(first.find("level 1: swipe 1 (car 0 up)"), std::string::npos) << first;
    EXPECT_NE(first.find("car 0 expected at gone, stands at (1, 3)"), std::string::npos) << first;
    ASSERT_EQ(bot.Results().size(), 1u);
    EXPECT_GE(bot.Results()[0].disagreements, 1);
    EXPECT_EQ(bot.ExitCode(), 1);
}

// Two cars on one cell: no board can be built from it, so the bot gives the level up at once
// with the reason instead of waiting out the level's time-out, and the run goes on.
TEST_F(AutoplayBotTest, ALevelWhoseBoardCannotBeReadFailsAtOnceWithTheReason) {
    const testing_support::TesterBuild tester;  // the bot moves on with the skip key
    Start(Database({LevelOf(4, 6, {{0, 1, 2, 0}, {0, 1, 3, 0}}), Jam()}), 1);
    AutoplayBot::Options o = Quiet(2);
    o.levelTimeout = 60.0f;
    AutoplayBot bot(o);
    ASSERT_TRUE(Run(bot));

    ASSERT_EQ(bot.Results().size(), 2u) << bot.Aborted();
    const LevelResult& unreadable = bot.Results()[0];
    EXPECT_EQ(unreadable.outcome, Outcome::Unplayable);
    EXPECT_NE(unreadable.detail.find("the board cannot be read:"), std::string::npos)
        << unreadable.detail;
    EXPECT_NE(unreadable.detail.find("overlap"), std::string::npos) << unreadable.detail;
    EXPECT_LT(unreadable.seconds, 10.0) << "waited for the time-out";
    EXPECT_TRUE(bot.Results()[1].Won()) << bot.Results()[1].Line();
    EXPECT_EQ(bot.ExitCode(), 1);
}

// A park that can no longer be emptied (two cars end to end between cones): after a swipe
// the heads-up display shows the jam banner, and its Restart puts the cars back and hides it.
TEST_F(AutoplayBotTest, AJammedParkShowsTheBannerAndItsRestartStartsOver) {
    // Cars on columns 1-2 and 3-4 of row 1, cones on columns 0 and 5.
    const glm::ivec2 a = GridPlacement::AnchorForCells({1, 2}, {1, 1, 3, 2}, 90, 3);
    const glm::ivec2 b = GridPlacement::AnchorForCells({1, 2}, {3, 1, 5, 2}, 90, 3);
    Start(Database({LevelOf(6, 3, {{0, a.x, a.y, 90}, {0, b.x, b.y, 90}},
                            {{CONE, 0, 1, 0}, {CONE, 5, 1, 0}})}),
          1);
    UIControllerTemplates::Build();
    Step();
    ASSERT_NE(UIController::instance, nullptr);
    GameUIController* hud = UIController::instance->gameUI;
    ASSERT_NE(hud, nullptr);
    for (int i = 0; i < 150; ++i) Step();
    ASSERT_TRUE(UITouchHandler::Enabled);
    EXPECT_FALSE(hud->jamBanner->ActiveSelf()) << "no warning before the first swipe";

    MovableController* car = LevelObjectsSpawner::GetCar(0);
    const engine::Vec3 before = car->Position();
    car->TryMove({-100.0f, 0.0f});  // towards the other car: it bumps and stays
    for (int i = 0; i < 120; ++i) Step();
    EXPECT_TRUE(hud->jamBanner->ActiveSelf());

    hud->jamRestartButton->onClick.Invoke();
    EXPECT_FALSE(hud->jamBanner->ActiveSelf());
    for (int i = 0; i < 300; ++i) Step();
    EXPECT_EQ(LevelController::swipes, 0);
    EXPECT_FALSE(hud->jamBanner->ActiveSelf());
    EXPECT_NEAR(car->Position().x, before.x, 0.01f);
    EXPECT_EQ(Errors(), 0) << FirstError();
}

// The hint: paid with the host-less video, the tutorial's hand shows the solver's next swipe from
// the live board; only that swipe is taken, and it leads on as the model says. With no video
// handler the hint costs coins.
TEST_F(AutoplayBotTest, AHintShowsTheSolversNextSwipeWithTheHandAndItLeadsOn) {
    Start(Database({Jam()}), 1);
    UIControllerTemplates::Build();
    Step();
    for (int i = 0; i < 150; ++i) Step();
    ASSERT_TRUE(UITouchHandler::Enabled);
    std::string why;
    const std::optional<LiveBoard> live = LiveBoard::Read(why);
    ASSERT_TRUE(live) << why;
    const std::optional<levels::Move> expected = levels::NextMove(live->Board(), live->State());
    ASSERT_TRUE(expected);
    MovableController* car = live->Cars()[static_cast<size_t>(expected->car)].controller.Get();
    const auto direction = live->Board().Swipe(expected->car, expected->direction);

    auto* dummy = dynamic_cast<Vantor::AdsDummyHandler*>(Vantor::AdsManager::Handler());
    ASSERT_NE(dummy, nullptr);
    testing_support::ReadyDummyAds ready;  // the host-less canvas, its video always ready
    Vantor::AdsManager::SetHandler(&ready);
    const int coins = GameState::CoinsCount();
    ASSERT_TRUE(HintGiver::Ask());
    EXPECT_FALSE(TutorialController::Active) << "shown only once the video pays";

    ASSERT_TRUE(dummy->Canvas()->rewardedVideoObject->ActiveSelf());
    dummy->Canvas()->getVideoReward->onClick.Invoke();
    for (int i = 0; i < 10; ++i) Step();

    ASSERT_TRUE(TutorialController::Active);
    ASSERT_EQ(TutorialController::steps.size(), 1u);
    EXPECT_EQ(TutorialController::steps[0].movable.Get(), car);
    EXPECT_EQ(TutorialController::steps[0].direction, direction);
    EXPECT_EQ(GameState::CoinsCount(), coins) << "the video paid for it";
    // Only the hinted swipe is taken.
    EXPECT_TRUE(TutorialController::Approve(levels::Board::DragDelta(direction, 200.0f)));
    const auto other = direction == TutorialInfo::SwipeDirection::Left
                           ? TutorialInfo::SwipeDirection::Right
                           : TutorialInfo::SwipeDirection::Left;
    EXPECT_FALSE(TutorialController::Approve(levels::Board::DragDelta(other, 200.0f)));

    // The swipe made as the hand shows: the board is where the model puts it.
    levels::BoardState after = live->State();
    ASSERT_TRUE(live->Board().Apply(after, *expected));
    car->TryMove(levels::Board::DragDelta(direction, 200.0f));
    TutorialController::NextStep();
    for (int i = 0; i < 180; ++i) Step();
    EXPECT_FALSE(TutorialController::Active);
    const std::optional<LiveBoard> now = LiveBoard::Read(why);
    ASSERT_TRUE(now) << why;
    // The same cells taken (letters name board indices, which shift when a car has left).
    auto cells = [](std::string picture) {
        for (char& c : picture) c = (c >= 'A' && c <= 'Z') ? 'X' : c;
        return picture;
    };
    EXPECT_EQ(cells(now->Board().Render(now->State())), cells(live->Board().Render(after)));

    // No video handler: the next hint costs its coins.
    Vantor::AdsManager::SetHandler(nullptr);
    GameState::SetCoinsCount(HintGiver::HINT_PRICE + 5);
    ASSERT_TRUE(HintGiver::Ask());
    EXPECT_TRUE(TutorialController::Active);
    EXPECT_EQ(GameState::CoinsCount(), 5);
    EXPECT_EQ(Errors(), 0) << FirstError();
}

// How a level the bot gave up is left: by the skip key of a tester build where the game screen
// has no skip button (the game scene builds no heads-up display), else by the heads-up display's
// skip button and its video watched to the reward.
struct LeaveCase {
    const char* name;
    bool headsUpDisplay;
    friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
};

class AutoplayBotGiveUpTest : public AutoplayBotTest,
                              public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(AutoplayBotGiveUpTest, ALevelItCannotWinTimesOutAndTheRunGoesOn) {
    const testing_support::TesterBuild tester;  // where the skip key is handled
    Start(Database({BlockedForGood(), Jam()}), 1);
    if (GetParam().headsUpDisplay) {
        UIControllerTemplates::Build();
        Step();
    }
    AutoplayBot::Options o = Quiet(2);
    o.levelTimeout = 20.0f;
    AutoplayBot bot(o);
    ASSERT_TRUE(Run(bot));

    ASSERT_EQ(bot.Results().size(), 2u) << bot.Aborted();
    const LevelResult& stuck = bot.Results()[0];
    EXPECT_EQ(stuck.outcome, Outcome::TimedOut);
    // The pedestrian stands on the only way out for good: the model knows, so the bot never
    // swipes into it.
    EXPECT_NE(stuck.detail.find("dead end (with the pedestrian's walk in the way)"),
              std::string::npos)
        << stuck.detail;
    EXPECT_NEAR(stuck.seconds, 20.0, 0.2);
    EXPECT_FALSE(struck) << "the bot drove into the pedestrian";
    if (GetParam().headsUpDisplay) {
        EXPECT_GE(presses.skip, 1);
        EXPECT_EQ(presses.videoReward, 1);
        EXPECT_EQ(presses.skipKey, 0);
    } else {
        EXPECT_EQ(presses.skipKey, 1);
        EXPECT_EQ(presses.videoReward, 0);
    }
    EXPECT_EQ(presses.videoClose, 0);
    // The game counted the skipped level as won, as it does a skip.
    EXPECT_EQ(analytics.wins, (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(bot.Results()[1].Won()) << bot.Results()[1].Line();
    EXPECT_EQ(bot.ExitCode(), 1);
}

INSTANTIATE_TEST_SUITE_P(LeftBy, AutoplayBotGiveUpTest,
                         ::testing::Values(LeaveCase{"TheSkipKey", false},
                                           LeaveCase{"TheSkipButtonAndItsVideo", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pedestrian the bot cannot foresee steps in front of each swipe's car: the level is lost,
// retried from the defeat page, lost again, and left by that page's restart and the skip key.
TEST_F(AutoplayBotTest, ALevelLostTwiceIsRestartedAndSkippedAndTheRunGoesOn) {
    const testing_support::TesterBuild tester;  // where the skip key is handled
    Start(Database({PedestrianCrossing(), Jam()}), 1);
    AutoplayBot bot(Quiet(2));
    // Where the pedestrian waits for the car, fixed when the car sets off.
    std::optional<engine::Vec3> spot;
    const auto stepInFront = [&spot] {
        MovableController* car =
            LevelObjectsSpawner::IsMovablesEmpty() ? nullptr : LevelObjectsSpawner::GetCar(0);
        PeopleController* person = LevelObjectsSpawner::peoples.empty()
                                       ? nullptr
                                       : LevelObjectsSpawner::peoples.front().Get();
        if (car == nullptr || person == nullptr || GameController::CurrentLevelId() != 0) return;
        if (!car->isMoving || car->IsFinishing) {
            spot.reset();
            return;
        }
        if (person->isKnockDown) return;
        if (!spot) {
            spot = car->Position() + car->movementDirection * (car->Length() * 0.5f + 1.0f);
        }
        person->StopPersonMove();
        person->GetTransform()->SetPosition(*spot);
    };
    ASSERT_TRUE(Run(bot, 300.0f, stepInFront));

    ASSERT_EQ(bot.Results().size(), 2u) << bot.Aborted();
    const LevelResult& lost = bot.Results()[0];
    EXPECT_EQ(lost.outcome, Outcome::Lost) << lost.Line();
    EXPECT_EQ(lost.attempts, 2);
    EXPECT_EQ(lost.swipes, 2);
    EXPECT_NE(lost.detail.find("the pedestrian was struck on swipe 2 (car 0 up)"),
              std::string::npos)
        << lost.detail;
    // Restart for the retry and again to leave; then the skip key (the scene has no skip
    // button).
    EXPECT_EQ(presses.restart, 2);
    EXPECT_EQ(presses.skipKey, 1);
    EXPECT_EQ(analytics.wins, (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(bot.Results()[1].Won()) << bot.Results()[1].Line();
    EXPECT_EQ(bot.ExitCode(), 1);
}

// The store-review prompt may come up at any time between levels, also long after the bot last
// looked and found none: it is closed by its close button (not the market's) and the run goes on.
TEST_F(AutoplayBotTest, AReviewPromptRaisedBetweenLevelsIsClosedAndTheRunGoesOn) {
    Start(Database({Jam(), ThroughTheGate()}), 1);
    AutoplayBot bot(Quiet(2));
    int closes = 0, markets = 0, settleFrames = 0;
    bool raised = false;
    const auto raiseLate = [&] {
        if (raised || !UIPages::IsOpened(UIPages::Page::Settle)) return;
        // Over two of the bot's once-a-second looks on the settle page, then the prompt.
        if (++settleFrames < 130) return;
        raised = true;
        Vantor::RateCanvas* prompt = Vantor::RateCanvas::Create();
        ASSERT_NE(prompt, nullptr);
        prompt->OnOpen([&markets] { ++markets; });
        prompt->closeBtn->onClick.AddListener([&closes] { ++closes; });
    };
    ASSERT_TRUE(Run(bot, 120.0f, raiseLate)) << bot.Aborted();

    EXPECT_TRUE(raised) << "the settle page never stayed open long enough";
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(markets, 0);
    ASSERT_EQ(bot.Results().size(), 2u);
    for (const LevelResult& r : bot.Results()) EXPECT_TRUE(r.Won()) << r.Line();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "the prompt's pause was lifted";
    EXPECT_EQ(bot.ExitCode(), 0);
}

TEST(LevelResultTest, LineNamesNumberOutcomeSwipesFewestAndSeconds) {
    LevelResult r;
    r.number = 12;
    r.swipes = 9;
    r.fewest = 8;
    r.seconds = 23.44;
    EXPECT_EQ(r.Line(), "level 12: won, 9 swipes (fewest 8), 23.4 s");
    r.outcome = Outcome::Lost;
    r.attempts = 2;
    r.disagreements = 1;
    r.fewest = -1;
    r.detail = "the pedestrian was struck";
    EXPECT_EQ(r.Line(),
              "level 12: lost, 9 swipes (fewest unknown), 23.4 s, 2 attempts, 1 disagreements - "
              "the pedestrian was struck");
}

}  // namespace
