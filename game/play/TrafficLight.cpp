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
                engine::Ref<engine::GameObject> c(colored), g(gray);
                lightsFlickers = Brenvale::Tween::DelayedCall(1.0f, [c, g] {
                    if (c) c->SetActive(true);
                    if (g) g->SetActive(false);
                });
            }
        }
    }
    if (now - lastTimeSlightRotation >= SWAY_EVERY && now - lastTimeTap >= TAP_GAP) {
        lastTimeSlightRotation = now;
        if (engine::Random::Value() <= 0.5f && animator) {
            animator->SetTrigger(SlightRotationTrigger());
        }
    }
}

void TrafficLight::Tap() {
    const double now = engine::Time::TimeSinceStart();
    if (now - lastTimeTap < TAP_GAP) return;
    lastTimeTap = now;
    if (animator) animator->SetTrigger(TapRotationTrigger());
}
