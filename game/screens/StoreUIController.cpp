/*
 * Runs the store screen. Install connects it to the rest of the game, Build creates its objects
 * and pools on first opening, and InitStoreUI fills the pages for one product type. Update
 * advances the motion by frame time: opening and closing tracks, preview fade, roulette, page
 * slide, coin count. The flags isAnimationRunning and previewAnimationPlaying are the shared locks
 * that the input handlers test. Choices and purchases go out to StoreController, and a new
 * selection comes back through its OnProductSelected event, which redraws the cells and the
 * preview.
 */
#include "game/screens/StoreUIController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/core/Resources.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/GameAudioController.h"
#include "game/flow/GameController.h"
#include "game/play/GameState.h"
#include "game/play/GameUIController.h"
#include "game/screens/ScreenConfig.h"
#include "game/screens/ScreenWidgets.h"
#include "game/core/PoolManager.h"
#include "game/play/UIController.h"
#include "game/screens/StoreAnimationConfig.h"
#include "game/screens/StoreScreenLink.h"
#include "game/store/StoreController.h"
#include "game/store/StoreDatabase.h"
#include "kit/bridge/AdSceneConfig.h"
#include "kit/bridge/AdsManager.h"
#include "kit/bridge/AnalyticsManager.h"
#include "kit/core/Localization.h"
#include "kit/core/RecordManager.h"
#include "kit/pages/UIManager.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::ui::RectTransform;
using W = ScreenWidgets;

// ---- ButtonClick
// ---------------------------------------------------------------------------------

void ButtonClick::Faces(bool active) {
    active_ = active;
    GameObject* go = GetGameObject();
    if (auto* b = go->GetComponent<engine::ui::Button>()) b->SetInteractable(active);
    engine::Transform* t = go->GetTransform();
    // The faces are told apart by child order alone, so nothing may be inserted before them. The
    // count checks let an object with one child or none still switch its button.
    if (t->ChildCount() > 0) t->GetChild(0)->GetGameObject()->SetActive(active);
    if (t->ChildCount() > 1) t->GetChild(1)->GetGameObject()->SetActive(!active);
}

void ButtonClick::BtnActive() {
    Faces(true);
}

void ButtonClick::BtnForbid() {
    Faces(false);
}

namespace Brenvale {

namespace {

constexpr float PAGE_SLIDE_SECONDS = 0.1f;
constexpr float PREVIEW_FADE_SECONDS = 0.15f;
constexpr float COUNT_SECONDS = 0.5f;
// The pages trail the finger: a drag of 100 canvas units moves them by 80.
constexpr float DRAG_FOLLOW = 0.8f;
// One full turn takes 360 / 18 = 20 seconds.
constexpr float SHINE_DEGREES_PER_SECOND = 18.0f;
// The screen's layout, in canvas units: a portrait phone.
constexpr engine::Vec2 LAYOUT_SIZE{1080, 1920};
constexpr Vec2 CELL_SIZE{225, 225};
constexpr Vec2 CELL_STEP{270, 255};

// Changes the opacity and keeps the tint. A null image is accepted and ignored.
void SetAlpha(engine::ui::Image* image, float alpha) {
    if (!image) return;
    Color c = image->GetColor();
    c.a = alpha;
    image->SetColor(c);
}

// Blends all four channels. The factor is not clamped, so an ease that overshoots 1 carries the
// colour past b.
Color Lerp(const Color& a, const Color& b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                 a.a + (b.a - a.a) * t);
}

int PageOf(const StoreProduct* product) {
    // With no product selected the store opens on the first page.
    return product ? static_cast<int>(product->page) : 0;
}

std::string TabTerm(StoreProductType type) {
    switch (type) {
        case StoreProductType::CharacterSkin:
            return "StoreCars";
        case StoreProductType::EnvironmentSkin:
            return "StorePlaces";
        case StoreProductType::PeopleSkin:
            return "StorePeople";
        case StoreProductType::CharacterParticleSkin:
            return "StoreTrails";
    }
    return "";
}

// Raises the record's purchase counter of that kind.
void CountPurchase(StoreProductType type) {
    // The record is changed in memory only; FinishRandomUnlock saves it after the coins are spent.
    auto& record = Vantor::RecordManager::Data;
    switch (type) {
        case StoreProductType::CharacterSkin:
            record.SetStoreCarBuyClickTime(record.StoreCarBuyClickTime() + 1);
            break;
        case StoreProductType::EnvironmentSkin:
            record.SetStoreEnvironmentBuyClickTime(record.StoreEnvironmentBuyClickTime() + 1);
            break;
        case StoreProductType::PeopleSkin:
            record.SetStorePeopleBuyClickTime(record.StorePeopleBuyClickTime() + 1);
            break;
        case StoreProductType::CharacterParticleSkin:
            record.SetStoreCarParticleBuyClickTime(record.StoreCarParticleBuyClickTime() + 1);
            break;
    }
}

}  // namespace

// ---- StoreTab
// ------------------------------------------------------------------------------------

void StoreTab::SetActiveState(bool selected) {
    if (auto* t = frontPanelText.Get())
        t->SetColor(selected ? frontSelectedColor : frontNeutralColor);
    if (auto* i = backPanelImage.Get())
        i->SetColor(selected ? backSelectedColor : backNeutralColor);
}

void StoreTab::OnClick() {
    StoreUIController::OnTabPressed(type);
    // The sound plays even when OnTabPressed ignores the press, as it does on the tab that is
    // already open.
    GameAudioController::PlaySound(&AudioConfig::skin);
}

// ---- StoreDragPanel
// ------------------------------------------------------------------------------

void StoreDragPanel::OnDrag(engine::ui::PointerEventData& e) {
    // Passing the press point and the current point, rather than a step since the last event, lets
    // the controller work from the whole travel, so small errors do not add up.
    if (auto* store = StoreUIController::instance.Get()) store->OnDrag(e.pressPosition, e.position);
}

void StoreDragPanel::OnEndDrag(engine::ui::PointerEventData& e) {
    if (auto* store = StoreUIController::instance.Get()) {
        store->OnEndDrag(e.pressPosition, e.position);
    }
}

// ---- StoreUIController
// ---------------------------------------------------------------------------

void StoreUIController::Install() {
    // OpenStore and IsShowing are static and can be called before the screen exists. Closing looks
    // the instance up at each call, so these callbacks do not hold on to a screen that has been
    // destroyed.
    StoreScreenLink::Bind({[] { OpenStore(); }, [] { return IsShowing(); },
                           [] {
                               if (auto* s = instance.Get()) s->CloseStoreButton();
                           }});
    GameUIController::openStore = [] { StoreScreenLink::OpenStore(); };
    // While the store shows, the back key closes it instead of leaving the game.
    GameController::backKeyTaken = [] {
        auto* s = instance.Get();
        if (!s || !IsShowing()) return false;
        s->CloseStoreButton();
        // The key counts as taken even when CloseStoreButton declines because an animation is
        // running. Otherwise back could leave the game from under an open store.
        return true;
    };
}

// Returns the live screen or builds one. The result is null when Build finds no root canvas, so
// callers have to test it.
StoreUIController* StoreUIController::Ensure() {
    if (auto* s = instance.Get()) return s;
    return Build();
}

void StoreUIController::Awake() {
    instance = this;
    // The layout's width in canvas units. Swipe lengths are measured against it, and it is the
    // least distance between pages.
    canvasWidth = 1080;
    // Without a catalogue at this point the page table stays empty, and OpenStore fills it later.
    if (StoreDatabase* db = StoreController::Database()) {
        pagesAmountForEachProductType = db->GetPagesAmountPerProducts();
    }
    // The callback captures this, so the id is kept for OnDestroy to unsubscribe with. Left
    // subscribed, the event would call into a destroyed screen.
    selectedListener = StoreController::OnProductSelected.Subscribe(
        [this](StoreProduct& product) { OnNewSkinSelected(product); });
    if (storeCanvas) storeCanvas->SetEnabled(false);
}

void StoreUIController::Start() {
    FitToScreen();
}

void StoreUIController::FitToScreen() {
    if (!safeArea) return;
    auto* root = RectTransform::Of(GetGameObject());
    const engine::Vec2 size = root->GetRect().Size();
    // Called each frame while the store shows, so it stops here unless the root's size has
    // changed. The safe area offset at the end is therefore read again only together with a new
    // size.
    if (size == fittedTo_) return;
    fittedTo_ = size;
    auto* safe = RectTransform::Of(safeArea);
    // The screen is laid out for a portrait phone; a screen shorter than that (a landscape
    // window) shows the same layout scaled to its height, so the panel never covers the preview.
    const float tall = size.x * LAYOUT_SIZE.y / LAYOUT_SIZE.x;
    // A 1920 by 1080 canvas gives tall = 1920 * 1920 / 1080, about 3413, so it takes this branch
    // with scale 1080 / 1920 = 0.5625. A 1080 by 2160 canvas gives tall = 1920 and stretches
    // instead. The half unit keeps rounding from switching an exact fit to the scaled layout.
    if (size.y + 0.5f < tall && size.y > 0) {
        safe->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        safe->SetSizeDelta(LAYOUT_SIZE);
        safeArea->GetTransform()->SetLocalScale(engine::Vec3(size.y / LAYOUT_SIZE.y));
    } else {
        safe->SetAnchors({0, 0}, {1, 1});
        safe->SetSizeDelta({0, 0});
        safeArea->GetTransform()->SetLocalScale(engine::Vec3(1));
    }
    // Below a notch or a status bar, as the game's own heads-up display sits.
    safe->SetAnchoredPosition({0.0f, -UIController::SafeAreaTopOffset()});
}

void StoreUIController::RegisterTemplates() {
    using engine::Resources;
    // The pools name these templates, so Build registers them before CreatePools. A template
    // registered earlier under the same name is kept when the screen is built again.
    Resources::RegisterTemplateIfMissing(StoreItemUI::TEMPLATE, &StoreItemUI::BuildTemplate);
    Resources::RegisterTemplateIfMissing(StorePage::TEMPLATE, &StorePage::BuildTemplate);
    Resources::RegisterTemplateIfMissing(PAGE_DOT_TEMPLATE, [] {
        GameObject* dot = W::Rect("PageDot", nullptr, W::CENTER, {0, 0}, {34, 34});
        W::Picture(dot, "ui/circle", W::INK)->SetRaycastTarget(false);
        return dot;
    });
}

void StoreUIController::CreatePools() {
    // The pools live in the scene's pool registry; a scene without one (a tool, a test scene)
    // gets it from the store.
    if (!PoolManager::Instance()) GetGameObject()->AddComponent<PoolManager>();
    // Pools are found by name, so any left under these names go first. The new ones have to hang
    // on this screen's holders, which must already exist when this runs.
    DestroyPools();
    // Idle cells wait, hidden, on the store's own canvas.
    PoolManager::AddPool(PoolSettings(STORE_ITEM_POOL_NAME, StoreItemUI::TEMPLATE, 10, true,
                                      GetTransform()));
    PoolManager::AddPool(PoolSettings(PAGES_POOL_NAME, StorePage::TEMPLATE, 3, true,
                                      pagesHolderTransform->GetTransform()));
    PoolManager::AddPool(PoolSettings(PAGE_DOT_POOL_NAME, PAGE_DOT_TEMPLATE, 3, true,
                                      pageDotsHolderTransform->GetTransform()));
}

void StoreUIController::DestroyPools() {
    for (const char* name : {STORE_ITEM_POOL_NAME, PAGES_POOL_NAME, PAGE_DOT_POOL_NAME}) {
        if (Pool* pool = PoolManager::GetPoolByName(name)) PoolManager::DestroyPool(pool);
    }
}

void StoreUIController::OnDestroy() {
    DestroyPools();
    // An id of -1 stands for no subscription, and resetting it below keeps a second call from
    // unsubscribing twice.
    if (selectedListener >= 0) StoreController::OnProductSelected.Unsubscribe(selectedListener);
    selectedListener = -1;
    // The shared pointer is cleared only when it still names this object, so an old screen
    // destroyed late does not unhook its successor.
    if (instance.Get() == this) instance = nullptr;
}

engine::ui::Canvas* StoreUIController::StoreCanvas() {
    auto* s = instance.Get();
    return s ? s->storeCanvas : nullptr;
}

bool StoreUIController::IsShowing() {
    engine::ui::Canvas* canvas = StoreCanvas();
    // The canvas being enabled is the store's open state. It stays enabled through the closing
    // animation, so this turns false only when that has ended.
    return canvas && canvas->Enabled();
}

bool StoreUIController::CanInteract() {
    auto* s = instance.Get();
    // With no store screen there is nothing animating, so the answer is yes.
    return !s || (!s->isAnimationRunning && !s->previewAnimationPlaying);
}

void StoreUIController::OpenStore() {
    StoreUIController* s = Ensure();
    if (!s || !StoreController::Database()) {
        engine::Log::Error("StoreUIController: there is no store catalogue; the store stays shut");
        return;
    }
    // The catalogue may have appeared after Awake ran, in which case the page table is still
    // empty.
    if (s->pagesAmountForEachProductType.empty()) {
        s->pagesAmountForEachProductType = StoreController::Database()->GetPagesAmountPerProducts();
    }
    s->ShowBalance();
    s->storeCanvas->SetEnabled(true);
    s->FitToScreen();
    // CurrentProductType is static, so the store comes back on the tab last shown. The picture and
    // the tint are set directly here, without the fade, because the opening stages started below
    // do their own fading.
    s->previewProduct = StoreController::GetSelectedProduct(CurrentProductType);
    if (s->previewProduct) s->previewImage->SetSprite(s->previewProduct->previewSprite);
    SetAlpha(s->previewImage, 1);
    if (s->previewProduct) s->storeBackground->SetColor(s->previewProduct->storeBackgroundColor);
    // The pages and the preview are ready before the opening stages begin to move and fade the
    // panel that holds them.
    s->InitStoreUI(CurrentProductType);
    s->StartStages(true);
    const std::string& scene = ScreenConfig::AdScenes().RVShopMoreCoins;
    Vantor::AnalyticsManager::OnRVButtonShow(scene);
    Vantor::AnalyticsManager::OnUMengGamePageEvent(ScreenConfig::AdScenes().Store, false);
}

void StoreUIController::CloseStoreButton() {
    // A close is refused while the roulette or a preview fade runs. The next line refuses it while
    // an earlier close is still counting down, since a closeTimer of zero or more means closing is
    // under way.
    if (isAnimationRunning || previewAnimationPlaying) return;
    if (!IsShowing() || closeTimer >= 0) return;
    GameAudioController::PlaySound(&AudioConfig::storeOut);
    StartStages(false);
    // Closing ends by this clock and not when the tracks run out. UpdateTracks switches the canvas
    // off after backDuration and drops whatever stage is still moving. Without a config, or with a
    // duration of zero, the store goes off in this same call.
    closeTimer = animationConfig ? animationConfig->backDuration : 0.0f;
    if (closeTimer <= 0) {
        closeTimer = -1;
        tracks.clear();
        storeCanvas->SetEnabled(false);
    }
}

namespace {

using Ease = Vantor::Ease::Type;

template <typename T>
T Mix(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}

void ScaleOf(GameObject* o, float s) {
    o->GetTransform()->SetLocalScale(engine::Vec3(s));
}

}  // namespace

// Replaces whatever tracks were running with those for opening or closing. Tracks run side by
// side, while the stages inside one track run one after another. Everything driven by the config
// is skipped when there is none; the coins panel, the close button and the glow still animate.
void StoreUIController::StartStages(bool opening) {
    tracks.clear();
    closeButtonsIn = -1;
    const StoreAnimationConfig* c = animationConfig.get();
    auto add = [this](std::vector<Stage> stages) {
        if (!stages.empty()) tracks.push_back({std::move(stages)});
    };
    GameObject* circle = storeBackground->GetGameObject();
    engine::ui::Image* background = storeBackground;
    engine::ui::Image* preview = previewImage;
    engine::ui::CanvasGroup* group = storePanelCanvasGroup;
    if (c) {
        std::vector<Stage> stages;
        for (const auto& st : opening ? c->circleScale : c->circleScaleBack) {
            // The stage data is captured by value because the lambdas outlive this loop. The start
            // function runs when the stage is reached, before its delay has passed, so the first
            // value is already on screen during the delay.
            stages.push_back({st.delay, st.duration, st.ease,
                              [circle, st] { circle->GetTransform()->SetLocalScale(st.minValue); },
                              [circle, st](float p) {
                                  circle->GetTransform()->SetLocalScale(
                                      Mix(st.minValue, st.maxValue, p));
                              }});
        }
        add(std::move(stages));
        // A vector that has been moved from holds unspecified contents, so it is cleared before it
        // is filled again.
        stages.clear();
        for (const auto& st : opening ? c->circleColor : c->circleColorBack) {
            // A white start paints white and goes to the product's tint; any other goes to white.
            auto ends = std::make_shared<std::pair<Color, Color>>();
            // The end colours are worked out when the stage starts, not here, because an earlier
            // stage may have repainted the background by then. The shared pair carries them from
            // the start function to the advance function.
            stages.push_back({st.delay, st.duration, st.ease,
                              [this, background, st, ends] {
                                  const bool white = st.minValue == Color::White();
                                  if (white) background->SetColor(Color::White());
                                  const StoreProduct* p =
                                      StoreController::GetSelectedProduct(CurrentProductType);
                                  ends->first = background->GetColor();
                                  ends->second =
                                      white && p ? p->storeBackgroundColor : Color::White();
                              },
                              [background, ends](float p) {
                                  background->SetColor(Lerp(ends->first, ends->second, p));
                              }});
        }
        add(std::move(stages));
        auto positions = [&](const std::vector<AnimationStageAnchoredPosition>& list,
                             GameObject* target) {
            std::vector<Stage> out;
            for (const auto& st : list) {
                out.push_back(
                    {st.delay, st.duration, st.ease,
                     [target, st] { RectTransform::Of(target)->SetAnchoredPosition(st.minValue); },
                     [target, st](float p) {
                         RectTransform::Of(target)->SetAnchoredPosition(
                             Mix(st.minValue, st.maxValue, p));
                     }});
            }
            return out;
        };
        add(positions(opening ? c->panelPosition : c->panelPositionBack, storePanel));
        // Despite its name, shineTransform is the whole preview area as Build sets it, so the
        // circle, rays, glow and picture move together.
        add(positions(opening ? c->previewPosition : c->previewPositionBack, shineTransform));
        stages.clear();
        for (const auto& st : opening ? c->panelFade : c->panelFadeBack) {
            stages.push_back(
                {st.delay, st.duration, st.ease, [group, st] { group->SetAlpha(st.minValue); },
                 [group, st](float p) { group->SetAlpha(Mix(st.minValue, st.maxValue, p)); }});
        }
        add(std::move(stages));
        stages.clear();
        for (const auto& st : opening ? c->previewFade : c->previewFadeBack) {
            stages.push_back(
                {st.delay, st.duration, st.ease, [preview, st] { SetAlpha(preview, st.minValue); },
                 [preview, st](float p) { SetAlpha(preview, Mix(st.minValue, st.maxValue, p)); }});
        }
        add(std::move(stages));
    }
    // The coins panel and the close button pop in and out; the glow grows in.
    auto pop = [](GameObject* o, bool in) {
        std::vector<Stage> out;
        const float a = in ? 0.0f : 1.0f, mid = 0.5f, b = in ? 1.0f : 0.0f;
        // The two halves meet at scale 0.5. Opening takes 0.2 seconds straight up to 0.5 and 0.3
        // seconds with BackOut to 1; closing takes 0.3 seconds with BackIn down to 0.5 and 0.2
        // seconds straight to 0. The second half needs no start function, as the first has left
        // the scale where it begins.
        out.push_back({0, in ? 0.2f : 0.3f, in ? Ease::Linear : Ease::BackIn,
                       [o, a] { ScaleOf(o, a); },
                       [o, a, mid](float p) { ScaleOf(o, Mix(a, mid, p)); }});
        out.push_back({0, in ? 0.3f : 0.2f, in ? Ease::BackOut : Ease::Linear, [] {},
                       [o, mid, b](float p) { ScaleOf(o, Mix(mid, b, p)); }});
        return out;
    };
    add(pop(coinsPanelTransform, opening));
    add(pop(closeButton->GetGameObject(), opening));
    // Both close controls go dead in either direction. Opening revives them half a second later
    // through closeButtonsIn; closing leaves them off until the next opening.
    closeButton->SetInteractable(false);
    backgroundCloseButton->SetInteractable(false);
    if (opening) {
        GameObject* glow = glowImage->GetGameObject();
        add({{0, 0.2f, Ease::Linear, [glow] { ScaleOf(glow, 0); },
              [glow](float p) { ScaleOf(glow, p); }}});
        closeButtonsIn = 0.5f;
    }
}

void StoreUIController::UpdateTracks(float dt) {
    for (Track& t : tracks) {
        // Time that a finished stage did not need is passed on to the next one, so a long frame
        // does not stretch the sequence. A stage of 0.2 seconds standing at 0.19 with a frame of
        // 0.05 ends with 0.04 left, and the following stage begins with that.
        float left = dt;
        while (t.index < t.stages.size()) {
            Stage& st = t.stages[t.index];
            if (!t.started) {
                st.start();
                t.started = true;
                t.time = 0;
            }
            t.time += left;
            const float end = st.delay + st.duration;
            if (t.time < end) {
                // Nothing advances during the delay, and the duration test keeps the division
                // below away from zero.
                if (t.time >= st.delay && st.duration > 0) {
                    st.advance(
                        Vantor::Ease::Interpolate((t.time - st.delay) / st.duration, st.ease));
                }
                break;
            }
            // Finishing with exactly 1 lands the value on its end even when a frame jumps past it.
            // A stage of zero length gets only this call.
            st.advance(1.0f);
            left = t.time - end;
            ++t.index;
            t.started = false;
        }
    }
    // Finished tracks are removed after the loop, so the vector is not changed while it is being
    // walked.
    tracks.erase(std::remove_if(tracks.begin(), tracks.end(),
                                [](const Track& t) { return t.index >= t.stages.size(); }),
                 tracks.end());
    if (closeButtonsIn >= 0) {
        closeButtonsIn -= dt;
        if (closeButtonsIn <= 0) {
            closeButtonsIn = -1;
            closeButton->SetInteractable(true);
            backgroundCloseButton->SetInteractable(true);
        }
    }
    if (closeTimer >= 0) {
        closeTimer -= dt;
        if (closeTimer <= 0) {
            closeTimer = -1;
            // Stages that have not finished are dropped with the canvas, so none of them carries
            // on at the next opening.
            tracks.clear();
            storeCanvas->SetEnabled(false);
        }
    }
}

void StoreUIController::ShowBalance() {
    if (coinsAmountText) coinsAmountText->SetText(std::to_string(GameState::CoinsCount()));
}

void StoreUIController::ClearPages() {
    // Cells first, back under their pool's holder, before the pages they sit on go.
    for (const char* name : {STORE_ITEM_POOL_NAME, PAGES_POOL_NAME, PAGE_DOT_POOL_NAME}) {
        if (Pool* pool = PoolManager::GetPoolByName(name)) {
            pool->ReturnToPoolEverything(name == STORE_ITEM_POOL_NAME);
        }
    }
    // These lists point at objects that have just gone back to their pools and may be handed out
    // again, so they are emptied along with them.
    pagesList.clear();
    storePages.clear();
    pageDotsImagesList.clear();
}

// Rebuilds the panel's contents for one type, both on opening and on a change of tab. Returned
// cells, pages and dots are taken from the pools again, so the old pages have to be cleared before
// the new ones are filled.
void StoreUIController::InitStoreUI(StoreProductType type) {
    // Set first, because the button, preview and page updates called below read the type from here
    // and not from a parameter.
    CurrentProductType = type;
    ClearPages();
    isAnimationRunning = false;
    // The pages a slide was heading for are gone, so it must not go on moving the holder.
    slide.running = false;
    StoreDatabase* db = StoreController::Database();
    if (!UNPARK_ASSERT(db != nullptr, "the store screen opens only with a catalogue")) return;
    const auto t = static_cast<std::size_t>(type);
    // The type's number is the index into the page table. A type beyond the table's end gets no
    // pages.
    pagesAmount = t < pagesAmountForEachProductType.size() ? pagesAmountForEachProductType[t] : 0;

    const std::string price = std::to_string(StoreDatabase::GetProductPrice(type));
    unlockRandomPriceText->SetText(price);
    unlockRandomPriceForbidText->SetText(price);
    // Both faces of the video button show the amount.
    coinsForAdsText->SetText("+" + std::to_string(db->coinsForAdsAmount));
    videoForbidText->SetText(coinsForAdsText->GetText());
    UpdateUnlockPriceButton();
    UpdateADCoinsButton();

    productsByGroupDictionary = db->GetProductsByPageDictionary(type);
    const int selectedId = StoreController::GetSelectedProductSkinID(type);
    // The store opens on the page of the selected product. With no pages the upper bound stays 0
    // instead of becoming -1, since std::clamp requires that the bounds are not reversed.
    currentPageIndex = std::clamp(PageOf(StoreController::GetSelectedProduct(type)), 0,
                                  std::max(0, pagesAmount - 1));

    // Pages lie a whole screen width apart, and at least 1080 units. With 1080, page 2 sits at x =
    // 2160 inside the holder, and the holder rests at -2160 to bring it to the middle.
    pageWidth = std::max(static_cast<float>(engine::Screen::Width()), canvasWidth);
    pagesHolderLocalPosition = {-pageWidth * static_cast<float>(currentPageIndex), 0};
    MoveHolderTo(pagesHolderLocalPosition.x);

    Pool* pages = PoolManager::GetPoolByName(PAGES_POOL_NAME);
    Pool* dots = PoolManager::GetPoolByName(PAGE_DOT_POOL_NAME);
    if (!pages || !dots) {
        engine::Log::Error("StoreUIController: the store's pools are missing; no pages to show");
        // With zero pages the loop below does not run, while the preview, the tabs and the buttons
        // are still brought up to date.
        pagesAmount = 0;
    }
    // A single page needs no dots, so neither the layout nor any dot is used for it.
    if (dotsLayout) dotsLayout->SetEnabled(pagesAmount > 1);
    for (int p = 0; p < pagesAmount; ++p) {
        GameObject* page = pages->GetPooledObject(true);
        if (!page) break;
        RectTransform::Of(page)->SetAnchoredPosition({pageWidth * static_cast<float>(p), 0});
        pagesList.push_back(page);
        if (pagesAmount > 1) {
            if (GameObject* dot = dots->GetPooledObject(true)) {
                // A reused dot keeps its old place among its siblings. Moving each one to the end
                // puts them in page order, which is the order the layout draws them in.
                dot->SetAsLastSibling();
                auto* image = dot->GetComponent<engine::ui::Image>();
                SetAlpha(image, p == currentPageIndex ? 1.0f : 0.4f);
                pageDotsImagesList.push_back(image);
            }
        }
        auto* storePage = page->GetComponent<StorePage>();
        storePage->Init(productsByGroupDictionary[static_cast<StorePageName>(p)], selectedId);
        storePages.push_back(storePage);
    }
    UpdateProductPreview();
    // No redraw is asked for, because StorePage::Init has just drawn the cells with the current
    // selection.
    UpdateCurrentPage(false);
    for (StoreTab* tab : tabsList) tab->SetActiveState(tab->type == CurrentProductType);
}

int StoreUIController::DotsShown() const {
    return static_cast<int>(pageDotsImagesList.size());
}

// The result is a copy in product order, so cell i shows product i of skinsOnCurrentPageList. The
// roulette relies on that match when it lights a cell by index. An index outside the built pages
// gives an empty list.
std::vector<StoreItemUI*> StoreUIController::CellsOfCurrentPage() const {
    if (currentPageIndex < 0 || currentPageIndex >= static_cast<int>(storePages.size())) return {};
    return storePages[static_cast<std::size_t>(currentPageIndex)]->storeItemsList;
}

// Refreshes what depends on the page in view: the dots, the two lists the roulette draws from and
// the buttons. It has to run after each change of currentPageIndex and after each purchase, or the
// roulette would work with stale indexes.
void StoreUIController::UpdateCurrentPage(bool redraw) {
    for (std::size_t i = 0; i < pageDotsImagesList.size(); ++i) {
        SetAlpha(pageDotsImagesList[i], static_cast<int>(i) == currentPageIndex ? 1.0f : 0.4f);
    }
    skinsOnCurrentPageList =
        productsByGroupDictionary[static_cast<StorePageName>(currentPageIndex)];
    closedSkinsOnCurrentPageIndexes.clear();
    // Positions on the page are stored, not product ids. With the second and fifth products locked
    // the list is {1, 4}.
    for (std::size_t i = 0; i < skinsOnCurrentPageList.size(); ++i) {
        if (!StoreController::IsProductUnlocked(*skinsOnCurrentPageList[i])) {
            closedSkinsOnCurrentPageIndexes.push_back(static_cast<int>(i));
        }
    }
    // On a page where everything is owned there is nothing left to unlock, so both buttons
    // disappear.
    const bool anyLocked = !closedSkinsOnCurrentPageIndexes.empty();
    unlockRandomButtonObject->SetActive(anyLocked);
    getCoinsButtonObject->SetActive(anyLocked);
    if (redraw) UpdatePage();
}

void StoreUIController::UpdatePage() {
    const int selectedId = StoreController::GetSelectedProductSkinID(CurrentProductType);
    // All pages are redrawn, not just the one in view, because the product that loses its outline
    // may be on another page.
    for (StorePage* page : storePages) page->UpdatePage(selectedId);
}

void StoreUIController::UpdateUnlockPriceButton() {
    // A balance equal to the price is enough.
    if (GameState::CoinsCount() < StoreDatabase::GetProductPrice(CurrentProductType)) {
        unlockRandomButton->BtnForbid();
    } else {
        unlockRandomButton->BtnActive();
    }
}

void StoreUIController::UpdateADCoinsButton() {
    // Whether a video is ready is asked here, on opening, on a tab change and after a reward, and
    // not on each frame. The result also decides whether the button pulses.
    coinBtnPulse = Vantor::AdsManager::IsRewardVideoReady();
    coinBtnTime = 0;
    if (coinBtnPulse) {
        getCoinsButton->BtnActive();
    } else {
        getCoinsButton->BtnForbid();
        // The pulse may have stopped in mid-swing, so the button is put back to its normal size.
        getCoinsButtonObject->GetTransform()->SetLocalScale(engine::Vec3(1));
    }
}

void StoreUIController::UpdateProductPreview() {
    if (StoreProduct* p = StoreController::GetSelectedProduct(CurrentProductType)) {
        // During a fade the animation owns previewProduct and swaps the picture itself at the
        // moment it is invisible. Writing here would show the new picture too early.
        if (!previewAnimationPlaying) {
            previewProduct = p;
            previewImage->SetSprite(p->previewSprite);
        }
    }
}

void StoreUIController::OnNewSkinSelected(StoreProduct&) {
    // The selection is read back from StoreController, so the product passed in is not needed.
    UpdatePage();
    UpdateProductPreview();
    GameAudioController::PlaySound(&AudioConfig::skinButton);
}

void StoreUIController::OnTabPressed(StoreProductType type) {
    StoreUIController* s = instance.Get();
    // A running roulette blocks the tabs, while a preview fade does not: ChangePreview below can
    // interrupt a fade and start over.
    if (!s || type == CurrentProductType || s->isAnimationRunning) return;
    s->InitStoreUI(type);
    // The shine is a little smaller behind trails (780 against 900 on a 900-unit preview).
    const float side = type == StoreProductType::CharacterParticleSkin ? 607.0f : 700.0f;
    // The same ratio on this layout's 700 units is 700 * 780 / 900, about 607.
    RectTransform::Of(s->shineImage->GetGameObject())->SetSizeDelta({side, side});
    s->ChangePreview(StoreController::GetSelectedProduct(type));
}

// ---- preview change
// ------------------------------------------------------------------------------

void StoreUIController::ChangePreview(StoreProduct* product) {
    if (!product) return;
    if (!previewAnimationPlaying) {
        StartPreviewChange(product);
    } else {
        // Only the newest request is kept. When several arrive during one fade, each replaces the
        // one before, and UpdatePreviewAnimation picks up the last on its next run.
        shouldKillPreviewAnimation = true;
        pendingPreview = product;
    }
}

void StoreUIController::StartPreviewChange(StoreProduct* product) {
    previewAnimationPlaying = true;
    previewProduct = product;
    previewChange.phase = 0;
    previewChange.time = 0;
    // The change starts from what is on screen now, so a picture that is already partly or fully
    // transparent does not flash back to full strength.
    previewChange.fromAlpha = previewImage->GetColor().a;
    previewChange.fromColour = storeBackground->GetColor();
    previewChange.toColour = product->storeBackgroundColor;
}

void StoreUIController::UpdatePreviewAnimation(float dt) {
    if (shouldKillPreviewAnimation) {
        // The running fade jumps to its end; the change restarts for the newest product.
        shouldKillPreviewAnimation = false;
        // The first phase fades out and so ends at 0; the second fades in and ends at 1.
        SetAlpha(previewImage, previewChange.phase == 0 ? 0.0f : 1.0f);
        storeBackground->SetColor(previewChange.toColour);
        StartPreviewChange(pendingPreview);
        pendingPreview = nullptr;
        return;
    }
    if (!previewAnimationPlaying) return;
    previewChange.time += dt;
    const float t = std::min(1.0f, previewChange.time / PREVIEW_FADE_SECONDS);
    // The old picture fades out while the background moves to the new tint. The picture is swapped
    // once it is fully transparent, and the second phase fades the new one in. Each phase takes
    // 0.15 seconds, so the store refuses cell presses and closing for about 0.3 seconds.
    if (previewChange.phase == 0) {
        SetAlpha(previewImage, previewChange.fromAlpha * (1 - t));
        storeBackground->SetColor(Lerp(previewChange.fromColour, previewChange.toColour, t));
        if (t >= 1) {
            previewImage->SetSprite(previewProduct->previewSprite);
            previewChange.phase = 1;
            previewChange.time = 0;
        }
    } else {
        SetAlpha(previewImage, t);
        if (t >= 1) previewAnimationPlaying = false;
    }
}

// ---- swiping
// -------------------------------------------------------------------------------------

engine::Color StoreUIController::BackgroundColour() const {
    return storeBackground->GetColor();
}

float StoreUIController::PagesHolderX() const {
    return RectTransform::Of(pagesHolderTransform)->AnchoredPosition().x;
}

void StoreUIController::MoveHolderTo(float x) {
    // Moves the holder object only. pagesHolderLocalPosition keeps the resting place of the
    // current page, and both drags and slides are measured from it.
    RectTransform::Of(pagesHolderTransform)->SetAnchoredPosition({x, pagesHolderLocalPosition.y});
}

void StoreUIController::OnDrag(Vec2 pressPosition, Vec2 position) {
    if (isAnimationRunning) return;
    // Pointer positions are divided by the interface scale to get canvas units, and the lower
    // limit keeps that division away from zero.
    const float scale = std::max(1e-3f, Vantor::UIManager::GetUIScaleFactor());
    // A finger put down during a slide takes over from it; otherwise both would move the holder in
    // the same frame.
    slide.running = false;
    // At scale 1, a press at x = 500 dragged to 400 puts the holder 0.8 * 100 = 80 units left of
    // its resting place.
    MoveHolderTo(pagesHolderLocalPosition.x - DRAG_FOLLOW * (pressPosition.x - position.x) / scale);
}

void StoreUIController::OnEndDrag(Vec2 pressPosition, Vec2 releasePosition) {
    if (isAnimationRunning) return;
    const float scale = std::max(1e-3f, Vantor::UIManager::GetUIScaleFactor());
    // The travel as a share of the canvas width, positive for a drag to the left, which leads to
    // the next page. A drag of 270 units to the left gives 270 / 1080 = 0.25, and that is compared
    // with the swipe threshold.
    const float a = (pressPosition.x - releasePosition.x) / scale / canvasWidth;
    const int s = a < 0 ? -1 : 1;
    const bool changes =
        std::abs(a) >= swipeThereshold &&
        ((s < 0 && currentPageIndex > 0) || (s > 0 && currentPageIndex < pagesAmount - 1));
    slide.from = PagesHolderX();
    slide.time = 0;
    // The slide runs even when the page stays the same, which brings a short drag, or one past the
    // first or last page, back to rest.
    slide.running = true;
    if (changes) {
        // The index changes before UpdateCurrentPage, which reads it. The resting place then moves
        // one page the other way: from page 0 to page 1 with a width of 1080 it goes from 0 to
        // -1080.
        currentPageIndex += s;
        UpdateCurrentPage(false);
        pagesHolderLocalPosition.x -= static_cast<float>(s) * pageWidth;
    }
    slide.to = pagesHolderLocalPosition.x;
}

void StoreUIController::StepPage(int direction) {
    if (isAnimationRunning || direction == 0) return;
    // Wheel and arrow keys are turned into a swipe of the full canvas width, so they obey the same
    // limits as a finger. Direction 1 gives a release at -1080 times the scale, and OnEndDrag
    // divides both factors out again to get a travel of 1.
    const float press = 0;
    const float release =
        -static_cast<float>(direction) * canvasWidth * Vantor::UIManager::GetUIScaleFactor();
    OnEndDrag({press, 0}, {release, 0});
}

// ---- random unlock
// -------------------------------------------------------------------------------

void StoreUIController::SetTabsInteractable(bool on) {
    for (StoreTab* tab : tabsList) {
        if (auto* b = tab->button.Get()) b->SetInteractable(on);
    }
}

// Starts the paid draw among the locked products of the page in view. Nothing is spent here:
// FinishRandomUnlock does the buying, either at once or when UpdateRoulette has come to rest.
void StoreUIController::UnlockRandomButton() {
    GameAudioController::PlayButtonAudio();
    if (closedSkinsOnCurrentPageIndexes.empty() || isAnimationRunning) return;
    if (GameState::CoinsCount() < StoreDatabase::GetProductPrice(CurrentProductType)) return;
    SetTabsInteractable(false);
    // This flag holds off drags, page steps, tab changes, cell presses and closing. The page and
    // its lists therefore stay as they are until FinishRandomUnlock clears it, which keeps the
    // picked index valid.
    isAnimationRunning = true;
    roulette = {};
    roulette.pick = closedSkinsOnCurrentPageIndexes[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(closedSkinsOnCurrentPageIndexes.size())))];
    // One locked product leaves nothing to draw, so it is bought within this call and no highlight
    // runs.
    if (closedSkinsOnCurrentPageIndexes.size() == 1) {
        FinishRandomUnlock();
        return;
    }
    for (StoreItemUI* cell : CellsOfCurrentPage()) cell->SetHighlightState(false);
    roulette.hopping = true;
    // With no wait, the first hop comes on the next update.
    roulette.wait = 0;
}

// Advances the draw by at most one step per call, each time the wait has run out: hop after hop
// with growing pauses, then one last pause, then the purchase.
void StoreUIController::UpdateRoulette(float dt) {
    if (!isAnimationRunning) return;
    roulette.wait -= dt;
    if (roulette.wait > 0) return;
    if (!roulette.hopping) {
        FinishRandomUnlock();
        return;
    }
    if (roulette.delay >= 0.5f) {
        // The last highlight stays a little before the pick.
        roulette.hopping = false;
        // A delay of 0.5 gives a last pause of 0.25 seconds, after which the branch above finishes
        // the draw.
        roulette.wait = roulette.delay * 0.5f;
        return;
    }
    GameAudioController::PlayButtonAudio();
    // The pause grows with the sum of the pauses so far. At a sum of 1 second it is 0.05 + 0.45 /
    // 3 = 0.2, and at 3 seconds it reaches 0.5, which ends the hopping.
    roulette.time += roulette.delay;
    roulette.delay = 0.05f + 0.45f * roulette.time / 3.0f;
    auto& locked = closedSkinsOnCurrentPageIndexes;
    const int next =
        locked[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(locked.size())))];
    // The pick was itself drawn from this list, so the search finds it; erase would not accept the
    // end position. The index goes back in at the end, so the list keeps the same members.
    locked.erase(std::find(locked.begin(), locked.end(), roulette.pick));
    locked.push_back(roulette.pick);
    roulette.pick = next;
    const auto cells = CellsOfCurrentPage();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i]->SetHighlightState(static_cast<int>(i) == roulette.pick);
    }
    roulette.wait = roulette.delay;
}

void StoreUIController::FinishRandomUnlock() {
    // Read before the purchase, because the price for the type is asked for again afterwards and
    // may be different by then.
    const int price = StoreDatabase::GetProductPrice(CurrentProductType);
    // The pick is a position on the page and not a product id, so it only makes sense with the
    // list that UpdateCurrentPage built for this page.
    StoreProduct* product = skinsOnCurrentPageList[static_cast<std::size_t>(roulette.pick)];
    // Coins are spent only once the purchase has gone through, so a failed one costs nothing.
    if (StoreController::TryToBuyProduct(product)) {
        CountPurchase(CurrentProductType);
        GameState::SpendCoins(price);
        // Saved after the purchase counter has been raised, so the save includes it.
        Vantor::RecordManager::Save();
        const std::string next = std::to_string(StoreDatabase::GetProductPrice(CurrentProductType));
        unlockRandomPriceText->SetText(next);
        unlockRandomPriceForbidText->SetText(next);
        ShowBalance();
        ChangePreview(product);
        // The redraw gives the product its owned look, replaces the roulette's highlight with the
        // real selection and takes the product out of the locked list.
        UpdateCurrentPage(true);
        GameAudioController::PlaySound(&AudioConfig::randomResult);
    } else {
        engine::Log::Warning("StoreUIController: product {} could not be bought; no coins spent",
                             product->id);
        // Nothing was bought, so the cells are only redrawn to replace the roulette's highlight
        // with the real selection.
        UpdatePage();
    }
    // From here on both outcomes are treated alike: the balance is compared with the price again,
    // and the tabs and the other controls come back to life.
    UpdateUnlockPriceButton();
    SetTabsInteractable(true);
    isAnimationRunning = false;
    roulette.hopping = false;
}

// ---- coins for a video
// ---------------------------------------------------------------------------

void StoreUIController::GetCoinsForAds() {
    const std::string& scene = ScreenConfig::AdScenes().RVShopMoreCoins;
    Vantor::AnalyticsManager::OnRVButtonClick(scene);
    // The video ends some time later, when the screen may already be gone. The reference then
    // gives null and the callback does nothing, where a captured this would dangle.
    engine::Ref<StoreUIController> self(this);
    Vantor::AdsManager::ShowRewardVideo(scene, scene, [self] {
        StoreUIController* s = self.Get();
        if (!s) return;
        GameAudioController::PlayButtonAudio();
        const int amount =
            StoreController::Database() ? StoreController::Database()->coinsForAdsAmount : 0;
        // The old balance is noted before CollectCoins changes it. The coins are credited at once
        // and in full; only the label climbs to the new amount over half a second.
        s->counting = {true, GameState::CoinsCount(), GameState::CoinsCount() + amount, 0};
        GameState::CollectCoins(amount);
        // The new balance may now reach the price, and another video may or may not be ready, so
        // both buttons are checked again.
        s->UpdateUnlockPriceButton();
        s->UpdateADCoinsButton();
    });
}

void StoreUIController::UnlockWithADButton() {
    GameAudioController::PlayButtonAudio();
}

// ---- frame
// ---------------------------------------------------------------------------------------

void StoreUIController::Update() {
    if (!IsShowing()) return;
    FitToScreen();
    const float dt = engine::Time::DeltaTime();
    UpdateTracks(dt);
    // UpdateTracks may have just finished a close and switched the canvas off, so the rest of the
    // frame is skipped.
    if (!IsShowing()) return;
    UpdatePreviewAnimation(dt);
    UpdateRoulette(dt);
    if (slide.running) {
        slide.time += dt;
        const float t = std::min(1.0f, slide.time / PAGE_SLIDE_SECONDS);
        MoveHolderTo(slide.from + (slide.to - slide.from) * t);
        if (t >= 1) slide.running = false;
    }
    if (shineImage) {
        // The angle is wrapped at 360 so that it stays small and keeps its precision however long
        // the store is open.
        shineAngle = std::fmod(shineAngle + SHINE_DEGREES_PER_SECOND * dt, 360.0f);
        shineImage->GetTransform()->SetLocalEulerAngles({0, 0, -shineAngle});
    }
    if (coinBtnPulse) {
        // Scale 1 -> 1.1 over a second and back, without end.
        coinBtnTime += dt;
        const float phase = std::fmod(coinBtnTime, 2.0f);
        // The time runs up and down between 0 and 1: at 3.5 seconds the phase is 1.5 and t is 0.5,
        // the same as at 0.5 seconds.
        const float t = phase < 1 ? phase : 2 - phase;
        getCoinsButtonObject->GetTransform()->SetLocalScale(
            engine::Vec3(1 + 0.1f * Vantor::Ease::Interpolate(t, Ease::QuadOutIn)));
    }
    if (counting.running) {
        counting.time += dt;
        const float t = std::min(1.0f, counting.time / COUNT_SECONDS);
        // The label is rounded to whole coins. Counting from 100 to 150, it reads 125 after a
        // quarter of a second.
        coinsAmountText->SetText(std::to_string(
            static_cast<int>(std::lround(counting.from + (counting.to - counting.from) * t))));
        if (t >= 1) counting.running = false;
    }
    // The wheel away from the user turns back a page, towards the user on.
    if (const float wheel = engine::Input::MouseScrollDelta(); wheel != 0) {
        StepPage(wheel > 0 ? -1 : 1);
    }
    // StepPage does its own checks, so a key pressed during the roulette has no effect and one
    // pressed on the last page just slides back to it.
    if (engine::Input::GetKeyDown(engine::Key::Left)) StepPage(-1);
    if (engine::Input::GetKeyDown(engine::Key::Right)) StepPage(1);
}

// ---- building
// ------------------------------------------------------------------------------------

namespace {

// A two-state button: the active face (child 0) and the forbidden face (child 1), each with
// an icon and a caption.
ButtonClick* TwoStateButton(GameObject* holder, Color colour, const std::string& icon,
                            engine::ui::Text*& activeText, engine::ui::Text*& forbidText,
                            engine::ui::Button*& button) {
    // The face objects are created in the order ButtonClick::Faces expects. The two captions and
    // the button are handed back through the reference parameters, so the caller can change the
    // texts and add its own listener.
    GameObject* object = W::Stretch("Button", holder);
    for (int face = 0; face < 2; ++face) {
        GameObject* f = W::Stretch(face == 0 ? "Active" : "Forbid", object);
        W::Picture(f, "ui/button", face == 0 ? colour : Color(0.62f, 0.64f, 0.70f), true);
        W::Icon("Icon", f, W::LEFT, {80, 6}, {90, 90}, icon);
        (face == 0 ? activeText : forbidText) =
            W::Label("Text", f, W::CENTER, {40, 6}, {230, 100}, "", 60);
    }
    button = object->AddComponent<engine::ui::Button>();
    button->SetTargetGraphic(
        object->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<engine::ui::Image>());
    button->SetPressedScale(0.94f);
    return object->AddComponent<ButtonClick>();
}

}  // namespace

// Creates the whole screen in code and returns it hidden. Siblings are added from back to front,
// so the order of the blocks below is also the drawing order. Returns null, with an error logged,
// when even initialising UIManager yields no root canvas.
StoreUIController* StoreUIController::Build() {
    engine::ConstructionScope construction;
    engine::ui::Canvas* root = Vantor::UIManager::RootCanvas();
    if (!root) {
        Vantor::UIManager::Init();
        root = Vantor::UIManager::RootCanvas();
    }
    if (!root) {
        engine::Log::Error("StoreUIController: there is no root canvas to put the store on");
        return nullptr;
    }
    GameObject* go = W::PageRoot("StoreCanvas");
    go->GetTransform()->SetParent(root->GetGameObject()->GetTransform(), false);
    RectTransform::Of(go)->SetAnchors({0, 0}, {1, 1});
    RectTransform::Of(go)->SetSizeDelta({0, 0});
    RectTransform::Of(go)->SetAnchoredPosition({0, 0});
    auto* canvas = go->AddComponent<engine::ui::Canvas>();
    canvas->SetOverrideSorting(true);
    // The store sorts 50 above the root canvas, which draws it over the root's own contents.
    canvas->SetSortingOrder(root->SortingOrder() + 50);

    // The background takes every press that no control takes.
    GameObject* shade = W::Stretch("Background", go);
    W::Picture(shade, "", Color(0.94f, 0.95f, 0.98f));
    auto* backgroundClose = shade->AddComponent<engine::ui::Button>();
    // The background fills the screen, so it should not change its look when it is pressed.
    backgroundClose->SetTransition(engine::ui::Transition::None);

    GameObject* safe = W::Stretch("SafeArea", go);
    GameObject* previewArea = W::Rect("Preview", safe, W::TOP, {0, -520}, {700, 700});
    // The circle takes its own presses, so a tap on the preview does not close the store.
    auto* circle =
        W::Picture(W::Rect("StoreBackground", previewArea, W::CENTER, {0, 0}, {640, 640}),
                   "ui/circle", Color::White());
    // Rays turning slowly behind the skin, and a soft glow under it.
    auto* shine = W::Icon("Shine", previewArea, W::CENTER, {0, 0}, {700, 700}, "ui/rays",
                          Color(1, 1, 1, 0.55f));
    shine->SetRaycastTarget(false);
    auto* glow = W::Icon("Glow", previewArea, W::CENTER, {0, 0}, {560, 560}, "ui/glow",
                         Color(1, 1, 1, 0.8f));
    glow->SetRaycastTarget(false);
    auto* preview = W::Icon("PreviewImage", previewArea, W::CENTER, {0, 0}, {560, 560}, "");
    preview->SetRaycastTarget(false);

    W::CoinCounter coins = W::Coins(safe);
    RectTransform::Of(coins.root)->SetAnchoredPosition({-200, -110});
    auto close =
        W::RoundButton("CloseButton", safe, W::TOP_LEFT, {110, -110}, 130, W::RED, "fa/times");

    GameObject* panel = W::Panel("StorePanel", safe, {0, -520}, {1040, 820});
    auto* panelGroup = panel->AddComponent<engine::ui::CanvasGroup>();
    RectTransform::Of(panel)->SetAnchors({0.5f, 0}, {0.5f, 0});
    RectTransform::Of(panel)->SetAnchoredPosition({0, 680});

    auto* controller = go->AddComponent<StoreUIController>();
    controller->storeCanvas = canvas;
    controller->animationConfig = StoreAnimationConfig::Load();
    controller->storePanel = panel;
    controller->storePanelCanvasGroup = panelGroup;
    controller->shineTransform = previewArea;
    controller->coinsPanelTransform = coins.root;
    controller->storeBackground = circle;
    controller->shineImage = shine;
    controller->glowImage = glow;
    controller->previewImage = preview;
    controller->coinsAmountText = coins.text;
    controller->closeButton = close.button;
    controller->backgroundCloseButton = backgroundClose;
    controller->safeArea = safe;
    close.button->onClick.AddListener([controller] { controller->CloseStoreButton(); });
    backgroundClose->onClick.AddListener([controller] { controller->CloseStoreButton(); });

    // Tabs across the top of the panel.
    const StoreProductType types[] = {
        StoreProductType::CharacterSkin, StoreProductType::EnvironmentSkin,
        StoreProductType::PeopleSkin, StoreProductType::CharacterParticleSkin};
    for (int i = 0; i < 4; ++i) {
        // The factors run from -1.5 to 1.5, which centres four tabs at -367.5, -122.5, 122.5 and
        // 367.5. The step of 245 leaves 15 units between tabs 230 wide.
        GameObject* t = W::Rect("Tab", panel, W::TOP, {(i - 1.5f) * 245, -70}, {230, 100});
        auto* tab = t->AddComponent<StoreTab>();
        tab->type = types[i];
        tab->backSelectedColor = W::BLUE;
        tab->backNeutralColor = Color(0.88f, 0.90f, 0.95f);
        tab->frontSelectedColor = Color::White();
        tab->frontNeutralColor = W::INK;
        tab->backPanelImage = W::Picture(t, "ui/pill", tab->backNeutralColor, true);
        tab->frontPanelText =
            W::TermLabel("Text", t, W::CENTER, {0, 2}, {220, 90}, TabTerm(types[i]), 44, W::INK);
        tab->button = t->AddComponent<engine::ui::Button>();
        tab->button->SetTargetGraphic(tab->backPanelImage.Get());
        tab->button->onClick.AddListener([tab] { tab->OnClick(); });
        controller->tabsList.push_back(tab);
    }

    // The pages area: drags anywhere on it swipe the pages.
    GameObject* dragArea = W::Rect("DragPanel", panel, W::CENTER, {0, 40}, {1040, 580});
    // A fully transparent picture draws nothing but gives the area a surface on which pointer
    // presses can land, so drags reach StoreDragPanel.
    W::Picture(dragArea, "", Color(1, 1, 1, 0));
    dragArea->AddComponent<StoreDragPanel>();
    // The neighbouring pages wait outside the panel; on a wide screen they would show beside it.
    dragArea->AddComponent<engine::ui::Mask>();
    controller->pagesHolderTransform =
        W::Rect("PagesHolder", dragArea, W::CENTER, {0, 0}, {1040, 580});
    controller->pageDotsHolderTransform =
        W::Rect("PageDots", panel, W::BOTTOM, {0, 172}, {300, 40});
    controller->dotsLayout =
        controller->pageDotsHolderTransform->AddComponent<engine::ui::HorizontalLayoutGroup>();
    controller->dotsLayout->SetSpacing(22);
    controller->dotsLayout->SetChildAlignment(engine::ui::TextAnchor::MiddleCenter);
    // The layout only places the dots. With these four settings off they keep the 34-unit size
    // from their template and stay close together instead of spreading over the holder.
    controller->dotsLayout->SetChildControlWidth(false);
    controller->dotsLayout->SetChildControlHeight(false);
    controller->dotsLayout->SetChildForceExpandWidth(false);
    controller->dotsLayout->SetChildForceExpandHeight(false);

    // The two buttons under the pages.
    controller->unlockRandomButtonObject =
        W::Rect("UnlockRandomButton", panel, W::BOTTOM, {-230, 88}, {400, 126});
    engine::ui::Button* unlock = nullptr;
    controller->unlockRandomButton = TwoStateButton(
        controller->unlockRandomButtonObject, W::GREEN, "icon/coin",
        controller->unlockRandomPriceText, controller->unlockRandomPriceForbidText, unlock);
    unlock->onClick.AddListener([controller] { controller->UnlockRandomButton(); });

    controller->getCoinsButtonObject =
        W::Rect("GetCoinsButton", panel, W::BOTTOM, {230, 88}, {400, 126});
    engine::ui::Button* video = nullptr;
    engine::ui::Text* videoForbid = nullptr;
    controller->getCoinsButton =
        TwoStateButton(controller->getCoinsButtonObject, W::ORANGE, "fa/play-circle",
                       controller->coinsForAdsText, videoForbid, video);
    video->onClick.AddListener([controller] { controller->GetCoinsForAds(); });
    controller->videoForbidText = videoForbid;

    // The order matters: the pools refer to the templates by name and hang on the page and dot
    // holders created above.
    RegisterTemplates();
    controller->CreatePools();
    // Stays hidden until OpenStore has filled the pages.
    canvas->SetEnabled(false);
    return controller;
}

}  // namespace Brenvale
