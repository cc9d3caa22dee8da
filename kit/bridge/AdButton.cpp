/*
 * Keeps a rewarded-video button in step with the availability of a video. Enabling the button
 * checks at once, then Update polls until a video is ready and stops. A click puts the button back
 * into its loading state, which starts the polling again. Each change of state switches the icons
 * and the clickability together.
 */
#include "kit/bridge/AdButton.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "kit/bridge/AdsManager.h"
#include "kit/bridge/AnalyticsManager.h"

namespace Vantor {
namespace {

// The first descendant of that name, inactive ones included.
engine::GameObject* FindDescendant(const engine::GameObject* root, std::string_view name) {
    // Depth first: a child's whole subtree is searched before its next sibling. The root itself is
    // not tested, and no match gives nullptr.
    for (int i = 0; i < root->ChildCount(); ++i) {
        engine::GameObject* child = root->Child(i);
        if (child->Name() == name) return child;
        if (auto* found = FindDescendant(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void AdButton::Awake() {
    adIcon = FindDescendant(GetGameObject(), "adIcon");
    loadingIcon = FindDescendant(GetGameObject(), "loadingIcon");
    onClick.AddListener([this] { OnClick(); });
}

void AdButton::OnEnable() {
    Button::OnEnable();
    // Readiness found before the button was hidden may be out of date, so it is asked for again.
    isVideoReady = false;
    if (adEnabled) CheckVideoState();
}

void AdButton::Update() {
    Button::Update();
    if (!adEnabled || isVideoReady) return;
    // Unscaled time keeps the polling going while game time is paused. A check at 10.0 s allows
    // the next from 13.0 s.
    if (engine::Time::UnscaledTime() - lastCheckTime >= checkInterval) CheckVideoState();
}

void AdButton::ShowIcon(const engine::Ref<engine::GameObject>& icon, bool visible) {
    if (auto* o = icon.Get()) o->SetActive(visible);
}

void AdButton::CheckVideoState() {
    lastCheckTime = engine::Time::UnscaledTime();
    isVideoReady = AdsManager::IsRewardVideoReady();
    ShowIcon(adIcon, isVideoReady);
    ShowIcon(loadingIcon, !isVideoReady);
    SetInteractable(isVideoReady);
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetEnabled(isVideoReady);
    if (auto* shine = shineEffect.Get()) shine->SetEnabled(isVideoReady);
    // Reporting happens only past this point. As Update stops polling once a video is ready,
    // waiting does not send repeated show events.
    if (!isVideoReady) return;
    if (AdSceneId.empty()) {
        engine::Log::Warning("Ad Scene Id is NONE. ({})", GetGameObject()->Name());
    } else {
        AnalyticsManager::OnRVButtonShow(AdSceneId);
    }
}

void AdButton::PlayShiny() {
    if (auto* shine = shineEffect.Get()) {
        // Switching off first is what restarts the effect, since enabling one that is already on
        // would change nothing.
        shine->SetEnabled(false);
        shine->SetEnabled(true);
    }
}

void AdButton::OnClick() {
    if (!adEnabled) return;
    // Restarts the interval, so the next poll comes a full 3 s after the click.
    lastCheckTime = engine::Time::UnscaledTime();
    ShowIcon(adIcon, false);
    ShowIcon(loadingIcon, true);
    // Blocks further clicks until a later check finds a video ready.
    SetInteractable(false);
    isVideoReady = false;
    if (AdSceneId.empty()) {
        engine::Log::Warning("Ad Scene Id is NONE. ({})", GetGameObject()->Name());
    } else {
        AnalyticsManager::OnRVButtonClick(AdSceneId);
    }
}

void AdButton::SetAdEnabled(bool value) {
    adEnabled = value;
    ShowIcon(adIcon, value);
    ShowIcon(loadingIcon, value);
}

}  // namespace Vantor
