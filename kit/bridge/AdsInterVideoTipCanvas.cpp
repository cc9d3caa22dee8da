/*
 * Shows a short notice and, after a delay, runs the callback that starts the ad. Show stores the
 * callback and the start time and activates the object; Update measures the elapsed time, fires
 * the callback once and then deactivates the object.
 */
#include "kit/bridge/AdsInterVideoTipCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "kit/bridge/BridgeTemplates.h"
#include "kit/bridge/CanvasBuilder.h"

namespace Vantor {

AdsInterVideoTipCanvas* AdsInterVideoTipCanvas::Create() {
    BridgeTemplates::RegisterDefaults();
    engine::GameObject* object = engine::Instantiate(TEMPLATE);
    if (object == nullptr) return nullptr;
    return object->GetComponentInChildren<AdsInterVideoTipCanvas>(true);
}

void AdsInterVideoTipCanvas::Awake() {
    GetGameObject()->Root()->DontDestroyOnLoad();
    GetGameObject()->SetActive(false);
}

// Calling this again while the notice is up replaces a callback that has not run yet and restarts
// both delays.
void AdsInterVideoTipCanvas::Show(std::function<void()> callback) {
    OnFullScreenVideoTipShowed = std::move(callback);
    // Unscaled time keeps counting when the game's time scale is 0.
    openTime = engine::Time::UnscaledTime();
    GetGameObject()->SetActive(true);
}

void AdsInterVideoTipCanvas::Update() {
    const double elapsed = engine::Time::UnscaledTime() - openTime;
    if (elapsed > REQUEST_DELAY && OnFullScreenVideoTipShowed) {
        // Emptied before the call, so later frames do not fire it again.
        auto callback = std::move(OnFullScreenVideoTipShowed);
        OnFullScreenVideoTipShowed = nullptr;
        callback();
    }
    // Checked after the callback: if a slow frame jumps from 0.9 s to 1.6 s, the ad is still
    // requested before the notice hides.
    if (elapsed > HIDE_DELAY) GetGameObject()->SetActive(false);
}

engine::GameObject* AdsInterVideoTipCanvas::BuildTemplate() {
    using engine::Color;
    engine::GameObject* root = CanvasBuilder::Canvas("AdsInterVideoTipCanvas", 850);
    root->AddComponent<AdsInterVideoTipCanvas>();
    engine::GameObject* dim =
        CanvasBuilder::Panel("Dim", root, {0, 0}, {1, 1}, Color(0, 0, 0, 0.5f));
    engine::GameObject* panel = CanvasBuilder::Panel("Panel", dim, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                     Color(0.15f, 0.15f, 0.18f, 0.95f));
    engine::ui::RectTransform::Of(panel)->SetSizeDelta({720, 220});
    CanvasBuilder::Label(panel, "广告即将开始…", 52);
    return root;
}

}  // namespace Vantor
