/*
 * Runs one background scene load as a frame task and publishes its progress and status in static
 * fields. Another component answers through the same status field, by setting Activate.
 */
#include "kit/startup/ScenesManager.h"

#include "engine/core/SceneManager.h"

namespace Vantor {

void ScenesManager::LoadScene(std::string_view name) {
    if (ScenesManager* self = Instance())
        self->StartFrameTask(self->LoadSceneAsync(std::string(name)));
}

void ScenesManager::Reset() {
    loadingProgress = 0;
    sceneLoadStatus = Vantor::SceneLoadStatus::Done;
    operation.reset();
}

engine::Task ScenesManager::LoadSceneAsync(std::string name) {
    // An unknown scene is logged by the engine; the splash then stays.
    operation = engine::SceneManager::LoadSceneAsync(name);
    if (!operation) co_return;
    // Set before the first wait, so the scene cannot activate unasked.
    operation->SetAllowSceneActivation(false);
    loadingProgress = 0;
    sceneLoadStatus = Vantor::SceneLoadStatus::Loading;
    // Keeps this load alive if Reset or a later LoadScene replaces the shared pointer.
    const std::shared_ptr<engine::AsyncOperation> op = operation;
    while (!op->IsDone()) {
        loadingProgress = op->Progress();
        // 0.9: loaded and waiting for activation.
        if (op->Progress() >= 0.9f) {
            // Tested before the next assignment overwrites the request.
            if (sceneLoadStatus == Vantor::SceneLoadStatus::Activate)
                op->SetAllowSceneActivation(true);
            sceneLoadStatus = Vantor::SceneLoadStatus::WaitForActivation;
        }
        co_await engine::NextFrame{};
    }
    loadingProgress = op->Progress();
    // A newer load's pointer is left alone.
    if (operation == op) operation.reset();
}

}  // namespace Vantor
