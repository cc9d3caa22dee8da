// GamePages: the game's own pages on a portrait phone screen, set up as the game starts them
// (page manager, localisation, screen configuration and store link fresh, the kit's tween
// instance made, the screen templates registered) and reset afterwards. A second base of the
// fixtures over the game world that open real pages.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/flow/UIPages.h"
#include "game/screens/ScreenConfig.h"
#include "game/screens/ScreenTemplates.h"
#include "game/screens/StoreScreenLink.h"
#include "kit/core/Localization.h"
#include "kit/pages/UIManager.h"
#include "kit/tween/TweenManager.h"

namespace testing_support {

class GamePages {
protected:
    GamePages() {
        engine::Screen::SetResolution(1080, 1920);
        Vantor::UIManager::Reset();
        Vantor::Localization::Reset();
        ScreenConfig::Reset();
        StoreScreenLink::Unbind();
        // The kit's tween instance, as the kit start-up makes it (pop-up backgrounds fade).
        Vantor::TweenManager::Init(300, 30, 0, false);
        ScreenTemplates::RegisterAll();
    }
    ~GamePages() {
        StoreScreenLink::Unbind();
        Vantor::Localization::Reset();
        engine::Screen::Reset();
    }

    template <typename T>
    static T* PageOf(UIPages::Page page) {
        return dynamic_cast<T*>(Vantor::UIManager::GetPage(UIPages::TemplateOf(page)));
    }

    // Presses and releases in the middle of a button through the UI system, so covers and
    // masks count; whether the press landed on the button.
    static bool Press(engine::ui::UISystem& ui, const engine::ui::Button* button) {
        auto* rect = engine::ui::RectTransform::Of(button->GetGameObject());
        rect->Sync();
        const engine::Vec2 p = rect->WorldRect().Center();
        bool onButton = false;
        for (engine::GameObject* o = ui.Events().Raycast(p); o; o = o->Parent()) {
            onButton = onButton || o == button->GetGameObject();
        }
        ui.Events().PointerDown(0, p);
        ui.Events().PointerUp(0, p);
        return onButton;
    }
};

}  // namespace testing_support
