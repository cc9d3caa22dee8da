/*
 * Builds the review prompt, wires its buttons and ties the game's pause to its time on screen.
 * Create instantiates the template, Awake attaches the click handlers, and OnOpen pauses and
 * stores the callback. Both buttons end in Close, which resumes play, so each OnOpen should be
 * matched by one Close.
 */
#include "kit/bridge/RateCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "kit/bridge/BridgeTemplates.h"
#include "kit/bridge/CanvasBuilder.h"
#include "kit/bridge/KitServices.h"

namespace Vantor {

RateCanvas* RateCanvas::Create() {
    // Registration comes first so that Instantiate can find the template by name.
    BridgeTemplates::RegisterDefaults();
    engine::GameObject* object = engine::Instantiate(TEMPLATE);
    if (object == nullptr) return nullptr;
    return object->GetComponentInChildren<RateCanvas>(true);
}

void RateCanvas::Awake() {
    // A template lacking a button is tolerated: that button simply gets no handler.
    if (auto* b = marketBtn.Get()) b->onClick.AddListener([this] { OnMarketClick(); });
    if (auto* b = closeBtn.Get()) b->onClick.AddListener([this] { OnCloseClick(); });
}

void RateCanvas::OnOpen(std::function<void()> callback) {
    KitServices::PauseGame();
    GoToMarket = std::move(callback);
}

void RateCanvas::OnMarketClick() {
    // The callback is taken out and the member cleared before the call, so a second click finds
    // nothing to run. The explicit nullptr is needed because a moved-from std::function may still
    // hold something.
    auto callback = std::move(GoToMarket);
    GoToMarket = nullptr;
    if (callback) callback();
    Close();
}

void RateCanvas::OnCloseClick() {
    GoToMarket = nullptr;
    Close();
}

void RateCanvas::Close() {
    // Resuming has to happen here: the delayed call below counts scaled time, which stands still
    // while the game is paused.
    KitServices::StartGame();
    engine::GameObject* object = GetGameObject();
    object->SetActive(false);
    // Captures a Ref instead of a raw pointer, because the object may be gone before the delay
    // ends.
    engine::Ref<engine::GameObject> doomed = object;
    KitServices::DelayedCall(DESTROY_DELAY, [doomed] {
        if (auto* o = doomed.Get()) engine::Destroy(o);
    });
}

engine::GameObject* RateCanvas::BuildTemplate() {
    using engine::Color;
    engine::GameObject* root = CanvasBuilder::Canvas("RateCanvas", 800);
    auto* self = root->AddComponent<RateCanvas>();
    engine::GameObject* dim =
        CanvasBuilder::Panel("Dim", root, {0, 0}, {1, 1}, Color(0, 0, 0, 0.6f));
    engine::GameObject* panel =
        CanvasBuilder::Panel("Panel", dim, {0.5f, 0.5f}, {0.5f, 0.5f}, Color(1, 1, 1, 1));
    engine::ui::RectTransform::Of(panel)->SetSizeDelta({820, 620});
    engine::GameObject* title = CanvasBuilder::Panel("Title", panel, {0, 0.55f}, {1, 1});
    CanvasBuilder::Label(title, "喜欢这款游戏吗？\n给我们评个分吧！", 52, Color(0.2f, 0.2f, 0.25f));
    // Awake reads these two references, so a template has to fill them in.
    self->marketBtn = CanvasBuilder::Button("MarketButton", panel, {0, -60}, {460, 130}, "去评分",
                                            Color(0.98f, 0.6f, 0.15f));
    self->closeBtn = CanvasBuilder::Button("CloseButton", panel, {0, -220}, {460, 110}, "以后再说",
                                           Color(0.6f, 0.6f, 0.65f));
    return root;
}

}  // namespace Vantor
