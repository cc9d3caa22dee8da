#include "game/play/DelayedObjectDisabler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void DelayedObjectDisabler::OnEnable() {
    StartFrameTask(DisableLater());
}

engine::Task DelayedObjectDisabler::DisableLater() {
    // The delay is read as time goes by, so a template may set it after adding the component.
    float elapsed = 0.0f;
    while (elapsed < delay) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::DeltaTime();
    }
    GetGameObject()->SetActive(false);
}
