// UIPages: the pages the flow opens and closes, named by their page-config field, through the
// kit's page manager. A configured page without a registered template gets an empty placeholder,
// so the flow runs (and tests can see which page is open) whichever screens are registered.
#pragma once

#include <string>

class UIPages {
public:
    enum class Page { Main, Settle, Settings, Defeat, FlyCoin, Present, SignIn, Emoji };

    static void Open(Page page);
    static void Close(Page page);
    static bool IsOpened(Page page);
    // The page template that the page config names for this page (the config lives for the
    // whole run; the bot asks every frame, and a copy of the path allocated each time).
    static const std::string& TemplateOf(Page page);

    // Registers an empty page template for every configured page whose template is missing.
    static void RegisterPlaceholders();
    // Finds or builds the page root canvas.
    static void InitRoot();
};
