/*
 * Maps each page value to a template path from the page config and passes that path to the kit's
 * page manager to open, close or query the page. The config is loaded on first use and kept, so
 * the references TemplateOf returns stay valid. Placeholder registration uses the same mapping, so
 * it checks the very paths that are opened later.
 */
#include "game/flow/UIPages.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/RectTransform.h"
#include "kit/pages/UIBasePage.h"
#include "kit/pages/UIConfig.h"
#include "kit/pages/UIManager.h"

namespace {

// RegisterPlaceholders walks this list: a page added to the enum must be added here and to the
// switch in TemplateOf, or it gets no placeholder.
constexpr UIPages::Page ALL_PAGES[] = {
    UIPages::Page::Main,    UIPages::Page::Settle,  UIPages::Page::Settings, UIPages::Page::Defeat,
    UIPages::Page::FlyCoin, UIPages::Page::Present, UIPages::Page::SignIn,   UIPages::Page::Emoji,
};

// The page config: the "UIConfig" asset when the game ships one, else the built-in paths.
const Vantor::UIConfig& Config() {
    static std::unique_ptr<Vantor::UIConfig> config;
    if (!config) {
        if (engine::Resources::HasJson(Vantor::UIConfig::RESOURCE_PATH)) {
            try {
                config = Vantor::UIConfig::Parse(
                    engine::Resources::RequireJson(Vantor::UIConfig::RESOURCE_PATH),
                    engine::Resources::JsonFile(Vantor::UIConfig::RESOURCE_PATH).string());
            } catch (const std::exception& e) {
                // The error leaves config null, so the defaults below fill it; the asset is then
                // not parsed again during the run.
                engine::Log::Error("UIPages: {}; the built-in page templates are used", e.what());
            }
        }
        if (!config) config = std::make_unique<Vantor::UIConfig>();
    }
    return *config;
}

}  // namespace

const std::string& UIPages::TemplateOf(Page page) {
    const Vantor::UIConfig& c = Config();
    switch (page) {
        case Page::Main:
            return c.Main;
        case Page::Settle:
            return c.Settle;
        case Page::Settings:
            return c.Settings;
        case Page::Defeat:
            return c.Defeat;
        case Page::FlyCoin:
            return c.FlyCoin;
        case Page::Present:
            return c.Present;
        case Page::SignIn:
            return c.SignIn;
        case Page::Emoji:
            return c.Emoji;
    }
    // Reached only by a value outside the named pages; static because the function returns a
    // reference.
    static const std::string none;
    return none;
}

void UIPages::Open(Page page) {
    Vantor::UIManager::Open(TemplateOf(page));
}

void UIPages::Close(Page page) {
    Vantor::UIManager::Close(TemplateOf(page));
}

bool UIPages::IsOpened(Page page) {
    return Vantor::UIManager::IsOpened(TemplateOf(page));
}

void UIPages::RegisterPlaceholders() {
    for (Page page : ALL_PAGES) {
        const std::string path = TemplateOf(page);
        // A template registered earlier is kept, so a real screen is not replaced by a bare page.
        if (engine::Resources::HasTemplate(path)) continue;
        // A bare page: it opens and closes by activation until the real screen is made.
        const std::string name(Vantor::UIManager::TemplateName(path));
        // The factory can run after this loop has ended, so it holds its own copy of the name.
        engine::Resources::RegisterTemplate(path, [name] {
            engine::GameObject* go =
                engine::GameObject::CreateWith<engine::ui::RectTransform>(name);
            go->AddComponent<Vantor::UIBasePage>();
            return go;
        });
    }
}

void UIPages::InitRoot() {
    Vantor::UIManager::InitCanvas();
}
