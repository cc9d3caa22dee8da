// Controls: button tint and press scale, slider value and fill, toggle, and text entry in
// an input field (typed text, IME composition, limits by characters, content filters).
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_testing {
namespace {

// Each test starts with one canvas, and Root() is the parent for what it builds. An image placed
// at {0, 0} in these tests has its centre at (540, 960) in screen pixels, so a press there lands
// in the middle of the control.
class Controls : public UiFixture {
protected:
    Controls() { canvas = MakeCanvas("Canvas"); }
    GameObject* Root() { return canvas->GetGameObject(); }
    // Press and release at one point with pointer 0 and no frame step between them, so whatever a
    // test checks straight after a tap must have been set by the events themselves.
    void Tap(Vec2 p) {
        ui.Events().PointerDown(0, p);
        ui.Events().PointerUp(0, p);
    }
    Canvas* canvas;
};

// The fade is timed with the time scale at zero, so StepSeconds has to move it by real time. With
// a fade of 0.1 s, 0.2 s is enough to finish it, while 0.05 s stops about halfway and must give a
// value strictly between pressed and normal.
TEST_F(Controls, ButtonTintFollowsStateOnRealTime) {
    Image* img = MakeImage(Root(), "button", {0, 0}, {200, 100});
    auto* button = img->GetGameObject()->AddComponent<Button>();
    ColorBlock colors;
    colors.pressedColor = engine::Color(0.5f, 0.5f, 0.5f, 1);
    colors.fadeDuration = 0.1f;
    button->SetColors(colors);
    EXPECT_EQ(button->TargetGraphic(), img) << "its own image unless told otherwise";
    engine::Time::SetTimeScale(0);  // a paused game still shows presses
    ui.Events().PointerDown(0, {540, 960});
    EXPECT_EQ(button->CurrentState(), Selectable::State::Pressed);
    StepSeconds(0.2f);
    EXPECT_NEAR(img->Tint().r, 0.5f, 1e-4);
    ui.Events().PointerUp(0, {540, 960});
    StepSeconds(0.05f);
    EXPECT_GT(img->Tint().r, 0.5f);
    EXPECT_LT(img->Tint().r, 1.0f);
    // Together with the 0.05 s above this makes 0.15 s since the release, past the end of the 0.1
    // s fade.
    StepSeconds(0.1f);
    EXPECT_NEAR(img->Tint().r, 1.0f, 1e-4);
    // The tint is kept apart from the image's own colour. If the fade wrote to the colour instead,
    // this would no longer be white after a press.
    EXPECT_EQ(img->GetColor(), engine::Color::White()) << "the colour itself is left to tweens";

    button->SetInteractable(false);
    StepSeconds(0.2f);
    EXPECT_EQ(button->CurrentState(), Selectable::State::Disabled);
    EXPECT_NEAR(img->Tint().a, colors.disabledColor.a, 1e-4);
}

// Walks one button through the states in order: normal, highlighted, pressed, highlighted again,
// normal, disabled. The expectations after each event depend on where the previous event left
// pointer 0.
TEST_F(Controls, TheMouseOverAButtonHighlightsItUntilItLeaves) {
    Image* img = MakeImage(Root(), "button", {0, 0}, {200, 100});
    auto* button = img->GetGameObject()->AddComponent<Button>();
    ColorBlock colors;
    // With no fade the tint reaches its target at once, which lets this test read it without
    // stepping a frame.
    colors.fadeDuration = 0;
    button->SetColors(colors);
    // Pointer 0 is the one that can hover. Pointer 1 moves over the same spot and must leave the
    // state alone.
    ui.Events().PointerMove(1, {540, 960});  // a second finger does not hover
    EXPECT_EQ(button->CurrentState(), Selectable::State::Normal);
    ui.Events().PointerMove(0, {540, 960});
    EXPECT_EQ(ui.Events().Hovered(), button->GetGameObject());
    EXPECT_EQ(button->CurrentState(), Selectable::State::Highlighted);
    EXPECT_NEAR(img->Tint().r, colors.highlightedColor.r, 1e-4);
    ui.Events().PointerDown(0, {540, 960});
    EXPECT_EQ(button->CurrentState(), Selectable::State::Pressed) << "pressed shows over hover";
    ui.Events().PointerUp(0, {540, 960});
    // The release happens over the button, so it falls back to highlighted and not to normal.
    EXPECT_EQ(button->CurrentState(), Selectable::State::Highlighted);
    ui.Events().PointerMove(0, {10, 10});
    EXPECT_EQ(ui.Events().Hovered(), nullptr);
    EXPECT_EQ(button->CurrentState(), Selectable::State::Normal);
    EXPECT_NEAR(img->Tint().r, 1.0f, 1e-4);
    // A disabled button under the mouse shows disabled, not highlighted.
    button->SetInteractable(false);
    ui.Events().PointerMove(0, {540, 960});
    EXPECT_EQ(button->CurrentState(), Selectable::State::Disabled);
}

// The pressed scale multiplies whatever local scale the object has: 2 * 0.9 = 1.8. The old scale
// has to be remembered at the press, since restoring to 1 would shrink an object that was laid out
// at 2.
TEST_F(Controls, PressedScaleShrinksWhileHeldAndRestores) {
    Image* img = MakeImage(Root(), "button", {0, 0}, {200, 100});
    auto* button = img->GetGameObject()->AddComponent<Button>();
    button->SetPressedScale(0.9f);
    img->GetTransform()->SetLocalScale({2, 2, 1});
    ui.Events().PointerDown(0, {540, 960});
    EXPECT_FLOAT_EQ(img->GetTransform()->LocalScale().x, 1.8f);
    ui.Events().PointerUp(0, {540, 960});
    EXPECT_FLOAT_EQ(img->GetTransform()->LocalScale().x, 2.0f);
    ui.Events().PointerDown(0, {540, 960});
    // No PointerUp follows here, so deactivation itself has to put the scale back. Otherwise the
    // object would come back at 1.8, and the next press would shrink it further to 1.62.
    img->GetGameObject()->SetActive(false);  // a page closed mid-press
    EXPECT_FLOAT_EQ(img->GetTransform()->LocalScale().x, 2.0f);
}

// The slider is 400 x 40 around (540, 960), so its track runs from x = 340 to x = 740. Both the
// fill widths and the pointer positions below are worked out from those two edges.
TEST_F(Controls, SliderClampsMovesItsFillAndNotifiesOnChange) {
    GameObject* go =
        MakeRect(Root(), "slider", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
    go->AddComponent<Image>();
    auto* slider = go->AddComponent<Slider>();
    GameObject* area = MakeRect(go, "fillArea", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The fill is stretched over its area with no size of its own, so its rectangle is exactly the
    // part between its anchors. The slider can then show a value just by moving the fill's right
    // anchor.
    GameObject* fill = MakeRect(area, "fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    fill->AddComponent<Image>();
    slider->SetFillRect(RT(fill));
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    // A value of 0.9 puts the right anchor at 0.9, and 0.9 * 400 gives a fill 360 pixels wide
    // starting at the track's left edge.
    slider->SetValue(0.9f);
    EXPECT_EQ(RT(fill)->AnchorMax(), Vec2(0.9f, 1));
    ExpectRect(RT(fill)->WorldRect(), {340, 940, 360, 40}, "fill at 90 %");
    // 1.7 is clamped to the top of the range before it is stored, so listeners hear 1.0 and not
    // the value that was asked for.
    slider->SetValue(1.7f);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    // Setting the value it already has must not notify, and neither must the silent setter on the
    // next line. That is why four changes asked for so far leave just two entries in heard.
    slider->SetValue(1.0f);
    slider->SetValueWithoutNotify(0.0f);
    EXPECT_EQ(heard, (std::vector<float>{0.9f, 1.0f}));
    EXPECT_FLOAT_EQ(RT(fill)->WorldRect().width, 0);

    // Pressing a quarter of the way along the track.
    ui.Events().PointerDown(0, {440, 960});
    // (440 - 340) / 400 = 0.25. The press alone sets the value, before any movement. The fill has
    // zero width at this point, so the press falls on the bare track.
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-4);
    ui.Events().PointerMove(0, {540, 960});
    // The pointer is now far past the right end of the track. The drag still belongs to the
    // slider, and the position is clamped to 1 rather than ignored.
    ui.Events().PointerMove(0, {2000, 960});
    ui.Events().PointerUp(0, {2000, 960});
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);

    // A working slider would jump to 0.25 on this press, so an unchanged value of 1 shows that the
    // press was refused.
    slider->SetInteractable(false);
    ui.Events().PointerDown(0, {440, 960});
    ui.Events().PointerUp(0, {440, 960});
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);

    // Whole numbers round 3.4 to 3 within the new range. The normalized value is then taken from
    // the rounded value, 3 / 10 = 0.3, not 0.34.
    slider->SetRange(0, 10);
    slider->SetWholeNumbers(true);
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->Value(), 3.0f);
    EXPECT_NEAR(slider->NormalizedValue(), 0.3f, 1e-6);
}

// The checkmark is shown and hidden through its tint alpha, 1 for on and 0 for off, and it changes
// at once, without a frame step.
TEST_F(Controls, ToggleFlipsOnClickAndShowsItsCheckmark) {
    Image* box = MakeImage(Root(), "toggle", {0, 0}, {80, 80});
    auto* toggle = box->GetGameObject()->AddComponent<Toggle>();
    Image* check = MakeFullImage(box->GetGameObject(), "check");
    // The checkmark covers the whole box and is drawn over it, so it is taken out of hit testing
    // to leave the box as the target of the tap.
    check->SetRaycastTarget(false);
    toggle->SetGraphic(check);
    EXPECT_FLOAT_EQ(check->Tint().a, 0);
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    Tap({540, 960});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_FLOAT_EQ(check->Tint().a, 1);
    Tap({540, 960});
    // The two taps turned the toggle on and off again. This turns it on a third time but silently,
    // so heard must still hold two entries.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// Adds one input field, 600 x 80, whose centre lies 200 above the canvas centre, at (540, 1160).
// The three vectors record what the field and the event system report, so tests can check the
// order and number of calls as well as the final text.
class TextEntry : public Controls {
protected:
    TextEntry() {
        Image* bg = MakeImage(Root(), "field", {0, 200}, {600, 80});
        field = bg->GetGameObject()->AddComponent<InputField>();
        label = MakeRect(bg->GetGameObject(), "label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                    ->AddComponent<Text>();
        auto* placeholderGo = MakeRect(bg->GetGameObject(), "placeholder", {0, 0}, {1, 1},
                                       {0.5f, 0.5f}, {0, 0}, {0, 0});
        placeholder = placeholderGo->AddComponent<Text>();
        placeholder->SetText("姓名");
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        // Stands in for the platform's switch that turns text input on and off, and logs each
        // request. The lambdas here and below capture this, which ties them to the fixture's
        // lifetime.
        ui.Events().SetTextInputControl([this](bool on) { textInput.push_back(on); });
        field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
    }
    // The field ends its edit when the scene goes, after these members are gone.
    ~TextEntry() override {
        field->onValueChanged.RemoveAllListeners();
        field->onEndEdit.RemoveAllListeners();
        // The event system belongs to the base fixture and outlives the vectors declared here, so
        // it must let go of the lambda that writes to textInput.
        ui.Events().SetTextInputControl(nullptr);
    }
    void Focus() { Tap({540, 1160}); }
    InputField* field;
    Text* label;
    Text* placeholder;
    std::vector<bool> textInput;
    std::vector<std::string> changes;
    std::vector<std::string> ended;
};

// Follows one edit from start to finish. Committed text goes into the field's value, while text
// still being composed shows in the label but stays out of both the value and the change
// notifications.
TEST_F(TextEntry, TypedAndComposedTextGoesToTheSelectedField) {
    ui.Events().TextInput("ignored");  // nothing selected yet
    EXPECT_EQ(field->GetText(), "");
    Focus();
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(textInput, std::vector<bool>{true});
    ui.Events().TextInput("Li ");
    ui.Events().TextComposition("xiao");  // the IME is still composing
    EXPECT_EQ(field->GetText(), "Li ");
    // The label shows the committed "Li " followed by the composition, so it can differ from
    // GetText() while the IME is at work.
    EXPECT_EQ(label->GetText(), "Li xiao");
    EXPECT_FALSE(placeholder->Enabled());
    ui.Events().TextInput("小明");  // committed
    EXPECT_EQ(field->GetText(), "Li 小明");
    EXPECT_EQ(label->GetText(), "Li 小明");
    // In UTF-8 the last character takes three bytes. Removing just one of them would leave a
    // broken sequence at the end of the string.
    ui.Events().Key(UIKey::Backspace);
    EXPECT_EQ(field->GetText(), "Li 小") << "a whole character, not a byte";
    ui.Events().Key(UIKey::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"Li 小"});
    EXPECT_EQ(textInput, (std::vector<bool>{true, false}));
    // There are three notifications for three real changes: the typed text, the commit and the
    // backspace. The composition step adds none.
    EXPECT_EQ(changes, (std::vector<std::string>{"Li ", "Li 小明", "Li 小"}));
    ui.Events().TextInput("x");
    EXPECT_EQ(field->GetText(), "Li 小");
}

// Nothing stands at (10, 10), so the tap selects nothing new. Losing the selection must be enough
// to end the edit, report the text once and turn text input off, with no Return key.
TEST_F(TextEntry, PressingElsewhereEndsTheEdit) {
    Focus();
    ui.Events().TextInput("abc");
    Tap({10, 10});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"abc"});
    EXPECT_EQ(textInput, (std::vector<bool>{true, false}));
}

// The field is focused once and stays so throughout. SetText and the changes of limit and content
// type do not end the edit, so later input arrives without another tap.
TEST_F(TextEntry, LimitsCountCharactersAndFiltersFollowTheContentType) {
    field->SetCharacterLimit(4);
    Focus();
    // Four characters but twelve bytes in UTF-8. A limit counted in bytes would cut this short,
    // and a limit of four characters leaves no room for the "x" that follows.
    ui.Events().TextInput("欧阳小明");
    ui.Events().TextInput("x");
    EXPECT_EQ(field->GetText(), "欧阳小明");
    field->SetText("");
    field->SetCharacterLimit(18);
    field->SetContentType(InputField::ContentType::Alphanumeric);
    // The input has 20 characters, of which the hyphen and the space are filtered out, leaving
    // exactly 18. Filtering has to come before counting: cutting the raw input at 18 first would
    // lose the last two characters.
    ui.Events().TextInput("11010519-491231 002X");  // an identity number typed with separators
    EXPECT_EQ(field->GetText(), "11010519491231002X");
    field->SetText("");
    field->SetContentType(InputField::ContentType::IntegerNumber);
    // A minus sign is accepted at the start and dropped later on, as is the letter, which leaves
    // "-1234".
    ui.Events().TextInput("-12-3a4");
    EXPECT_EQ(field->GetText(), "-1234");
    field->SetText("");
    field->SetContentType(InputField::ContentType::Standard);
    // A tab, a control byte, a byte that cannot occur in UTF-8 (0xff), and the first byte of a
    // three-byte character with nothing after it (0xe5). Each is dropped alone, without taking its
    // valid neighbours along.
    ui.Events().TextInput("\t\x01o\xffk\xe5");
    EXPECT_EQ(field->GetText(), "ok") << "controls and malformed bytes never enter";
}

TEST_F(TextEntry, ANonInteractableFieldTakesNoText) {
    field->SetInteractable(false);
    Focus();
    ui.Events().TextInput("abc");
    EXPECT_EQ(field->GetText(), "");
    EXPECT_FALSE(field->IsFocused());
}

// The edit starts from code here, without a press, and ends without a deselecting tap or a key.
// Listeners must still hear one end of edit, and text input must be switched off again, or it
// would stay on with no field to receive it.
TEST_F(TextEntry, DeactivatingTheFieldEndsTheEditAndStopsTextInput) {
    field->ActivateInputField();
    EXPECT_TRUE(field->IsFocused());
    field->GetGameObject()->SetActive(false);
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_EQ(textInput, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace ui_testing
