// Input reaching the UI through the frame loop: scripted presses, swipes, text and keys from
// the input queue land on the UI's handlers as each frame starts.
#include <gtest/gtest.h>

#include <optional>

#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_testing {
namespace {

// Stands for the game behind the UI. It counts the pointer events that reach it and keeps the last
// drag position, so a test can tell both whether a swipe arrived and where it ended.
class Swipes : public engine::Component,
               public IPointerDownHandler,
               public IDragHandler,
               public IPointerUpHandler {
public:
    int downs = 0, drags = 0, ups = 0;
    Vec2 last{0, 0};
    void OnPointerDown(PointerEventData&) override { ++downs; }
    void OnDrag(PointerEventData& e) override {
        ++drags;
        last = e.position;
    }
    void OnPointerUp(PointerEventData&) override { ++ups; }
};

class InputBridge : public UiFixture {
protected:
    // The order matters: reset, then create the UI system, then install input on the loop. A
    // system created before the reset would lose its listener and hear none of the queued events.
    InputBridge() {
        engine::Input::Reset();
        // The UI system was made before the reset dropped its listener: a fresh one hears input.
        system.emplace(loop);
        engine::Input::Install(loop);
        canvas = MakeCanvas("Canvas");
    }
    ~InputBridge() override {
        // The system is destroyed explicitly before input is reset. Left to the member's own
        // destructor, it would go after the reset instead.
        system.reset();
        engine::Input::Reset();
    }
    engine::InputQueue& queue() { return engine::InputQueue::Main(); }
    // Optional so that it can be created after the reset in the constructor and destroyed at a
    // chosen moment in the destructor.
    std::optional<UISystem> system;
    Canvas* canvas;
};

// The button is made after the full-screen image, so it lies on top and takes the tap at its
// centre. One press and one release in Swipes show that the tap did not reach the image as well
// and that the swipe did.
TEST_F(InputBridge, QueuedTapsClickButtonsAndSwipesReachTheGame) {
    auto* game =
        MakeFullImage(canvas->GetGameObject(), "touch")->GetGameObject()->AddComponent<Swipes>();
    auto* button = MakeImage(canvas->GetGameObject(), "button", {0, 0}, {200, 100})
                       ->GetGameObject()
                       ->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Step();
    // Events are scheduled relative to the current frame, since the counter need not start at zero
    // for each test.
    const auto frame = engine::Time::FrameCount();
    queue().Tap({540, 960}, frame + 1);
    // The swipe starts two frames after the tap and at x = 100, left of the button, which spans
    // 440 to 640.
    queue().Swipe({100, 300}, {100, 500}, 4, frame + 3);
    Step(8);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(game->downs, 1);
    EXPECT_EQ(game->ups, 1);
    // The number of drag events is checked loosely, but the last one must be exactly at the end of
    // the swipe.
    EXPECT_GE(game->drags, 3);
    EXPECT_EQ(game->last, Vec2(100, 500));
}

TEST_F(InputBridge, TextAndEditingKeysGoToTheSelectedFieldWhichTurnsTextInputOn) {
    Image* bg = MakeImage(canvas->GetGameObject(), "field", {0, 0}, {600, 80});
    auto* field = bg->GetGameObject()->AddComponent<InputField>();
    Step();
    EXPECT_FALSE(engine::Input::TextInputActive());
    const auto frame = engine::Time::FrameCount();
    // The tap has to come in an earlier frame than the text, because text goes to the field that
    // is already selected. The backspace follows one frame after the text and removes its last
    // character.
    queue().Tap({540, 960}, frame + 1);
    queue().PushText("王小明", frame + 3);
    queue().KeyDown(engine::Key::Backspace, frame + 4);
    Step(5);
    EXPECT_TRUE(engine::Input::TextInputActive());
    EXPECT_EQ(field->GetText(), "王小");
    // Queued without a frame number, so it is picked up by the single step that follows.
    queue().KeyDown(engine::Key::Return);
    Step();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(engine::Input::TextInputActive());
}

TEST_F(InputBridge, AnInputMethodsCompositionShowsInTheFieldUntilItCommits) {
    Image* bg = MakeImage(canvas->GetGameObject(), "field", {0, 0}, {600, 80});
    auto* field = bg->GetGameObject()->AddComponent<InputField>();
    auto* label = GameObject::CreateWith<RectTransform>("label", bg->GetGameObject())->AddComponent<Text>();
    field->SetTextComponent(label);
    Step();
    const auto frame = engine::Time::FrameCount();
    queue().Tap({540, 960}, frame + 1);
    // The event is built first and then given its frame, two frames after the tap, so that the
    // field is selected by the time the composition arrives.
    queue().Push([&] {
        auto e = engine::InputEvent::CompositionEvent("wang");
        e.frame = frame + 3;
        return e;
    }());
    Step(4);
    EXPECT_EQ(field->GetText(), "");
    EXPECT_EQ(label->GetText(), "wang");
    // The input method ends its composition with an empty one and then sends the committed text.
    // Without the first event's effect, "wang" could remain in the label next to the final
    // character.
    queue().Push(engine::InputEvent::CompositionEvent(""));
    queue().PushText("王");
    Step(2);
    EXPECT_EQ(field->GetText(), "王");
    EXPECT_EQ(label->GetText(), "王");
}

}  // namespace
}  // namespace ui_testing
