/*
 * Connects a component to its scene and to the frame task scheduler: state changes are recorded
 * here, then passed on to the scene when the component has an object.
 */
#include "engine/core/Component.h"

#include "engine/core/FrameTaskScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

Component::~Component() {
    if (gameObject_) gameObject_->GetScene().Unregister(this);
    // Tasks are registered under this pointer, so none may outlive the component.
    FrameTaskScheduler::Get().StopAll(this);
}

Transform* Component::GetTransform() const {
    return gameObject_ ? gameObject_->GetTransform() : nullptr;
}

const std::string& Component::Name() const {
    // Static, because the returned reference must stay valid after the call.
    static const std::string none;
    return gameObject_ ? gameObject_->Name() : none;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Counted before the early return, so cached answers expire even when the object is inactive.
    ++enabledVersion_;
    if (!gameObject_ || !gameObject_->ActiveInHierarchy() || !awoken_) return;
    auto& scene = gameObject_->GetScene();
    if (enabled) {
        scene.EnableComponent(this);
    } else {
        scene.DisableComponent(this);
    }
}

void Component::SetWantsUpdate(bool wants) {
    if (wantsUpdate_ == wants) return;
    wantsUpdate_ = wants;
    // Without an object only the flag is kept.
    if (gameObject_) gameObject_->GetScene().WantsChanged(this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->ActiveInHierarchy();
}

TaskHandle Component::StartFrameTask(Task task) {
    return FrameTaskScheduler::Get().Start(this, std::move(task));
}

void Component::StopFrameTask(TaskHandle handle) {
    FrameTaskScheduler::Get().Stop(handle);
}

void Component::StopAllFrameTasks() {
    FrameTaskScheduler::Get().StopAll(this);
}

}  // namespace engine
