/*
 * Holds one root canvas, a registry of pages by name and a pool of pop-up backgrounds, and opens
 * and closes pages with them. Open, Close, Instantiate and GetPopUpBg first call InitCanvas, which
 * does nothing while a root canvas is held and otherwise adopts the scene's canvas or builds one
 * from the template. Open reuses a registered page or instantiates it, orders it and calls its
 * OnOpen, which for a pop-up comes back to GetPopUpBg. Closing leaves the page registered, so the
 * next Open reuses it.
 */
#include "kit/pages/UIManager.h"

#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "kit/bridge/BuildConfig.h"
#include "kit/bridge/GMSurface.h"
#include "kit/bridge/KitServices.h"
#include "kit/pages/PopUpBg.h"
#include "kit/pages/UIBasePage.h"
#include "kit/pool/PoolManager.h"

namespace Vantor {
namespace {

// The root canvas used when the scene has none: camera-space, scaled so the portrait
// reference resolution always fits the screen.
engine::GameObject* BuildDefaultRootCanvas() {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::ui::RectTransform>(
        std::string(UIManager::ROOT_CANVAS_NAME));
    go->AddComponent<engine::ui::Canvas>()->SetRenderMode(
        engine::ui::RenderMode::ScreenSpaceCamera);
    auto* scaler = go->AddComponent<engine::ui::CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    // A landscape window: the pages are as wide as on a phone but need only this height.
    scaler->SetLandscapeReferenceResolution({1080, 1400});
    scaler->SetScreenMatchMode(engine::ui::ScreenMatchMode::Expand);
    return go;
}

// Fills in only missing templates, so repeated calls do no harm. InitPopUpBgPool calls it too,
// because a canvas found in the scene never reaches the call in InitCanvas.
void RegisterDefaultTemplates() {
    engine::Resources::RegisterTemplateIfMissing(UIManager::ROOT_CANVAS_TEMPLATE,
                                                 &BuildDefaultRootCanvas);
    PopUpBg::RegisterDefaultTemplate();
}

}  // namespace

// ---- registry ----------------------------------------------------------------------------

std::string_view UIManager::TemplateName(std::string_view pageTemplate) {
    // "UI/MainPage" gives "MainPage"; a path without a slash is returned whole. The result is a
    // view into the argument and must not outlive it.
    const size_t slash = pageTemplate.rfind('/');
    return slash == std::string_view::npos ? pageTemplate : pageTemplate.substr(slash + 1);
}

// The key is the object's name, so a page placed in the scene must be named like the last part of
// its template path for GetPage to find it.
void UIManager::RegisterPage(UIBasePage* page) {
    const std::string& name = page->GetGameObject()->Name();
    auto it = pages_.find(name);
    // Registering the same page again is fine, and an entry whose reference has become empty is
    // replaced.
    if (it != pages_.end() && it->second && it->second.Get() != page) {
        engine::Log::Error(
            "UIManager: a page named '{}' is registered already; the second is ignored", name);
        return;
    }
    pages_[name] = page;
}

UIBasePage* UIManager::GetPage(std::string_view pageTemplate) {
    const auto it = pages_.find(TemplateName(pageTemplate));
    // An empty reference also gives nullptr, which makes Open create the page anew.
    return it == pages_.end() ? nullptr : it->second.Get();
}

engine::ui::Canvas* UIManager::FindSceneRootCanvas() {
    if (!engine::Scene::HasCurrent()) return nullptr;
    engine::GameObject* go = engine::Scene::Current().Find(ROOT_CANVAS_NAME);
    return go ? go->GetComponent<engine::ui::Canvas>() : nullptr;
}

void UIManager::Init() {
    InitCanvas();
    const BuildConfig* build = KitServices::Build();
    // With no build configuration the debug button is left out.
    if (build != nullptr && build->IsGMEnabled) {
        KitServices::AddGMDrawer([](GMSurface& gui) { RegisterGMHelper(gui); });
    }
}

void UIManager::InitCanvas() {
    // While the reference holds this is the whole call; once it is empty, everything below is
    // rebuilt.
    if (rootCanvas_) return;
    // The old entries belong to the previous canvas and would block or shadow the pages registered
    // next.
    pages_.clear();
    if (engine::ui::Canvas* found = FindSceneRootCanvas()) {
        rootCanvas_ = found;
        found->GetGameObject()->SetActive(true);
        // A camera set in the scene is kept; only a missing one is filled in.
        if (!found->WorldCamera()) found->SetWorldCamera(engine::Camera::Main());
        found->SetPlaneDistance(1);
        std::vector<UIBasePage*> scenePages;
        // The pages are gathered before the loop, so deactivating them cannot disturb the search.
        found->GetGameObject()->GetComponentsInChildren<UIBasePage>(scenePages, false);
        for (UIBasePage* page : scenePages) {
            UpdatePageOrder(page);
            // Scene pages start closed until Open activates them. A page with a duplicate name is
            // hidden as well, though RegisterPage then ignores it.
            page->GetGameObject()->SetActive(false);
            RegisterPage(page);
        }
        InitPopUpBgPool();
    }
    if (rootCanvas_) return;

    pages_.clear();
    RegisterDefaultTemplates();
    engine::GameObject* go = engine::Instantiate(ROOT_CANVAS_TEMPLATE);
    engine::ui::Canvas* canvas = go ? go->GetComponent<engine::ui::Canvas>() : nullptr;
    // On failure the object is destroyed and rootCanvas_ stays empty, so Instantiate and Open
    // return nullptr.
    if (!UNPARK_ASSERT(canvas,
                       "UIManager: the template '{}' has no Canvas; build the root canvas "
                       "template with a Canvas on its root object",
                       ROOT_CANVAS_TEMPLATE)) {
        if (go) engine::Destroy(go);
        return;
    }
    // Must be set before InitPopUpBgPool, which creates no pool without a root canvas.
    rootCanvas_ = canvas;
    canvas->SetWorldCamera(engine::Camera::Main());
    canvas->SetPlaneDistance(1);
    go->GetTransform()->SetPosition({0, 0, 0});
    InitPopUpBgPool();
}

// ---- opening and closing -------------------------------------------------------------------

UIBasePage* UIManager::Instantiate(std::string_view pageTemplate) {
    InitCanvas();
    if (!rootCanvas_) return nullptr;
    engine::GameObject* go = engine::Instantiate(pageTemplate, rootCanvas_->GetGameObject());
    if (!go) return nullptr;
    auto* page = go->GetComponent<UIBasePage>();
    if (!UNPARK_ASSERT(page,
                       "UIManager: the template '{}' has no page component; add a "
                       "UIBasePage subclass to the template's root object",
                       pageTemplate)) {
        engine::Destroy(go);
        return nullptr;
    }
    // The page needs a canvas on its own object; one already in the template is kept.
    if (!go->GetComponent<engine::ui::Canvas>()) go->AddComponent<engine::ui::Canvas>();
    // Renaming has to come before RegisterPage, which takes the object's name as the key.
    go->SetName(std::string(TemplateName(pageTemplate)));
    go->SetActive(true);
    RegisterPage(page);
    return page;
}

UIBasePage* UIManager::Open(std::string_view pageTemplate) {
    InitCanvas();
    UIBasePage* page = GetPage(pageTemplate);
    if (page) {
        page->GetGameObject()->SetActive(true);
        // A reopened pop-up takes a fresh sorting order, placing it above pop-ups opened since its
        // last use.
        UpdatePageOrder(page);
    } else {
        page = Instantiate(pageTemplate);
        if (!page) return nullptr;
        UpdatePageOrder(page);
    }
    // Goes before OnOpen, which positions the background relative to the page's sibling index.
    page->GetGameObject()->SetAsLastSibling();
    page->OnOpen();
    return page;
}

void UIManager::Close(std::string_view pageTemplate) {
    InitCanvas();
    // A page that was never registered is ignored. With an animator, OnClose only starts the
    // closing, and the page is deactivated later by OnCloseDone.
    if (UIBasePage* page = GetPage(pageTemplate)) page->OnClose();
}

bool UIManager::IsOpened(std::string_view pageTemplate) {
    const UIBasePage* page = GetPage(pageTemplate);
    // Stays true while the closing animation plays. It reads the page's own flag, so hiding the
    // root canvas does not count as closing.
    return page && page->GetGameObject()->ActiveSelf();
}

float UIManager::GetUIScaleFactor() {
    // Reports 1 while there is no root canvas, and does not create one.
    return rootCanvas_ ? rootCanvas_->ScaleFactor() : 1.0f;
}

// ---- ordering and backgrounds --------------------------------------------------------------

void UIManager::UpdatePageOrder(UIBasePage* page) {
    // Other pages get no sorting order of their own here and are ordered by sibling position.
    if (!page || !page->IsPopUp) return;
    // InitCanvas itself calls this method for scene pages; that does not recurse, because it has
    // set rootCanvas_ by then.
    InitCanvas();
    engine::ui::Canvas* root = rootCanvas_.Get();
    if (!root) return;
    auto* canvas = page->GetGameObject()->RequireComponent<engine::ui::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingLayerId(root->SortingLayerId());
    canvas->SetSortingLayerName(root->SortingLayerName());
    // With a root order of 0 after Reset, the first pop-up gets 1 and the next 2. The counter is
    // not lowered on closing, so a later pop-up ranks above the earlier ones.
    canvas->SetSortingOrder(root->SortingOrder() + deltaSortingOrder_);
    ++deltaSortingOrder_;
}

// Replaces the pool rather than reusing it, since an old one may be tied to a canvas that is no
// longer the root. Without a root canvas the old pool is still removed and none is created.
void UIManager::InitPopUpBgPool() {
    // The registry may have been rebuilt since: look the pool up by name, not by pointer.
    if (Pool* old = PoolManager::GetPoolByName(POP_UP_BG_POOL)) PoolManager::DestroyPool(old);
    popUpBgPool_ = nullptr;
    if (!rootCanvas_) return;
    RegisterDefaultTemplates();
    PoolSettings settings;
    settings.name = std::string(POP_UP_BG_POOL);
    settings.type = Pool::PoolType::Single;
    settings.singlePoolTemplate = std::string(PopUpBg::TEMPLATE);
    settings.size = 1;
    settings.autoSizeIncrement = true;
    // Backgrounds live beside the pages under the root canvas, which UIBasePage::OnOpen needs to
    // slot one directly beneath its page.
    settings.objectsContainer = rootCanvas_->GetTransform();
    popUpBgPool_ = PoolManager::AddPool(settings);
}

engine::ui::CanvasGroup* UIManager::GetPopUpBg() {
    InitCanvas();
    // The cached pointer may refer to a pool that is gone, so it is only compared with the
    // registered one and not used until the two match.
    if (!popUpBgPool_ || PoolManager::GetPoolByName(POP_UP_BG_POOL) != popUpBgPool_)
        InitPopUpBgPool();
    if (!popUpBgPool_) return nullptr;
    engine::GameObject* bg = popUpBgPool_->GetPooledObject(true);
    auto* group = bg ? bg->GetComponent<engine::ui::CanvasGroup>() : nullptr;
    // The check passes when the pool gave no object, as that says nothing about the template. In
    // both cases the caller gets nullptr and the pop-up opens without dimming.
    UNPARK_ASSERT(!bg || group,
                  "UIManager: the template '{}' has no CanvasGroup; add one to its root object",
                  PopUpBg::TEMPLATE);
    return group;
}

// ---- debug drawer --------------------------------------------------------------------------

void UIManager::RegisterGMHelper(GMSurface& gui) {
    gui.Space(10);
    // The button toggles the root canvas object, hiding or showing all pages beneath it without
    // changing their own active flags.
    if (gui.Button("隐藏 / 显示 UI")) {
        if (engine::ui::Canvas* root = rootCanvas_.Get()) {
            engine::GameObject* go = root->GetGameObject();
            go->SetActive(!go->ActiveSelf());
        }
    }
    gui.Space(10);
}

void UIManager::Reset() {
    // Only the references are dropped; no object or pool is destroyed here. A pool left under the
    // same name is removed by the next InitPopUpBgPool.
    pages_.clear();
    rootCanvas_.Reset();
    deltaSortingOrder_ = 1;
    popUpBgPool_ = nullptr;
}

}  // namespace Vantor
