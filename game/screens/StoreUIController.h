// StoreUIController: the store screen on its own canvas (not a page of the page manager): tabs
// per product type, swipeable pages of product cells with page dots, the preview of the selected
// skin over a tinted circle, the random unlock with its roulette and the coins-for-video button.
// Shown and hidden by enabling its canvas; built in the current scene on the first OpenStore.
// Desktop: the mouse drags pages, the wheel and the left/right keys change page, Esc closes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "game/screens/StoreItemUI.h"
#include "game/screens/StorePage.h"
#include "game/store/StoreProduct.h"
#include "game/store/StoreProductType.h"
#include "kit/tween/Ease.h"

class StoreAnimationConfig;

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Canvas;
class CanvasGroup;
class HorizontalLayoutGroup;
class Image;
class Text;
}  // namespace engine::ui

// A button with two faces: child 0 shows while it can be pressed, child 1 while forbidden.
class ButtonClick : public engine::Component {
public:
    void BtnActive();
    void BtnForbid();
    bool IsActive() const { return active_; }

private:
    void Faces(bool active);
    bool active_ = true;
};

namespace Brenvale {

class StoreUIController;

// One type tab: its colours selected and neutral, and what it colours.
class StoreTab : public engine::Component {
public:
    StoreProductType type = StoreProductType::CharacterSkin;
    engine::Color frontSelectedColor = engine::Color::White();
    engine::Color frontNeutralColor = engine::Color::White();
    engine::Color backSelectedColor = engine::Color::White();
    engine::Color backNeutralColor = engine::Color::White();
    engine::Ref<engine::ui::Image> backPanelImage;
    engine::Ref<engine::ui::Text> frontPanelText;
    engine::Ref<engine::ui::Button> button;

    void SetActiveState(bool selected);
    void OnClick();
};

// Forwards drags on the pages area to the store screen.
class StoreDragPanel : public engine::Component,
                       public engine::ui::IBeginDragHandler,
                       public engine::ui::IDragHandler,
                       public engine::ui::IEndDragHandler {
public:
    void OnBeginDrag(engine::ui::PointerEventData&) override {}
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;
};

class StoreUIController : public engine::Component {
public:
    static constexpr const char* STORE_ITEM_POOL_NAME = "StoreItem";
    static constexpr const char* PAGES_POOL_NAME = "StorePage";
    static constexpr const char* PAGE_DOT_POOL_NAME = "PageDot";
    static constexpr const char* PAGE_DOT_TEMPLATE = "Store/PageDot";

    static inline engine::Ref<StoreUIController> instance;
    static inline StoreProductType CurrentProductType = StoreProductType::CharacterSkin;

    float swipeThereshold = 0.2f;
    // The open and close stages ("StoreAnimationConfig" when not set); without them the store
    // shows and hides at once.
    std::shared_ptr<StoreAnimationConfig> animationConfig;

    // Binds the store screen to StoreScreenLink and the heads-up display's shop button.
    static void Install();
    // The store screen of the current scene, built when there is none.
    static StoreUIController* Ensure();

    static void OpenStore();
    void CloseStoreButton();
    static engine::ui::Canvas* StoreCanvas();
    static bool IsShowing();
    static void OnTabPressed(StoreProductType type);
    void UnlockRandomButton();
    void GetCoinsForAds();
    void UnlockWithADButton();
    void OpenStoreButtonDev() { OpenStore(); }
    static bool CanInteract();

    // Page swiping; positions in screen pixels.
    void OnDrag(engine::Vec2 pressPosition, engine::Vec2 position);
    void OnEndDrag(engine::Vec2 pressPosition, engine::Vec2 releasePosition);
    // One page left (-1) or right (+1), as a full swipe would (wheel and arrow keys).
    void StepPage(int direction);

    // ---- what tests and the preview look at ----------------------------------------------------
    int PagesAmount() const { return pagesAmount; }
    int CurrentPageIndex() const { return currentPageIndex; }
    int DotsShown() const;
    const std::vector<engine::GameObject*>& Pages() const { return pagesList; }
    std::vector<StoreItemUI*> CellsOfCurrentPage() const;
    engine::GameObject* UnlockRandomButtonObject() const { return unlockRandomButtonObject; }
    engine::GameObject* GetCoinsButtonObject() const { return getCoinsButtonObject; }
    ButtonClick* UnlockButton() const { return unlockRandomButton; }
    engine::ui::Text* UnlockPriceText() const { return unlockRandomPriceText; }
    engine::ui::Text* CoinsAmountText() const { return coinsAmountText; }
    engine::ui::Image* PreviewImage() const { return previewImage; }
    engine::ui::Button* CloseButton() const { return closeButton; }
    const std::vector<StoreTab*>& Tabs() const { return tabsList; }
    float PagesHolderX() const;
    float RestingX() const { return pagesHolderLocalPosition.x; }
    float PageWidth() const { return pageWidth; }
    bool IsAnimationRunning() const { return isAnimationRunning; }
    bool PreviewAnimationPlaying() const { return previewAnimationPlaying; }
    // Staged animations still running (open or close).
    bool StagesRunning() const { return !tracks.empty(); }
    engine::GameObject* StorePanel() const { return storePanel; }
    bool CoinsButtonPulses() const { return coinBtnPulse; }
    engine::Color BackgroundColour() const;
    const StoreProduct* PreviewProduct() const { return previewProduct; }

    // Builds the canvas with its widgets in the current scene.
    static StoreUIController* Build();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    friend class StoreItemUI;
    void InitStoreUI(StoreProductType type);
    void UpdateCurrentPage(bool redraw);
    void UpdatePage();
    void UpdateUnlockPriceButton();
    void UpdateADCoinsButton();
    void UpdateProductPreview();
    void ChangePreview(StoreProduct* product);
    void StartPreviewChange(StoreProduct* product);
    void OnNewSkinSelected(StoreProduct& product);
    void ClearPages();
    void ShowBalance();
    void FinishRandomUnlock();
    void SetTabsInteractable(bool on);
    void MoveHolderTo(float x);
    void UpdatePreviewAnimation(float dt);
    void UpdateRoulette(float dt);
    // The "StoreItem", "StorePage" and "PageDot" pools, made once the holders exist.
    void CreatePools();
    void DestroyPools();
    static void RegisterTemplates();
    // Scales the portrait layout into a screen shorter than it (after a size change).
    void FitToScreen();
    engine::Vec2 fittedTo_{-1, -1};

    // Widgets (set by Build).
    engine::ui::Canvas* storeCanvas = nullptr;
    engine::ui::Image* storeBackground = nullptr;
    engine::ui::Image* shineImage = nullptr;
    engine::ui::Image* previewImage = nullptr;
    engine::ui::Image* glowImage = nullptr;
    engine::GameObject* pagesHolderTransform = nullptr;
    engine::GameObject* pageDotsHolderTransform = nullptr;
    engine::ui::HorizontalLayoutGroup* dotsLayout = nullptr;
    // Moved down by the screen's safe-area offset on the first frame.
    engine::GameObject* safeArea = nullptr;
    engine::GameObject* unlockRandomButtonObject = nullptr;
    engine::GameObject* getCoinsButtonObject = nullptr;
    engine::ui::Text* unlockRandomPriceText = nullptr;
    engine::ui::Text* unlockRandomPriceForbidText = nullptr;
    engine::ui::Text* coinsForAdsText = nullptr;
    engine::ui::Text* videoForbidText = nullptr;
    engine::ui::Text* coinsAmountText = nullptr;
    engine::ui::Button* closeButton = nullptr;
    engine::ui::Button* backgroundCloseButton = nullptr;
    std::vector<StoreTab*> tabsList;
    ButtonClick* unlockRandomButton = nullptr;
    ButtonClick* getCoinsButton = nullptr;

    // State.
    int selectedListener = -1;
    std::vector<int> pagesAmountForEachProductType;
    std::map<StorePageName, std::vector<StoreProduct*>> productsByGroupDictionary;
    std::vector<engine::GameObject*> pagesList;
    std::vector<StorePage*> storePages;
    std::vector<engine::ui::Image*> pageDotsImagesList;
    std::vector<StoreProduct*> skinsOnCurrentPageList;
    std::vector<int> closedSkinsOnCurrentPageIndexes;
    int pagesAmount = 0;
    int currentPageIndex = 0;
    engine::Vec2 pagesHolderLocalPosition{0, 0};
    float canvasWidth = 1080;
    float pageWidth = 1080;
    bool isAnimationRunning = false;
    // The coins-for-video button pulses while a video is ready.
    bool coinBtnPulse = false;
    float shineAngle = 0;
    float coinBtnTime = 0;
    bool previewAnimationPlaying = false;
    bool shouldKillPreviewAnimation = false;

    // Staged animations: each track runs its stages one after the other.
    struct Stage {
        float delay = 0, duration = 0;
        Vantor::Ease::Type ease = Vantor::Ease::Type::Linear;
        std::function<void()> start;         // sets the start value
        std::function<void(float)> advance;  // eased progress 0..1
    };
    struct Track {
        std::vector<Stage> stages;
        std::size_t index = 0;
        float time = 0;
        bool started = false;
    };
    std::vector<Track> tracks;
    float closeTimer = -1;      // seconds until the canvas goes off; < 0: not closing
    float closeButtonsIn = -1;  // seconds until the close buttons work again
    void StartStages(bool opening);
    void UpdateTracks(float dt);
    engine::GameObject* storePanel = nullptr;
    engine::GameObject* shineTransform = nullptr;
    engine::GameObject* coinsPanelTransform = nullptr;
    engine::ui::CanvasGroup* storePanelCanvasGroup = nullptr;

    // The holder's slide to a page: from, to, time.
    struct Slide {
        bool running = false;
        float from = 0, to = 0, time = 0;
    } slide;
    // The preview change: phase 0 fade out, 1 fade in.
    struct PreviewChange {
        int phase = 0;
        float time = 0;
        float fromAlpha = 1;
        engine::Color fromColour, toColour;
    } previewChange;
    StoreProduct* previewProduct = nullptr;
    StoreProduct* pendingPreview = nullptr;
    // The roulette of the random unlock.
    struct Roulette {
        int pick = 0;
        float delay = 0.05f;
        float time = 0;
        float wait = 0;
        bool hopping = false;
    } roulette;
    // The counting balance after a video.
    struct Counting {
        bool running = false;
        int from = 0, to = 0;
        float time = 0;
    } counting;
};

}  // namespace Brenvale
