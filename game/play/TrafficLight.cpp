/*
 * Runs a roadside light from two timers and a tap. Update draws lots on each timer: a flicker
 * swaps a coloured lamp for its grey twin and books EndFlicker to swap them back, and a sway fires
 * an animator trigger. Tap records its time in lastTimeTap, which also holds back the sway.
 */
#include "game/play/TrafficLight.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "game/core/Tween.h"

int TrafficLight::SlightRotationTrigger() {
    static const int hash = engine::Animator::StringToHash("Slight Rotation Trigger");
    return hash;
}

int TrafficLight::TapRotationTrigger() {
    static const int hash = engine::Animator::StringToHash("Tap Rotation Trigger");
    return hash;
}

void TrafficLight::Awake() {
    animator = GetComponent<engine::Animator>();
    const double now = engine::Time::TimeSinceStart();
    // Counting from now keeps the light from flickering in its first frame when the game has
    // already run for more than five seconds.
    lastTimeLightFlicked = lastTimeSlightRotation = lastTimeTap = now;
    tapStage = 0;
}

void TrafficLight::Update() {
    const double now = engine::Time::TimeSinceStart();
    if (now - lastTimeLightFlicked >= FLICKER_EVERY) {
        lastTimeLightFlicked = now;
        if (engine::Random::Value() <= 0.5f) {
            engine::GameObject* colored;
            engine::GameObject* gray;
            // The second draw is made only when the first fails: top gets about 0.34, middle 0.66
            // x 0.67 = 0.44 and bottom the remaining 0.22.
            if (engine::Random::Value() > 0.66f) {
                colored = topColoredLight;
                gray = topGrayLight;
            } else if (engine::Random::Value() > 0.33f) {
                colored = middleColoredLight;
                gray = middleGrayLight;
            } else {
                colored = bottomColoredLight;
                gray = bottomGrayLight;
            }
            if (colored && gray) {
                colored->SetActive(false);
                gray->SetActive(true);
                // The lamps wait in members and the callback holds one reference, small
                // enough for the callback's own storage: a flicker allocates nothing. (A
                // restore always ends before the next flicker: both run on game time.)
                flickeredColored_ = colored;
                flickeredGray_ = gray;
                // The light may be destroyed within the second, so the callback holds a Ref and
                // tests it instead of keeping this.
                const engine::Ref<TrafficLight> self(this);
                lightsFlickers = Brenvale::Tween::DelayedCall(1.0f, [self] {
                    if (TrafficLight* light = self.Get()) light->EndFlicker();
                });
            }
        }
    }
    // A sway that falls due soon after a tap is put off, not dropped: due at 10 s with a tap at 9
    // s, it gets its draw at 11 s.
    if (now - lastTimeSlightRotation >= SWAY_EVERY && now - lastTimeTap >= TAP_GAP) {
        lastTimeSlightRotation = now;
        if (engine::Random::Value() <= 0.5f && animator) {
            animator->SetTrigger(SlightRotationTrigger());
        }
    }
}

void TrafficLight::EndFlicker() {
    if (flickeredColored_) flickeredColored_->SetActive(true);
    if (flickeredGray_) flickeredGray_->SetActive(false);
}

void TrafficLight::Tap() {
    const double now = engine::Time::TimeSinceStart();
    // A refused tap leaves lastTimeTap alone, so quick tapping still rocks the light every two
    // seconds.
    if (now - lastTimeTap < TAP_GAP) return;
    lastTimeTap = now;
    if (animator) animator->SetTrigger(TapRotationTrigger());
}
