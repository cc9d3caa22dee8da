/*
 * Each enabling starts a frame task that waits delay seconds, then deactivates the component's own
 * object.
 */
#include "game/traffic/DelayedObjectDisabler.h"

#include "engine/core/GameObject.h"

void DelayedObjectDisabler::OnEnable() {
    StartFrameTask(DisableLater());
}

engine::Task DelayedObjectDisabler::DisableLater() {
    co_await engine::Seconds{delay};
    GetGameObject()->SetActive(false);
}
