// UIManager: the page registry. Finds or creates the root canvas, creates each page once
// from its object template (named exactly after the template), keeps it by name, re-activates
// it on later opens, sorts pop-up pages above everything opened before them and gives each
// pop-up a dimming background from a small pool. Pages are addressed by template path; a
// template's name is the last part of its path ("UI/MainPage" -> "MainPage"), and a page
// placed in the scene under "RootCanvas" is found when its object has that name.
//
// Index: registry - opening and closing - ordering and backgrounds - debug drawer.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"

namespace engine::ui {
class Canvas;
class CanvasGroup;
}  // namespace engine::ui

namespace Vantor {

class UIBasePage;
class Pool;
class GMSurface;

class UIManager {
public:
    using PageMap = std::map<std::string, engine::Ref<UIBasePage>, std::less<>>;

    static constexpr std::string_view ROOT_CANVAS_NAME = "RootCanvas";
    static constexpr std::string_view ROOT_CANVAS_TEMPLATE = "UI/RootCanvas";
    static constexpr std::string_view POP_UP_BG_POOL = "PopUpBg";

    // ---- registry ----------------------------------------------------------------------------
    // Every registered page by its object's name.
    static const PageMap& pages() { return pages_; }
    static engine::ui::Canvas* RootCanvas() { return rootCanvas_.Get(); }
    // The sorting offset the next pop-up gets (starts at 1, only grows).
    static int DeltaSortingOrder() { return deltaSortingOrder_; }
    // "UI/MainPage" -> "MainPage".
    static std::string_view TemplateName(std::string_view pageTemplate);

    // InitCanvas, then (when the build enables the debug console) RegisterGMHelper joins the
    // console's drawers.
    static void Init();
    // Finds or creates the root canvas when it is absent; every operation below except
    // IsOpened and GetUIScaleFactor calls it first, so pages open before Init.
    static void InitCanvas();

    // ---- opening and closing -----------------------------------------------------------------
    // The page registered under the template's name, created first if needed; activated,
    // ordered, drawn after its sibling pages, then OnOpen. nullptr when the template cannot
    // be built into a page.
    static UIBasePage* Open(std::string_view pageTemplate);
    template <typename T>
    static T* Open(std::string_view pageTemplate) {
        return dynamic_cast<T*>(Open(pageTemplate));
    }
    // OnClose of the registered page; nothing for a template never opened.
    static void Close(std::string_view pageTemplate);
    // Registered and its object active by itself.
    static bool IsOpened(std::string_view pageTemplate);
    // The registered page, or nullptr (does not create it).
    static UIBasePage* GetPage(std::string_view pageTemplate);
    // The root canvas's scale factor (1 without one).
    static float GetUIScaleFactor();
    // Creates and registers a page under the root canvas.
    static UIBasePage* Instantiate(std::string_view pageTemplate);

    // ---- ordering and backgrounds ------------------------------------------------------------
    // A pop-up's own canvas goes above the root canvas and every pop-up ordered before it.
    static void UpdatePageOrder(UIBasePage* page);
    // An active dimming background from the pool (a new copy when none is free); nullptr
    // when the background template is missing.
    static engine::ui::CanvasGroup* GetPopUpBg();
    // (Re)creates the dimming-background pool under the root canvas.
    static void InitPopUpBgPool();

    // ---- debug drawer ------------------------------------------------------------------------
    // A button that hides and shows the whole UI.
    static void RegisterGMHelper(GMSurface& gui);

    // Forgets the registry, the canvas, the pool and the sorting offset (tests, new run).
    static void Reset();

private:
    static engine::ui::Canvas* FindSceneRootCanvas();
    static void RegisterPage(UIBasePage* page);

    static inline PageMap pages_;
    static inline engine::Ref<engine::ui::Canvas> rootCanvas_;
    static inline int deltaSortingOrder_ = 1;
    static inline Pool* popUpBgPool_ = nullptr;
};

}  // namespace Vantor
