// Reaction bubbles over a car seen by a camera: which faces show, how many bubbles at once,
// how long one lives, that it follows its car.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/play/TrafficCues.h"
#include "game/screens/EmojiItem.h"
#include "game/screens/EmojiPage.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;

// The fixture builds a small scene of a camera, a car and a canvas, and Build() hangs a page with
// a chosen number of bubbles under that canvas. A request goes to a bubble whose object is
// inactive, and the bubble then grows, follows its car and shrinks as frames are stepped, until it
// is inactive and free again. When none is free the request is dropped. The choice of faces needs
// no scene and is tested on its own by a parameterised suite.
class EmojiPageTest : public testing_support::EngineFixture {
protected:
    EmojiPageTest() {
        engine::Screen::SetResolution(1080, 1920);
        GameObject* eye = GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<engine::Camera>();
        // From ten up and ten back, a 45 degree pitch aims the camera at the origin, where the car
        // stands.
        eye->GetTransform()->SetPosition({0, 10, -10});
        eye->GetTransform()->SetEulerAngles({45, 0, 0});
        car = GameObject::Create("Car");
        canvas = GameObject::CreateWith<engine::ui::RectTransform>("RootCanvas");
        canvas->AddComponent<engine::ui::Canvas>();
    }
    // The resolution is static and would otherwise carry over into the next test.
    ~EmojiPageTest() override { engine::Screen::Reset(); }

    // One frame passes before the page is handed out, and the tests then start with no bubble
    // showing.
    EmojiPage* Build(int bubbles) {
        GameObject* root = EmojiPage::BuildTemplate(bubbles);
        root->SetParent(canvas, false);
        Step(1);
        return root->GetComponent<EmojiPage>();
    }
    // The active flag is the measure of a bubble in use, so this counts the bubbles that cannot
    // take a request.
    static int Showing(const EmojiPage& page) {
        int n = 0;
        for (const auto& item : page.emojiItems) n += item->GetGameObject()->ActiveSelf() ? 1 : 0;
        return n;
    }

    // Member initialisers run before the constructor body, so the UI system exists by the time the
    // canvas is created. It uses the loop of the base fixture, which is constructed earlier still.
    engine::ui::UISystem ui{loop};
    GameObject* car = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(EmojiPageTest, WithThreeBubblesTheFourthRequestShowsNothing) {
    EmojiPage* page = Build(3);
    EXPECT_EQ(EmojiPage::Instance.Get(), page);
    EXPECT_EQ(Showing(*page), 0);
    // No frame passes between the requests, so no bubble can become free and the fourth finds all
    // three taken.
    for (int i = 0; i < 4; ++i) page->ShowEmoji(car, EmojiType::Hit);
    EXPECT_EQ(Showing(*page), 3);
    // Each bubble took its own request: all three follow the car with their full life.
    for (const auto& item : page->emojiItems) {
        EXPECT_EQ(item->target.Get(), car);
        // Still the full three seconds, since no time has been stepped since the request.
        EXPECT_FLOAT_EQ(item->lifeTime, 3.0f);
    }
}

TEST_F(EmojiPageTest, TheTrafficCueReachesThePage) {
    EmojiPage* page = Build(2);
    // The cue is given only the car and the type, no page, so the bubble proves that it finds the
    // page by itself.
    TrafficCues::ShowEmoji(car, EmojiType::Wait);
    EXPECT_EQ(Showing(*page), 1);
}

TEST_F(EmojiPageTest, ABubbleGrowsLivesThreeSecondsAndShrinksForFourTenths) {
    EmojiPage* page = Build(1);
    page->ShowEmoji(car, EmojiType::OnTheRoad);
    EmojiItem* item = page->emojiItems[0].Get();
    EXPECT_FLOAT_EQ(item->GetTransform()->LocalScale().x, 0.0f);
    StepSeconds(0.2f);
    const float growing = item->GetTransform()->LocalScale().x;
    EXPECT_GT(growing, 0.0f);
    EXPECT_LT(growing, 1.0f);
    // Life ends at 3.0 s and the shrink lasts until 3.4 s. The checks at 3.1 and 3.3 s fall inside
    // the shrink, the one at 3.45 s just after it.
    StepSeconds(2.9f);  // 3.1 s
    EXPECT_TRUE(item->IsShrinking());
    EXPECT_TRUE(item->GetGameObject()->ActiveSelf());
    StepSeconds(0.2f);  // 3.3 s
    EXPECT_TRUE(item->GetGameObject()->ActiveSelf());
    EXPECT_LT(item->GetTransform()->LocalScale().x, 1.0f);
    StepSeconds(0.15f);  // 3.45 s
    EXPECT_FALSE(item->GetGameObject()->ActiveSelf());
    // Free again for the next request.
    page->ShowEmoji(car, EmojiType::Hit);
    EXPECT_EQ(Showing(*page), 1);
}

TEST_F(EmojiPageTest, ABubbleFollowsItsCarOnTheScreenUntilItShrinks) {
    EmojiPage* page = Build(1);
    page->ShowEmoji(car, EmojiType::Hit);
    EmojiItem* item = page->emojiItems[0].Get();
    // Lets the bubble take its place over the car before the first position is read.
    Step(2);
    const engine::Vec2 first = item->rectTransform->AnchoredPosition();
    car->GetTransform()->SetPosition({3, 0, 0});
    Step(1);
    const engine::Vec2 moved = item->rectTransform->AnchoredPosition();
    EXPECT_GT(moved.x, first.x + 50);
    // Over the car: the offset lifts it 120 units above the projected point.
    const engine::Vec3 screen = engine::Camera::Main()->WorldToScreenPoint({3, 0, 0});
    engine::Vec2 local;
    // The anchored position is measured in the parent rectangle, not in screen pixels, so the
    // projected point is converted before the two are compared. The 120 is added after the
    // conversion and is therefore in canvas units.
    ASSERT_TRUE(item->rectTransform->ParentRectTransform()->ScreenPointToLocalPoint(
        {screen.x, screen.y}, local));
    EXPECT_NEAR(moved.x, local.x, 0.5f);
    EXPECT_NEAR(moved.y, local.y + 120, 0.5f);
    // Beyond the three seconds of life but before the shrink ends, so the bubble is still active
    // and only its following has stopped. The car's jump to the other side must leave the position
    // exactly equal.
    StepSeconds(3.1f);
    const engine::Vec2 still = item->rectTransform->AnchoredPosition();
    car->GetTransform()->SetPosition({-3, 0, 0});
    Step(2);
    EXPECT_EQ(item->rectTransform->AnchoredPosition(), still);
}

// A set, because the faces are drawn at random: order and repeats do not matter, only which ones
// turn up.
struct FaceCase {
    EmojiType type;
    std::set<int> faces;
};

class EmojiFaceTest : public testing::TestWithParam<FaceCase> {};

TEST_P(EmojiFaceTest, EachTypeShowsOnlyItsFacesAndEveryOneOfThem) {
    const FaceCase c = GetParam();
    // A fixed seed makes the draws repeat from run to run, so the test cannot fail by chance now
    // and then.
    engine::Random::InitState(7);
    std::set<int> seen;
    // The largest group has seven faces, so 400 draws leave ample room for each to appear.
    // Comparing whole sets catches a missing face as well as a foreign one.
    for (int i = 0; i < 400; ++i) seen.insert(EmojiPage::PickSprite(c.type));
    EXPECT_EQ(seen, c.faces);
}

INSTANTIATE_TEST_SUITE_P(Types, EmojiFaceTest,
                         testing::Values(FaceCase{EmojiType::Wait, {11, 3}},
                                         FaceCase{EmojiType::Hit, {14, 13, 2, 12, 5, 9, 15}},
                                         FaceCase{EmojiType::OnTheRoad, {6, 1, 0, 10, 8, 7}},
                                         FaceCase{EmojiType::None, {0}}));

TEST_F(EmojiPageTest, TheBubbleShowsTheSpriteTagOfItsFace) {
    EmojiPage* page = Build(1);
    // Calls the bubble directly with a face number, going round the random choice of ShowEmoji.
    page->emojiItems[0]->Init(car, 11);
    EXPECT_EQ(page->emojiItems[0]->emojiText->GetText(), "<sprite=11>");
}

}  // namespace
