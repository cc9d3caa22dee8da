// Pointer dispatch: which graphic a press lands on (canvas order, sibling order, raycast
// targets, canvas groups, masks), how events climb to handlers, and the down / drag / up /
// click sequence, including presses that fall through to the game's full-screen handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_testing {
namespace {

// Records every pointer event it receives, like the game's touch handler would.
class Recorder : public engine::Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // Short names in the order the handlers were called. Clearing this alone leaves positions as
    // it was, so the two lists then no longer match by index.
    std::vector<std::string> events;
    // Filled together with events, so positions[i] is where the pointer was when events[i]
    // arrived.
    std::vector<Vec2> positions;
    // Overwritten by each event with the event's press position, so a test can check that it still
    // holds the starting point after a drag.
    Vec2 lastPress{0, 0};

    void OnPointerDown(PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(PointerEventData& e) override { Add("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Add("begin", e); }
    void OnDrag(PointerEventData& e) override { Add("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Add("end", e); }

private:
    // Copies what it needs out of the event data, because the tests look at the values after the
    // dispatch call has returned.
    void Add(const char* what, const PointerEventData& e) {
        events.emplace_back(what);
        positions.push_back(e.position);
        lastPress = e.pressPosition;
    }
};

// Tests use this fixture in two ways. HitAt asks only which object lies under a point and sends no
// events, while PointerDown, PointerMove and PointerUp run the whole press sequence on the same
// EventSystem. With the 1080 x 1920 screen, (540, 960) is the centre, where MakeImage puts an
// image with no offset.
class PointerDispatch : public UiFixture {
protected:
    EventSystem& events() { return ui.Events(); }
    GameObject* HitAt(Vec2 p) { return events().Raycast(p); }
    // Turns the event list into one string such as "down up click", so a single comparison checks
    // the names, their order and that nothing extra arrived. No space is added before the first
    // name, and an empty list gives an empty string.
    static std::string Joined(const Recorder* r) {
        std::string s;
        for (const auto& e : r->events) s += (s.empty() ? "" : " ") + e;
        return s;
    }
};

TEST_F(PointerDispatch, TopmostGraphicWinsByCanvasOrderThenSiblingOrder) {
    // Created in an order that disagrees with the sorting orders.
    Canvas* high = MakeCanvas("High", 5);
    Canvas* low = MakeCanvas("Low", 0);
    Canvas* highToo = MakeCanvas("HighToo", 5);  // same order, later in the hierarchy
    Image* lowImage = MakeFullImage(low->GetGameObject(), "lowImage");
    Image* highImage = MakeImage(high->GetGameObject(), "highImage", {0, 0}, {400, 400});
    // Shifted right by 100, this covers x from 440 to 840, while highImage covers 340 to 740. They
    // overlap at the centre, and x = 400 belongs to highImage but not to this one.
    Image* highTooImage = MakeImage(highToo->GetGameObject(), "highTooImage", {100, 0}, {400, 400});

    EXPECT_EQ(HitAt({540, 960}), highTooImage->GetGameObject())
        << "same order: later canvas on top";
    EXPECT_EQ(HitAt({400, 960}), highImage->GetGameObject())
        << "only the first high canvas covers x=400";
    EXPECT_EQ(HitAt({50, 50}), lowImage->GetGameObject())
        << "only the low canvas covers the corner";

    // Changing the order at run time must affect the next raycast. The orders are now 5, 0 and -1,
    // so highImage wins; raising low to 10 then puts it above both.
    highToo->SetSortingOrder(-1);
    EXPECT_EQ(HitAt({540, 960}), highImage->GetGameObject());
    low->SetSortingOrder(10);
    EXPECT_EQ(HitAt({540, 960}), lowImage->GetGameObject());
}

TEST_F(PointerDispatch, LaterSiblingsAreOnTopAndRaycastTargetsDecide) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* a = MakeImage(canvas->GetGameObject(), "a", {0, 0}, {300, 300});
    Image* b = MakeImage(canvas->GetGameObject(), "b", {0, 0}, {300, 300});
    // The child sits at the centre of a, so the test point lies in all three images. In hierarchy
    // order they run a, aChild, b, which puts b on top until a is moved last and takes its child
    // along.
    Image* child = MakeImage(a->GetGameObject(), "aChild", {0, 0}, {100, 100});
    EXPECT_EQ(HitAt({540, 960}), b->GetGameObject());
    a->GetGameObject()->SetAsLastSibling();
    EXPECT_EQ(HitAt({540, 960}), child->GetGameObject()) << "children draw over their parent";
    // From here each step removes the current winner and expects the next one below it: the child
    // gives way to a, then a to b, then b to nothing. The earlier removals stay in force.
    child->SetRaycastTarget(false);
    EXPECT_EQ(HitAt({540, 960}), a->GetGameObject());
    a->SetRaycastTarget(false);
    EXPECT_EQ(HitAt({540, 960}), b->GetGameObject());
    b->SetEnabled(false);
    EXPECT_EQ(HitAt({540, 960}), nullptr);
    // The component is switched on again first, so the second miss can only come from the inactive
    // object and not from the disabled image.
    b->SetEnabled(true);
    b->GetGameObject()->SetActive(false);
    EXPECT_EQ(HitAt({540, 960}), nullptr);
}

TEST_F(PointerDispatch, AGroupThatDoesNotBlockLetsPointersThrough) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* game = MakeFullImage(canvas->GetGameObject(), "game");
    // Page comes after game and covers it completely, so game can be hit only when page and its
    // children let the pointer through.
    Image* page = MakeFullImage(canvas->GetGameObject(), "page");
    Image* button = MakeImage(page->GetGameObject(), "button", {0, 0}, {200, 100});
    auto* group = page->GetGameObject()->AddComponent<CanvasGroup>();
    EXPECT_EQ(HitAt({540, 960}), button->GetGameObject());
    // The setting on page also reaches the button below it, which has no group of its own yet. The
    // centre tests the button and (10, 10), outside the button, tests page itself.
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(HitAt({540, 960}), game->GetGameObject());
    EXPECT_EQ(HitAt({10, 10}), game->GetGameObject());
    // A child group cannot block again under a group that lets pointers through...
    button->GetGameObject()->AddComponent<CanvasGroup>();
    EXPECT_EQ(HitAt({540, 960}), game->GetGameObject());
    // ...unless it ignores its parents.
    button->GetGameObject()->GetComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
    EXPECT_EQ(HitAt({540, 960}), button->GetGameObject());
    // A disabled group has no effect.
    group->SetEnabled(false);
    // Uses the corner, not the centre, because the button there already blocks through its own
    // group. Only page and game cover (10, 10), so the result shows that page blocks again.
    EXPECT_EQ(HitAt({10, 10}), page->GetGameObject());
}

TEST_F(PointerDispatch, NestedCanvasesSortedOnTheirOwnAndDisabledOnesHide) {
    Canvas* root = MakeCanvas("Root", 0);
    GameObject* popup =
        MakeRect(root->GetGameObject(), "popup", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* popupCanvas = popup->AddComponent<Canvas>();
    // Without an order of its own, the popup keeps its place in the root's hierarchy. The image
    // made next is a later sibling of the popup and the same size, so it covers this one.
    Image* popupImage = MakeImage(popup, "popupImage", {0, 0}, {200, 200});
    Image* later = MakeImage(root->GetGameObject(), "later", {0, 0}, {200, 200});
    EXPECT_EQ(HitAt({540, 960}), later->GetGameObject()) << "inline with its parent canvas";
    // From here the popup's sorting order is compared with the root's 0 instead of its place among
    // the siblings: 1 puts it above later, -1 puts it below.
    popupCanvas->SetOverrideSorting(true);
    popupCanvas->SetSortingOrder(1);
    EXPECT_EQ(HitAt({540, 960}), popupImage->GetGameObject()) << "own order above the root's";
    popupCanvas->SetSortingOrder(-1);
    EXPECT_EQ(HitAt({540, 960}), later->GetGameObject());
    // The order goes back to 1 before the canvas is disabled. At -1 the popup would lose anyway,
    // and the check would show nothing about disabling.
    popupCanvas->SetSortingOrder(1);
    popupCanvas->SetEnabled(false);
    EXPECT_EQ(HitAt({540, 960}), later->GetGameObject()) << "a disabled canvas hides its subtree";
    // With later gone, the popup image is the only graphic left under the point. The miss confirms
    // that its disabled canvas keeps it from being hit, not just from being on top.
    later->GetGameObject()->SetActive(false);
    EXPECT_EQ(HitAt({540, 960}), nullptr);
}

TEST_F(PointerDispatch, RenderModesShareOneOrder) {
    Canvas* cameraCanvas = MakeCanvas("CameraCanvas", 100);
    cameraCanvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    // The overlay is made second and still loses with -5 against 100, then wins with 101. Only the
    // sorting order decides, not the render mode.
    Canvas* overlay = MakeCanvas("Overlay", -5);
    Image* pages = MakeFullImage(cameraCanvas->GetGameObject(), "pages");
    Image* game = MakeFullImage(overlay->GetGameObject(), "game");
    EXPECT_EQ(HitAt({540, 960}), pages->GetGameObject());
    overlay->SetSortingOrder(101);
    EXPECT_EQ(HitAt({540, 960}), game->GetGameObject());
}

TEST_F(PointerDispatch, MasksClipHits) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* back = MakeFullImage(canvas->GetGameObject(), "back");
    GameObject* view = MakeRect(canvas->GetGameObject(), "view", {0.5f, 0.5f}, {0.5f, 0.5f},
                                {0.5f, 0.5f}, {0, 0}, {200, 200});
    view->AddComponent<Mask>();
    // The image spans x from 40 to 1040, but the mask's 200 x 200 rectangle spans only 440 to 640.
    // At x = 900 the point is inside the image and outside the mask, so the hit goes to back.
    Image* wide = MakeImage(view, "wide", {0, 0}, {1000, 100});
    EXPECT_EQ(HitAt({540, 960}), wide->GetGameObject());
    EXPECT_EQ(HitAt({900, 960}), back->GetGameObject()) << "outside the mask";
}

TEST_F(PointerDispatch, EventsClimbToTheNearestEnabledHandler) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* panel = MakeImage(canvas->GetGameObject(), "panel", {0, 0}, {400, 400});
    auto* outer = panel->GetGameObject()->AddComponent<Recorder>();
    Image* icon = MakeImage(panel->GetGameObject(), "icon", {0, 0}, {100, 100});
    // The label stretches over the whole icon and has no handler, and neither has the icon at
    // first. A press at the centre therefore has to climb to the panel before anything receives
    // it.
    auto* label =
        MakeRect(icon->GetGameObject(), "label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
            ->AddComponent<Text>();
    label->SetText("Play");
    events().PointerDown(0, {540, 960});
    events().PointerUp(0, {540, 960});
    EXPECT_EQ(Joined(outer), "down up click") << "from the icon up to the panel";

    // The outer recorder is not cleared, so it must still read exactly as before after this press.
    // Any event passed on beyond the nearer handler would show up as an extra word.
    auto* inner = icon->GetGameObject()->AddComponent<Recorder>();
    events().PointerDown(0, {540, 960});
    events().PointerUp(0, {540, 960});
    EXPECT_EQ(Joined(inner), "down up click");
    EXPECT_EQ(Joined(outer), "down up click") << "the nearer handler took it";

    // A disabled handler is passed over and the search goes on upwards. The inner list stays as it
    // was and the outer list gains a second full sequence.
    inner->SetEnabled(false);
    events().PointerDown(0, {540, 960});
    events().PointerUp(0, {540, 960});
    EXPECT_EQ(Joined(inner), "down up click");
    EXPECT_EQ(Joined(outer), "down up click down up click");
}

TEST_F(PointerDispatch, ClickNeedsDownAndUpOnTheSameHandler) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* button = MakeImage(canvas->GetGameObject(), "button", {0, 0}, {200, 100})
                       ->GetGameObject()
                       ->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    // The button covers x 440 to 640 and y 910 to 1010, so a release at (545, 962) is still on it.
    // A click does not need the same point, only the same handler.
    events().PointerDown(0, {540, 960});
    events().PointerUp(0, {545, 962});
    EXPECT_EQ(clicks, 1);
    events().PointerDown(0, {540, 960});
    events().PointerUp(0, {100, 100});  // released elsewhere
    EXPECT_EQ(clicks, 1);
    events().PointerDown(0, {100, 100});
    events().PointerUp(0, {540, 960});  // pressed elsewhere
    EXPECT_EQ(clicks, 1);
    events().PointerDown(0, {540, 960});
    // Cancelling ends the press without a click, even though the pointer never left the button,
    // and the pointer no longer counts as down.
    events().PointerCancel(0);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(events().IsPointerDown(0));
}

TEST_F(PointerDispatch, NonInteractableButtonsSwallowClicksWithoutFiring) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* game =
        MakeFullImage(canvas->GetGameObject(), "game")->GetGameObject()->AddComponent<Recorder>();
    // Page has a group but no graphic, so it takes no hits itself. Only the button on it stands
    // between the pointer and the game.
    GameObject* page =
        MakeRect(canvas->GetGameObject(), "page", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* group = page->AddComponent<CanvasGroup>();
    auto* button =
        MakeImage(page, "button", {0, 0}, {200, 100})->GetGameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    auto tap = [&] {
        events().PointerDown(0, {540, 960});
        events().PointerUp(0, {540, 960});
    };
    tap();
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    tap();
    EXPECT_EQ(clicks, 1);
    // The button's own switch goes back on before the group's goes off, so each of the two is
    // shown to stop the click by itself.
    button->SetInteractable(true);
    group->SetInteractable(false);
    tap();
    EXPECT_EQ(clicks, 1) << "a group that is not interactable stops its buttons";
    // Checked after three taps, two of them on a button that did not fire. None of them may fall
    // through to the handler behind it.
    EXPECT_TRUE(game->events.empty()) << "the button still covers the game";
    group->SetInteractable(true);
    tap();
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerDispatch, TheGameHandlerAtTheBackGetsWhatTheUiDoesNotTake) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* game =
        MakeFullImage(canvas->GetGameObject(), "touch")->GetGameObject()->AddComponent<Recorder>();
    game->GetComponent<Image>()->SetColor(engine::Color::Clear());  // invisible, still hit
    auto* button = MakeImage(canvas->GetGameObject(), "button", {0, 0}, {200, 100})
                       ->GetGameObject()
                       ->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    events().PointerDown(0, {100, 200});
    events().PointerMove(0, {105, 200});  // within the drag threshold
    // This is 60 pixels from the press and starts the drag. One move gives both "begin" and
    // "drag", and the next move gives only another "drag".
    events().PointerMove(0, {100, 260});
    events().PointerMove(0, {100, 300});
    events().PointerUp(0, {100, 320});
    // Press and drag share the handler, so the release on it still counts as a click.
    EXPECT_EQ(Joined(game), "down begin drag drag up click end");
    // The index follows the event string: 0 is down, 1 is begin and 2 is the first drag, which
    // carries the position of the move that started it. The 5-pixel move left no entry.
    EXPECT_EQ(game->positions[0], Vec2(100, 200));
    EXPECT_EQ(game->positions[2], Vec2(100, 260));
    // Seven events have written this field by now, and the last of them still carries the original
    // press point.
    EXPECT_EQ(game->lastPress, Vec2(100, 200));
    EXPECT_TRUE(events().IsPointerOverGameObject(0));

    // Only the names are cleared, which is enough for the emptiness check below.
    game->events.clear();
    events().PointerDown(0, {540, 960});
    events().PointerUp(0, {540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(game->events.empty());
}

TEST_F(PointerDispatch, ADragTakenByAnAncestorCancelsTheButtonsClick) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* swipeArea =
        MakeFullImage(canvas->GetGameObject(), "pages")->GetGameObject()->AddComponent<Recorder>();
    auto* cell = MakeImage(swipeArea->GetGameObject(), "cell", {0, 0}, {200, 200})
                     ->GetGameObject()
                     ->AddComponent<Button>();
    int clicks = 0;
    cell->onClick.AddListener([&] { ++clicks; });
    // Only begin/drag/end reach the swipe area; the cell owns down, up and click.
    events().PointerDown(0, {540, 960});
    // A move of 40 pixels passes the threshold but stays inside the cell, which covers x 440 to
    // 640. The cell does not take drags, so the drag climbs to the swipe area and the cell loses
    // its press.
    events().PointerMove(0, {500, 960});
    // The press was cancelled; the mouse is still over the cell, so it shows highlighted.
    EXPECT_EQ(cell->CurrentState(), Selectable::State::Highlighted) << "the press was cancelled";
    // Released on the cell where the press began, so the missing click is due to the drag and not
    // to the release point.
    events().PointerUp(0, {540, 960});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Joined(swipeArea), "begin drag end");

    // A press that stays within the threshold still clicks.
    events().PointerDown(0, {540, 960});
    // About 6 pixels from the press, so no drag starts and the cell keeps its press.
    events().PointerMove(0, {545, 963});
    events().PointerUp(0, {545, 963});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerDispatch, PointersAreTrackedApart) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* left = MakeImage(canvas->GetGameObject(), "left", {-300, 0}, {200, 200})
                     ->GetGameObject()
                     ->AddComponent<Recorder>();
    auto* right = MakeImage(canvas->GetGameObject(), "right", {300, 0}, {200, 200})
                      ->GetGameObject()
                      ->AddComponent<Recorder>();
    events().PointerDown(1, {240, 960});
    // The second pointer goes down before the first comes up. If the two shared one press record,
    // this press would replace the first, and the left image would miss its up and click.
    events().PointerDown(2, {840, 960});
    events().PointerUp(1, {240, 960});
    events().PointerUp(2, {840, 960});
    EXPECT_EQ(Joined(left), "down up click");
    EXPECT_EQ(Joined(right), "down up click");
}

TEST_F(PointerDispatch, AHandlerDestroyedDuringItsPressIsSkippedSafely) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* button = MakeImage(canvas->GetGameObject(), "button", {0, 0}, {200, 100})
                       ->GetGameObject()
                       ->AddComponent<Button>();
    events().PointerDown(0, {540, 960});
    // The object goes away at once, while the event system is still in the middle of a press on
    // it. The button pointer must not be used after this line.
    scene.DestroyImmediate(button->GetGameObject());
    // Sixty pixels is enough to start a drag, so both the drag and the release have to cope with a
    // missing press target. The pointer must still end up released.
    events().PointerMove(0, {600, 960});
    events().PointerUp(0, {540, 960});
    EXPECT_FALSE(events().IsPointerDown(0));
}

}  // namespace
}  // namespace ui_testing
