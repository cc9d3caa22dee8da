// UIInputBridge: hears the input module's events as each frame starts and hands them to an
// event system: pointer presses, drags and releases, typed text and the editing keys; and it
// turns the platform's text input on while an input field is selected.
#pragma once

#include "engine/input/InputListener.h"

namespace engine::ui {

class EventSystem;

class UIInputBridge : public InputListener {
public:
    // Listens from construction to destruction, ahead of listeners of a higher order.
    UIInputBridge(EventSystem& events, int order = -100);
    ~UIInputBridge() override;
    UIInputBridge(const UIInputBridge&) = delete;
    UIInputBridge& operator=(const UIInputBridge&) = delete;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnKeyDown(Key key, bool repeat) override;
    void OnTextInput(std::string_view utf8) override;
    void OnTextComposition(std::string_view utf8) override;

private:
    EventSystem& events_;
};

}  // namespace engine::ui
