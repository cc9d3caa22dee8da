/*
 * Builds a hidden strip and label, then polls for a pending notice each frame, shows it, and hides
 * the strip once its deadline passes.
 */
#include "game/flow/PlayerDataBanner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerDataNotice.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/bridge/CanvasBuilder.h"

PlayerDataBanner* PlayerDataBanner::Create() {
    // Above the pages and the ad canvases.
    engine::GameObject* root = Vantor::CanvasBuilder::Canvas("PlayerDataBanner", 900);
    auto* banner = root->AddComponent<PlayerDataBanner>();
    banner->strip_ = Vantor::CanvasBuilder::Panel("Strip", root, {0.04f, 0.68f}, {0.96f, 0.75f},
                                                  engine::Color(0.12f, 0.12f, 0.16f, 0.9f));
    if (auto* image = banner->strip_->GetComponent<engine::ui::Image>()) {
        image->SetRaycastTarget(false);
    }
    banner->label_ = Vantor::CanvasBuilder::Label(banner->strip_, "", 30);
    banner->strip_->SetActive(false);
    return banner;
}

void PlayerDataBanner::Show(std::string text) {
    engine::Log::Warning("Player data: {}", text);
    shown_ = std::move(text);
    if (label_) label_->SetText(shown_);
    if (strip_) strip_->SetActive(true);
    // Unscaled time keeps the display length independent of the game's time scale: shown at 10.0,
    // the strip is hidden by the first update at or after 16.0.
    hideAt_ = engine::Time::UnscaledTime() + SHOW_SECONDS;
}

void PlayerDataBanner::Update() {
    // A notice taken while the strip is still up replaces the text and restarts the full display
    // time.
    if (engine::PlayerDataNotice::Pending()) Show(engine::PlayerDataNotice::Take());
    if (strip_ && strip_->ActiveSelf() && engine::Time::UnscaledTime() >= hideAt_) {
        strip_->SetActive(false);
    }
}
