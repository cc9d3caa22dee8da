// StoreScreenLink: how the pages reach the store screen, which is bound here when it exists:
// open it (the main page's shop button), ask whether it is showing and close it (the
// level-complete and defeat pages close it when they open). Unbound, opening logs that there
// is no store screen and the other two do nothing.
#pragma once

#include <functional>

class StoreScreenLink {
public:
    struct Screen {
        std::function<void()> openStore;         // StoreUIController.OpenStore
        std::function<bool()> isShowing;         // the store screen is on
        std::function<void()> closeStoreButton;  // StoreUIController.CloseStoreButton
    };

    static void Bind(Screen screen);
    static void Unbind() { Bind({}); }

    static void OpenStore();
    static bool IsShowing();
    static void CloseStoreButton();
    // Closes the store screen when it is showing.
    static void CloseIfShowing();
};
