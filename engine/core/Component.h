// Component: a piece of behaviour on a scene object, with the engine's life cycle:
// Awake on creation, OnEnable when it becomes active in the hierarchy, Start before its
// first Update, then Update / FixedUpdate / LateUpdate each frame, OnDisable, OnDestroy.
// Physics contacts and app focus reach it through the On* hooks.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/FrameTask.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* GetGameObject() const { return gameObject_; }
    Transform* GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Changes whenever any component's own enabled flag changes: with
    // Scene::StructureVersion, a cached "enabled component of an ancestor" answer stands
    // while both are unchanged.
    static std::uint64_t EnabledVersion() { return enabledVersion_; }
    bool IsActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;

    // Frame tasks run on this component; they end when its object is deactivated or
    // destroyed (disabling the component alone does not stop them).
    TaskHandle StartFrameTask(Task task);
    void StopFrameTask(TaskHandle handle);
    void StopAllFrameTasks();

protected:
    friend class GameObject;
    friend class Scene;
    friend class FrameLoop;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions note that a component does not use the phase, so the frame loop
    // stops calling it.
    virtual void Update() { wantsUpdate_ = false; }
    virtual void FixedUpdate() { wantsFixedUpdate_ = false; }
    virtual void LateUpdate() { wantsLateUpdate_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // A component whose Update has nothing to do for a while (an idle effect) can leave the
    // Update walk and come back when there is work again; it keeps its place in the order.
    void SetWantsUpdate(bool wants);

public:
    // Physics contact hooks (collision pairs and trigger pairs), called after a fixed step.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    // App hooks: paused is sent when the app goes to the background or is minimised.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    static inline std::uint64_t enabledVersion_ = 1;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledInScene_ = false;  // OnEnable delivered, OnDisable not yet
    bool destroying_ = false;
    bool wantsUpdate_ = true;
    bool wantsFixedUpdate_ = true;
    bool wantsLateUpdate_ = true;
    int behaviourIndex_ = -1;  // slot in the scene's update list
};

}  // namespace engine

#include "engine/core/GameObject.h"

template <typename T>
T* engine::Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
