/*
 * Forwards input callbacks to the event system, passing pointer ids, positions and text through
 * unchanged and translating the editing keys to UIKey values. The constructor registers with Input
 * and gives the event system a callback that switches text input. The destructor undoes both
 * through the stored reference, so the event system must outlive the bridge.
 */
#include "engine/ui/UIInputBridge.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

UIInputBridge::UIInputBridge(EventSystem& events, int order) : events_(events) {
    Input::AddListener(this, order);
    // The lambda captures nothing, so it holds no pointer to the bridge.
    events_.SetTextInputControl([](bool on) { Input::SetTextInputActive(on); });
}

UIInputBridge::~UIInputBridge() {
    Input::RemoveListener(this);
    events_.SetTextInputControl(nullptr);
}

void UIInputBridge::OnPointerDown(const PointerEvent& e) {
    events_.PointerDown(e.pointerId, e.position);
}
void UIInputBridge::OnPointerDrag(const PointerEvent& e) {
    events_.PointerMove(e.pointerId, e.position);
}
void UIInputBridge::OnPointerUp(const PointerEvent& e) {
    events_.PointerUp(e.pointerId, e.position);
}
void UIInputBridge::OnTextInput(std::string_view utf8) {
    events_.TextInput(utf8);
}

void UIInputBridge::OnTextComposition(std::string_view utf8) {
    events_.TextComposition(utf8);
}

// The repeat flag is ignored: a repeated key is forwarded like a first press.
void UIInputBridge::OnKeyDown(Key key, bool) {
    switch (key) {
        case Key::Backspace:
            events_.Key(UIKey::Backspace);
            break;
        case Key::Delete:
            events_.Key(UIKey::Delete);
            break;
        case Key::Return:
            events_.Key(UIKey::Return);
            break;
        case Key::Left:
            events_.Key(UIKey::Left);
            break;
        case Key::Right:
            events_.Key(UIKey::Right);
            break;
        case Key::Home:
            events_.Key(UIKey::Home);
            break;
        case Key::End:
            events_.Key(UIKey::End);
            break;
        default:
            break;  // Escape is the game's back key, not the UI's
    }
}

}  // namespace engine::ui
