// The page manager: opening and closing pages with and without an animator, the input gate
// while animations run, the shared "In" event, pop-up sorting orders and dimming
// backgrounds, the root canvas found in the scene or built from its template, and the
// debug drawer.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/SortingLayer.h"
#include "kit/bridge/BuildConfig.h"
#include "kit/bridge/GMSurface.h"
#include "kit/bridge/KitServices.h"
#include "kit/pages/UIPageAnimEventTrigger.h"
#include "support/AssertCapture.h"
#include "support/UIPageFixture.h"

namespace kit_ui_testing {
namespace {

using Vantor::UIManager;

// The tests call the static UIManager by template path, move time on with Step and StepSeconds,
// press with Tap, and then read the page's counters, its canvas and canvas group, and the log.
// Open builds the root canvas if there is none, creates the page under it the first time and shows
// the same object again later; Close hides the page and keeps it. Two counters tell who got a
// press: `clicks` on the page and `downs` on the game behind it.
class Pages : public UIPageFixture {};

TEST_F(Pages, OpenBeforeInitBuildsTheRootCanvasAndAPlainPageOpensAndClosesAtOnce) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    // The root canvas takes its camera from the object with this tag, so the camera has to exist
    // before the first Open.
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();

    auto* page = UIManager::Open<TestPage>("Tests/PlainPage");
    ASSERT_NE(page, nullptr);
    ui::Canvas* root = UIManager::RootCanvas();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->WorldCamera(), camera);
    EXPECT_FLOAT_EQ(root->PlaneDistance(), 1);
    EXPECT_EQ(page->GetGameObject()->Name(), "PlainPage")
        << "named as the template, no clone suffix";
    EXPECT_EQ(page->GetGameObject()->Parent(), root->GetGameObject());
    EXPECT_NE(page->GetComponent<ui::Canvas>(), nullptr);
    EXPECT_TRUE(UIManager::IsOpened("Tests/PlainPage"));
    EXPECT_EQ(page->opens, 1);
    Tap();
    EXPECT_EQ(page->clicks, 1) << "no animator: input at once";

    // A value set on the live object tells a page that was merely hidden from one created anew.
    page->keptField = 42;
    UIManager::Close("Tests/PlainPage");
    EXPECT_FALSE(page->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(UIManager::IsOpened("Tests/PlainPage"));
    Tap();
    // The count is 1 after two taps because the open page took the first.
    EXPECT_EQ(game->downs, 1) << "a closed page lets the game have the press";

    EXPECT_EQ(UIManager::Open<TestPage>("Tests/PlainPage"), page) << "re-opened, not re-created";
    EXPECT_EQ(page->keptField, 42);
    EXPECT_EQ(page->opens, 2);
    EXPECT_EQ(UIManager::pages().size(), 1u);
}

TEST_F(Pages, CloseAndIsOpenedOnAPageNeverOpenedDoNothing) {
    // Closing an unknown path must neither create the page nor log an error, so callers need not
    // check IsOpened first.
    UIManager::Close("Tests/AnimatedPage");
    EXPECT_FALSE(UIManager::IsOpened("Tests/AnimatedPage"));
    EXPECT_TRUE(UIManager::pages().empty());
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(Pages, AnAnimatedPageTakesInputOnlyOnceItsOpeningHasEnded) {
    auto* page = UIManager::Open<TestPage>("Tests/AnimatedPage");
    ASSERT_NE(page, nullptr);
    ui::CanvasGroup* group = page->CanvasGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->BlocksRaycasts());
    // Six frames make 0.1 s, so one step is 1/60 s.
    Step(6);  // 0.1 s into the opening
    EXPECT_EQ(page->Animator()->CurrentStateName(), "In");
    Tap();
    EXPECT_EQ(page->clicks, 0);
    EXPECT_EQ(game->downs, 1) << "during the animation presses pass through the page";

    // Brings the total to 0.35 s, just past the 0.3 s opening, so the page has moved to "Idle" and
    // accepts input.
    StepSeconds(0.25f);
    EXPECT_EQ(page->Animator()->CurrentStateName(), "Idle");
    EXPECT_TRUE(group->BlocksRaycasts());
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_FLOAT_EQ(page->GetTransform()->LocalScale().x, 1);
    Tap();
    EXPECT_EQ(page->clicks, 1);
    EXPECT_EQ(log.Count("OnOpenDone"), 1);
    EXPECT_EQ(log.Count("OnStateExit 0.3"), 1);

    UIManager::Close("Tests/AnimatedPage");
    // Input is cut off as soon as closing begins, not when the animation ends, so a second press
    // cannot reach a page on its way out.
    EXPECT_FALSE(group->BlocksRaycasts());
    // Three frames are 0.05 s, too short for the closing animation to finish.
    Step(3);
    EXPECT_TRUE(page->GetGameObject()->ActiveSelf()) << "still closing";
    EXPECT_LT(group->Alpha(), 1);
    StepSeconds(0.2f);
    EXPECT_FALSE(page->GetGameObject()->ActiveSelf());
    // The page listens to the shared event just while it opens; a listener left behind would react
    // to the openings of other pages.
    EXPECT_EQ(Vantor::UIPageAnimEventTrigger::SubscriberCount(), 0);

    // Re-opening replays the opening from the start.
    UIManager::Open("Tests/AnimatedPage");
    Step();
    EXPECT_EQ(page->Animator()->CurrentStateName(), "In");
    // A low alpha after one frame shows that the animation began at its start and not from where
    // it had been left.
    EXPECT_LT(group->Alpha(), 0.2f);
}

TEST_F(Pages, PagesAnimateOnRealTimeAndClosingUndoesAPause) {
    auto* page = UIManager::Open<TestPage>("Tests/AnimatedPage");
    engine::Time::SetTimeScale(0);  // the page paused the game
    // 0.4 s of real time is longer than the 0.3 s opening, so the page is ready even though the
    // game's time stands still.
    StepSeconds(0.4f);
    EXPECT_TRUE(page->CanvasGroup()->BlocksRaycasts());
    // Close sets the engine's time scale to this value. 1.5 is used because 1 could not be told
    // from a plain reset to the default.
    Vantor::TimeManager::TimeScale = 1.5f;
    UIManager::Close("Tests/AnimatedPage");
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.5f);
}

TEST_F(Pages, TheSharedInEventMakesTwoPagesInteractiveAtOnce) {
    auto* first = UIManager::Open<TestPage>("Tests/AnimatedPage");
    // After this wait and the next one the first page has run for 0.32 s and the second for 0.12
    // s, on either side of the 0.3 s at which "In" ends.
    StepSeconds(0.2f);
    auto* second = UIManager::Open<TestPage>("Tests/OtherAnimatedPage");
    StepSeconds(0.12f);  // the first has left "In"; the second is 0.12 s into it
    EXPECT_EQ(first->Animator()->CurrentStateName(), "Idle");
    EXPECT_EQ(second->Animator()->CurrentStateName(), "In");
    EXPECT_TRUE(first->CanvasGroup()->BlocksRaycasts());
    EXPECT_TRUE(second->CanvasGroup()->BlocksRaycasts()) << "one event serves every page";
    // The count is 2 because the single event made both pages finish their opening.
    EXPECT_EQ(log.Count("OnOpenDone"), 2);
    // When the second leaves "In" itself nobody is listening any more.
    StepSeconds(0.3f);
    EXPECT_EQ(log.Count("OnOpenDone"), 2);
    EXPECT_EQ(Vantor::UIPageAnimEventTrigger::SubscriberCount(), 0);
}

TEST_F(Pages, PopUpSortingOrdersOnlyGrow) {
    const int top = engine::ui::SortingLayer::Add("PopUps");
    UIManager::InitCanvas();
    ui::Canvas* root = UIManager::RootCanvas();
    // A base other than 0 shows that the orders are counted from the root canvas. A pop-up gets
    // the root's order plus a running offset that starts at 1: 10 + 1 = 11 for the first, 10 + 2 =
    // 12 for the next.
    root->SetSortingOrder(10);
    root->SetSortingLayerName("PopUps");
    auto order = [](const char* path) {
        return UIManager::GetPage(path)->GetComponent<ui::Canvas>()->SortingOrder();
    };

    UIManager::Open("Tests/PopUp");
    EXPECT_EQ(order("Tests/PopUp"), 11);
    UIManager::Open("Tests/PlainPopUp");
    EXPECT_EQ(order("Tests/PlainPopUp"), 12);
    UIManager::Open("Tests/PopUp");  // again, without closing: lifted above the other
    EXPECT_EQ(order("Tests/PopUp"), 13);
    // Closing does not give the offset back. The page returns with 14, not with its old 12, and so
    // lands above everything opened in the meantime.
    UIManager::Close("Tests/PlainPopUp");
    UIManager::Open("Tests/PlainPopUp");
    EXPECT_EQ(order("Tests/PlainPopUp"), 14);
    // Four openings have used the offsets 1 to 4, so 5 is the next one to be given out.
    EXPECT_EQ(UIManager::DeltaSortingOrder(), 5);

    ui::Canvas* canvas = UIManager::GetPage("Tests/PopUp")->GetComponent<ui::Canvas>();
    // Without its own sorting the canvas would follow its parent and the order set on it would
    // have no effect. The layer has to be taken over from the root as well, since layers are
    // compared before orders.
    EXPECT_TRUE(canvas->OverrideSorting());
    EXPECT_EQ(canvas->SortingLayerId(), top);
    EXPECT_EQ(canvas->SortingLayerName(), "PopUps");
    // A page that is not a pop-up keeps its parent's order.
    UIManager::Open("Tests/PlainPage");
    EXPECT_FALSE(
        UIManager::GetPage("Tests/PlainPage")->GetComponent<ui::Canvas>()->OverrideSorting());
    // Opening a plain page uses up no offset.
    EXPECT_EQ(UIManager::DeltaSortingOrder(), 5);
}

TEST_F(Pages, APopUpGetsAFadingBackgroundDirectlyBeneathIt) {
    auto* page = UIManager::Open<TestPage>("Tests/PopUp");
    ui::CanvasGroup* bg = page->popUpBg.Get();
    ASSERT_NE(bg, nullptr);
    GameObject* bgObject = bg->GetGameObject();
    EXPECT_EQ(bgObject->Parent(), UIManager::RootCanvas()->GetGameObject());
    // The background has to be the sibling just before the page: later siblings are drawn on top,
    // so it dims what lies below and leaves the page itself clear.
    EXPECT_EQ(bgObject->SiblingIndex() + 1, page->GetGameObject()->SiblingIndex());
    EXPECT_FLOAT_EQ(bg->Alpha(), 0);
    engine::Time::SetTimeScale(0);  // the fade runs on real time
    StepSeconds(0.25f);
    // The fade runs evenly from 0 to 0.5 in half a second, so alpha is about 0.25 after 0.25 s.
    // The tolerance allows for whole frames.
    EXPECT_NEAR(bg->Alpha(), 0.25f, 0.02f);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(bg->Alpha(), 0.5f);
    engine::Time::SetTimeScale(1);

    // The background takes presses outside the pop-up's controls.
    StepSeconds(0.2f);
    // A point outside the pop-up's own controls, so the dimming background is what must stop the
    // press from reaching the game.
    Tap({100, 100});
    EXPECT_EQ(game->downs, 0);

    UIManager::Close("Tests/PopUp");
    Step(6);
    EXPECT_TRUE(bgObject->ActiveSelf()) << "fading out with the page";
    // The alpha has already dropped from its full 0.5 after 0.1 s.
    EXPECT_LT(bg->Alpha(), 0.5f);
    StepSeconds(0.2f);
    EXPECT_FALSE(page->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(bgObject->ActiveSelf()) << "back in the pool once \"Out\" is left";
    EXPECT_EQ(page->popUpBg.Get(), bg) << "kept after closing";
}

TEST_F(Pages, BackgroundsComeFromAGrowingPoolAndAreReusedBeneathTheirPage) {
    auto* first = UIManager::Open<TestPage>("Tests/PlainPopUp");
    auto* second = UIManager::Open<TestPage>("Tests/PopUp");
    ASSERT_NE(first->popUpBg.Get(), nullptr);
    ASSERT_NE(second->popUpBg.Get(), nullptr);
    EXPECT_NE(first->popUpBg.Get(), second->popUpBg.Get()) << "both in use: the pool grew";

    // A plain pop-up closes with its background at once.
    GameObject* firstBg = first->popUpBg->GetGameObject();
    // This page has no animator, so there is no closing animation to wait for and its background
    // is released in the same call.
    UIManager::Close("Tests/PlainPopUp");
    EXPECT_FALSE(first->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(firstBg->ActiveSelf());

    // Re-opened, it takes the free background, which sits below it in the hierarchy already.
    UIManager::Open("Tests/PlainPopUp");
    EXPECT_EQ(first->popUpBg->GetGameObject(), firstBg);
    // The re-opened page has to come to the front with its background still directly beneath it,
    // even though the other pop-up was opened after it.
    EXPECT_EQ(firstBg->SiblingIndex() + 1, first->GetGameObject()->SiblingIndex());
    EXPECT_GT(first->GetGameObject()->SiblingIndex(), second->GetGameObject()->SiblingIndex());
}

TEST_F(Pages, TheRootCanvasInTheSceneIsFoundWithItsPages) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>();
    GameObject* rootObject = GameObject::CreateWith<ui::RectTransform>("RootCanvas");
    auto* root = rootObject->AddComponent<ui::Canvas>();
    // The canvas brings its own order of 5, which the first pop-up found below it builds on.
    root->SetSortingOrder(5);
    GameObject* menu = BuildPage("PlainPage", false, false);
    menu->SetParent(rootObject, false);
    GameObject* popUp = BuildPage("PopUp", true, true);
    popUp->SetParent(rootObject, false);
    GameObject* duplicate = BuildPage("PlainPage", false, false);
    duplicate->SetParent(rootObject, false);
    GameObject* hidden = BuildPage("Hidden", false, false);
    hidden->SetParent(rootObject, false);
    // Switched off on the page itself. The pages beside it are merely hidden by their parent,
    // which is switched off next, and still count as active children.
    hidden->SetActive(false);
    // An inactive root canvas has to be found and switched on, so that a scene can be saved with
    // its UI hidden.
    rootObject->SetActive(false);

    UIManager::InitCanvas();
    EXPECT_EQ(UIManager::RootCanvas(), root);
    EXPECT_TRUE(rootObject->ActiveSelf());
    EXPECT_NE(root->WorldCamera(), nullptr);
    EXPECT_EQ(UIManager::pages().size(), 2u)
        << "the inactive page is not looked at, the duplicate refused";
    EXPECT_EQ(UIManager::GetPage("Tests/PlainPage"), menu->GetComponent<TestPage>());
    // The single error is for the second PlainPage; the first one found keeps the path.
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    // Pages found in the scene are registered but start closed, whatever state they were saved in.
    EXPECT_FALSE(menu->ActiveSelf());
    EXPECT_FALSE(popUp->ActiveSelf());
    // Registering the pop-up already gives it the first offset: 5 + 1 = 6.
    EXPECT_EQ(popUp->GetComponent<ui::Canvas>()->SortingOrder(), 6);

    // Opening a scene page uses it, not a copy of the template.
    EXPECT_EQ(UIManager::Open("Tests/PlainPage"), menu->GetComponent<TestPage>());
    EXPECT_EQ(rootObject->ChildCount(), 5) << "the four scene pages and the pool's background";
}

TEST_F(Pages, ARootCanvasGoneWithItsSceneIsRebuiltWithAnEmptyRegistry) {
    UIManager::Open("Tests/PopUp");
    ui::Canvas* oldRoot = UIManager::RootCanvas();
    // The pages and the pooled backgrounds are children of the root and go with it, so the manager
    // must drop its entries as well and not hand out pages that no longer exist.
    scene.DestroyImmediate(oldRoot->GetGameObject());
    EXPECT_EQ(UIManager::RootCanvas(), nullptr);
    EXPECT_FALSE(UIManager::IsOpened("Tests/PopUp"));

    auto* page = UIManager::Open<TestPage>("Tests/PopUp");
    ASSERT_NE(page, nullptr);
    EXPECT_NE(UIManager::RootCanvas(), nullptr);
    EXPECT_EQ(UIManager::pages().size(), 1u);
    ASSERT_NE(page->popUpBg.Get(), nullptr) << "a fresh background pool under the new canvas";
    EXPECT_EQ(page->popUpBg->GetGameObject()->Parent(), UIManager::RootCanvas()->GetGameObject());
    // The two openings of the pop-up, one under each canvas, took the offsets 1 and 2.
    EXPECT_EQ(UIManager::DeltaSortingOrder(), 3) << "the offset is never reset";
}

// A template without a page component is a programmer error (templates are code): fatal under
// test; past the assert (a release build) nothing opens. A missing template is bad data: logged.
TEST_F(Pages, TemplatesThatAreNotPagesOpenNothing) {
    engine::Resources::RegisterTemplate(
        "Tests/NotAPage", [] { return GameObject::CreateWith<ui::RectTransform>("NotAPage"); });
    // A death test runs its statement in a child process, so the abort leaves the state of this
    // one as it was.
    EXPECT_DEATH(UIManager::Open("Tests/NotAPage"), "has no page component; add a UIBasePage");
    // While this object lives, a failed assert is recorded in `failures` instead of ending the
    // process, which lets the code after the assert be tested.
    testing_support::ReleaseAsserts asserts;
    EXPECT_EQ(UIManager::Open("Tests/NotAPage"), nullptr);
    EXPECT_EQ(asserts.failures.size(), 1u);
    EXPECT_EQ(UIManager::Open("Tests/Missing"), nullptr);
    EXPECT_GE(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(UIManager::pages().empty());
    Step();  // the refused copy is gone at the end of the frame
    EXPECT_EQ(scene.Find("NotAPage (Clone)"), nullptr);
}

TEST_F(Pages, GetUIScaleFactorIsTheRootCanvasFactor) {
    // No root canvas has been built at this point, and the factor is then 1.
    EXPECT_FLOAT_EQ(UIManager::GetUIScaleFactor(), 1);
    // The size is set before the canvas is built. 1440 / 1080 gives a factor of about 1.333.
    engine::Screen::SetResolution(1440, 2560);
    UIManager::InitCanvas();
    EXPECT_NEAR(UIManager::GetUIScaleFactor(), 1440.0f / 1080, 1e-5);
}

// Records what a debug-console drawer asks for; presses the button on demand.
class RecordingSurface : public Vantor::GMSurface {
public:
    std::vector<std::string> calls;
    bool press = false;
    void Space(float px) override {
        // The distance is cut to a whole number, so that 10 reads as "space 10" in the expected
        // list.
        calls.push_back("space " + std::to_string(static_cast<int>(px)));
    }
    void Label(std::string_view text) override { calls.push_back("label " + std::string(text)); }
    bool Button(std::string_view text) override {
        calls.push_back("button " + std::string(text));
        // The same answer is given for every button, so with `press` set each drawing pass counts
        // as one press.
        return press;
    }
};

TEST_F(Pages, TheDebugDrawerHidesAndShowsTheWholeUi) {
    UIManager::InitCanvas();
    GameObject* root = UIManager::RootCanvas()->GetGameObject();
    RecordingSurface gui;
    UIManager::RegisterGMHelper(gui);
    EXPECT_EQ(gui.calls,
              (std::vector<std::string>{"space 10", "button 隐藏 / 显示 UI", "space 10"}));
    EXPECT_TRUE(root->ActiveSelf());
    gui.press = true;
    // Each call draws the console once. With the button held, the first pass hides the root and
    // the next one shows it again.
    UIManager::RegisterGMHelper(gui);
    EXPECT_FALSE(root->ActiveSelf());
    UIManager::RegisterGMHelper(gui);
    EXPECT_TRUE(root->ActiveSelf());
}

TEST_F(Pages, InitJoinsTheDebugConsoleWhenTheBuildEnablesIt) {
    const auto contentRoot = engine::Resources::ContentRoot();
    engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
    // Drops a build config that was read earlier, so that Init reads the one in the shipped
    // folder.
    Vantor::KitServices::ResetBuild();
    const size_t before = Vantor::KitServices::GMDrawers().size();
    UIManager::Init();
    ASSERT_NE(UIManager::RootCanvas(), nullptr);
    const Vantor::BuildConfig* build = Vantor::KitServices::Build();
    ASSERT_NE(build, nullptr);
    // The shipped config may have the console on or off. The test accepts either, as long as a
    // drawer is added exactly when the flag is set.
    ASSERT_EQ(Vantor::KitServices::GMDrawers().size(), before + (build->IsGMEnabled ? 1 : 0));
    if (build->IsGMEnabled) {
        RecordingSurface gui;
        gui.press = true;
        // Init appended its drawer last, so back() is the one to try; the pressed button must hide
        // the root canvas.
        Vantor::KitServices::GMDrawers().back()(gui);
        EXPECT_FALSE(UIManager::RootCanvas()->GetGameObject()->ActiveSelf());
    }
    // The list of drawers is shared by the whole program. It is cut back to its earlier length,
    // and the build config is dropped too, so that later tests see neither.
    Vantor::KitServices::GMDrawers().resize(before);
    Vantor::KitServices::ResetBuild();
    engine::Resources::SetContentRoot(contentRoot);
}

}  // namespace
}  // namespace kit_ui_testing
