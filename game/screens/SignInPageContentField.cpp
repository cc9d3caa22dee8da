/*
 * Switches one calendar cell between coin, gift and tick, and runs its pulse. Pictures and pulse
 * are independent: the status methods change what is visible, while DefaultStatus and NowAvailable
 * touch the animation and scale.
 */
#include "game/screens/SignInPageContentField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/screens/ScreenTween.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void SignInPageContentField::Awake() {
    activeAnim = ScreenTween::Scale(GetGameObject(), engine::Vec3(PULSE_SCALE), PULSE_SECONDS)
                     ->SetLoops(ScreenTween::INFINITE_LOOPS, true);
}

void SignInPageContentField::CoinStatus() {
    Show(RewardCoin, true);
    Show(Present, false);
    if (auto* c = check.Get()) c->GetGameObject()->SetActive(false);
    isPresent = false;
}

void SignInPageContentField::PresentStatus() {
    Show(RewardCoin, false);
    Show(Present, true);
    if (auto* c = check.Get()) c->GetGameObject()->SetActive(false);
    isPresent = true;
}

// Leaves isPresent alone, so a claimed cell still knows which kind of day it was.
void SignInPageContentField::RewardGetStatus() {
    Show(RewardCoin, false);
    Show(Present, false);
    if (auto* c = check.Get()) c->GetGameObject()->SetActive(true);
}

// Pausing alone would leave the cell at whatever size the pulse had reached, hence the reset to 1.
void SignInPageContentField::DefaultStatus() {
    GetTransform()->SetLocalScale(engine::Vec3(1));
    if (activeAnim) activeAnim->Pause();
}

void SignInPageContentField::NowAvailable() {
    if (activeAnim) activeAnim->Restart();
}

// The tick's own active flag is the state; a cell without a tick counts as unclaimed.
bool SignInPageContentField::Ticked() const {
    const auto* c = check.Get();
    return c && c->GetGameObject()->ActiveSelf();
}
