// DesktopKeys: the keyboard of the desktop game. Esc closes the open panel (settings, daily
// sign-in, the pause panel itself) or else opens the pause panel; R restarts the level (the
// defeat page's Restart, or the game screen's replay); Enter and Space press the main button of
// the page in front (Collect or Next, Restart, the sign-in's claim, Resume); Ctrl+Q saves and
// quits. The store screen takes Esc before these do. Bound once by Install.
#pragma once

#include "engine/input/KeyCode.h"

class DesktopKeys {
public:
    static constexpr engine::Key RESTART_KEY = engine::Key::R;
    static constexpr engine::Key QUIT_KEY = engine::Key::Q;

    // Hooks the keys into the game controller's frame.
    static void Install();
    // This frame's keys; `back` is Esc not taken by the store. Returns whether Esc was used.
    static bool OnFrame(bool back);

    // Esc: the open panel closes, else the pause panel opens. True when something happened.
    static bool Back();
    // Enter/Space: presses the main button of the page in front; false when none is usable.
    static bool PressMainButton();
    // R, and the pause panel's Restart: the level starts over the way its buttons would.
    static bool RestartLevel();
    // Ctrl+Q, and the pause panel's Quit: progress and switches are written, then the game ends.
    static void QuitSaving();
};
