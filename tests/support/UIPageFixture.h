// UIPageFixture: a fresh engine with the kit's tween instance, the pool registry, a UI system
// and page templates of every kind (plain, animated, pop-up), each with a button in the
// middle, over a full-screen "game" handler that records what reaches it.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "kit/core/Singleton.h"
#include "kit/core/TimeManager.h"
#include "kit/pages/UIBasePage.h"
#include "kit/pages/UIBasePageAnimation.h"
#include "kit/pages/UIManager.h"
#include "kit/tween/TweenManager.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace kit_ui_testing {

using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;

// A page that counts its opens and closes and has one button in its middle.
class TestPage : public Vantor::UIBasePage {
public:
    int opens = 0;
    int closes = 0;
    int clicks = 0;
    int keptField = 0;  // survives closing: the page is the same instance
    void OnOpen() override {
        ++opens;
        UIBasePage::OnOpen();
    }
    void OnClose() override {
        ++closes;
        UIBasePage::OnClose();
    }

protected:
    void Awake() override {
        GameObject* button = GameObject::CreateWith<ui::RectTransform>("button", GetGameObject());
        ui::RectTransform::Of(button)->SetSizeDelta({300, 120});
        button->AddComponent<ui::Image>();
        button->AddComponent<ui::Button>()->onClick.AddListener([this] { ++clicks; });
    }
};

// Records presses that reach the game behind the pages.
class GameTouches : public engine::Component, public ui::IPointerDownHandler {
public:
    int downs = 0;
    void OnPointerDown(ui::PointerEventData&) override { ++downs; }
};

inline GameObject* BuildPage(const char* name, bool animated, bool popUp) {
    GameObject* go = GameObject::CreateWith<ui::RectTransform>(name);
    auto* rt = ui::RectTransform::Of(go);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    if (animated) Vantor::UIBasePageAnimation::AddTo(go);
    go->AddComponent<TestPage>()->IsPopUp = popUp;
    return go;
}

class UIPageFixture : public testing_support::EngineFixture {
protected:
    UIPageFixture() {
        Vantor::SingletonBase::ResetAll();
        Vantor::UIManager::Reset();
        Vantor::TimeManager::TimeScale = 1;
        engine::Screen::SetResolution(1080, 1920);
        Vantor::TweenManager::Init(300, 30, 0, false);
        engine::Resources::RegisterTemplate("Tests/PlainPage",
                                            [] { return BuildPage("PlainPage", false, false); });
        engine::Resources::RegisterTemplate("Tests/AnimatedPage",
                                            [] { return BuildPage("AnimatedPage", true, false); });
        engine::Resources::RegisterTemplate(
            "Tests/OtherAnimatedPage", [] { return BuildPage("OtherAnimatedPage", true, false); });
        engine::Resources::RegisterTemplate("Tests/PopUp",
                                            [] { return BuildPage("PopUp", true, true); });
        engine::Resources::RegisterTemplate("Tests/PlainPopUp",
                                            [] { return BuildPage("PlainPopUp", false, true); });
        // The game's touch surface: a canvas below the pages with a full-screen handler.
        GameObject* gameCanvas = GameObject::CreateWith<ui::RectTransform>("GameCanvas");
        gameCanvas->AddComponent<ui::Canvas>()->SetSortingOrder(-10);
        GameObject* touch = GameObject::CreateWith<ui::RectTransform>("Touch", gameCanvas);
        ui::RectTransform::Of(touch)->SetAnchors({0, 0}, {1, 1});
        ui::RectTransform::Of(touch)->SetSizeDelta({0, 0});
        touch->AddComponent<ui::Image>()->SetColor(engine::Color::Clear());
        game = touch->AddComponent<GameTouches>();
        log.Clear();  // the log starts with the test
    }
    ~UIPageFixture() override {
        scene.Clear();
        Vantor::UIManager::Reset();
        Vantor::SingletonBase::ResetAll();
        engine::Resources::ClearTemplates();
        engine::Screen::Reset();
        engine::Time::SetTimeScale(1);
    }

    void Tap(Vec2 p = {540, 960}) {
        ui.Events().PointerDown(0, p);
        ui.Events().PointerUp(0, p);
    }
    static TestPage* Page(const char* path) {
        return dynamic_cast<TestPage*>(Vantor::UIManager::GetPage(path));
    }

    ui::UISystem ui{loop};
    GameTouches* game = nullptr;
    testing_support::LogCapture log;
};

}  // namespace kit_ui_testing
