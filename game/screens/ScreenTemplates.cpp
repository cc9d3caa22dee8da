/*
 * Maps template paths to the functions that build them, then hooks the win effect to the coin
 * page's particle player. The registry is handed builders, not finished objects. Real templates go
 * in before the placeholders, because a placeholder is taken only where a path has nothing
 * registered yet.
 */
#include "game/screens/ScreenTemplates.h"

#include <string>

#include "engine/core/Resources.h"
#include "game/flow/GameController.h"
#include "game/flow/UIPages.h"
#include "game/screens/DefeatPage.h"
#include "game/screens/EmojiPage.h"
#include "game/screens/FlyCoinPage.h"
#include "game/screens/MainPage.h"
#include "game/screens/PausePage.h"
#include "game/screens/PresentPage.h"
#include "game/screens/SettingsPage.h"
#include "game/screens/SettlePage.h"
#include "game/screens/SignInPage.h"

void ScreenTemplates::RegisterAll() {
    using Page = UIPages::Page;
    using engine::Resources;
    Resources::RegisterTemplate(UIPages::TemplateOf(Page::Main), &MainPage::BuildTemplate);
    Resources::RegisterTemplate(UIPages::TemplateOf(Page::Settle), &SettlePage::BuildTemplate);
    Resources::RegisterTemplate(UIPages::TemplateOf(Page::Defeat), &DefeatPage::BuildTemplate);
    Resources::RegisterTemplate(UIPages::TemplateOf(Page::Settings), &SettingsPage::BuildTemplate);
    Resources::RegisterTemplate(UIPages::TemplateOf(Page::Present), &PresentPage::BuildTemplate);
    Resources::RegisterTemplate(UIPages::TemplateOf(Page::SignIn), &SignInPage::BuildTemplate);
    Resources::RegisterTemplate(UIPages::TemplateOf(Page::FlyCoin), &FlyCoinPage::BuildTemplate);
    Resources::RegisterTemplate(UIPages::TemplateOf(Page::Emoji),
                                [] { return EmojiPage::BuildTemplate(); });
    // The coin and pause paths come from constants of their page classes, not from
    // UIPages::TemplateOf.
    Resources::RegisterTemplate(std::string(FlyCoinPage::COIN_TEMPLATE),
                                &FlyCoinPage::BuildCoinTemplate);
    Resources::RegisterTemplate(std::string(PausePage::TEMPLATE), &PausePage::BuildTemplate);
    // A repeated call stores the same function again, so re-registering leaves this hook
    // unchanged.
    GameController::winEffect = &FlyCoinPage::PlayParticle;
    // The pages still to come open as empty pages.
    UIPages::RegisterPlaceholders();
}
