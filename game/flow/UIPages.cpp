#include "game/flow/UIPages.h"

#include <set>

namespace {

// Which pages are open, until the kit's page manager takes over.
std::set<UIPages::Page>& OpenPages() {
    static std::set<UIPages::Page> pages;
    return pages;
}

}  // namespace

void UIPages::Open(Page page) {
    OpenPages().insert(page);
}

void UIPages::Close(Page page) {
    OpenPages().erase(page);
}

bool UIPages::IsOpened(Page page) {
    return OpenPages().count(page) > 0;
}

std::string UIPages::TemplateOf(Page page) {
    switch (page) {
        case Page::Main:
            return "UI/MainPage";
        case Page::Settle:
            return "UI/SettlePage";
        case Page::Settings:
            return "UI/SettingsPage";
        case Page::Defeat:
            return "UI/DefeatPage";
        case Page::FlyCoin:
            return "UI/FlyCoinPage";
        case Page::Present:
            return "UI/PresentPage";
        case Page::SignIn:
            return "UI/SignInPage";
        case Page::Emoji:
            return "UI/EmojiPage";
    }
    return {};
}

void UIPages::RegisterPlaceholders() {}

void UIPages::InitRoot() {
    OpenPages().clear();
}
