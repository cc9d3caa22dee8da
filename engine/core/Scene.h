// Scene: owns every scene object (roots in order, each root owning its children), runs the
// component life cycle, defers destruction to the end of the frame and keeps persistent
// roots across scene loads.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Component;
class Transform;
class Object;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene every static helper (GameObject::Create, Destroy, Find) works on.
    static Scene& Current();
    static bool HasCurrent();
    static void SetCurrent(Scene* scene);
    // Changes whenever, in any scene, a component is added or removed or an object changes
    // parent: a cached "component of this or an ancestor" answer stands while it is unchanged.
    static std::uint64_t StructureVersion() { return structureVersion_; }

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr,
                             std::unique_ptr<Transform> transform = nullptr);

    // Deferred destruction at the end of the frame (objects or single components).
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    // Runs the deferred destructions now (end of frame).
    void FlushDestroyed();

    int RootCount() const { return static_cast<int>(roots_.size()); }
    GameObject* Root(int index) const { return roots_[index].get(); }
    // The first object with this name anywhere in the scene, inactive ones included; a name
    // with '/' is a path from a root.
    GameObject* Find(std::string_view nameOrPath) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = true) const;
    template <typename T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = true) const;
    // Every object, depth first in sibling order.
    void ForEachObject(const std::function<void(GameObject&)>& fn) const;

    // Destroys every root not marked to survive scene loads.
    void UnloadNonPersistent();
    // Destroys everything (shutdown).
    void Clear();

    // While a construction scope is open, Awake/OnEnable of new components wait until the
    // outermost scope closes, so a template's components see their siblings when they wake.
    void BeginConstruction() { ++constructionDepth_; }
    void EndConstruction();

    // Life-cycle passes for the frame loop.
    void RunStarts();
    void RunUpdate();
    void RunFixedUpdate();
    void RunLateUpdate();
    // Sends an app event to every active component.
    void Broadcast(const std::function<void(Component&)>& fn);

    int ObjectCount() const { return objectCount_; }

private:
    friend class GameObject;
    friend class Component;

    void Register(Component* component);
    void Unregister(Component* component);
    void Wake(Component* component);
    void EnableComponent(Component* component);
    void DisableComponent(Component* component);
    void ActivateTree(GameObject* object);
    void DeactivateTree(GameObject* object);
    void NotifyDestroy(GameObject* object);
    std::unique_ptr<GameObject> Detach(GameObject* object);
    void Attach(std::unique_ptr<GameObject> object, GameObject* parent, int index = -1);
    void CompactBehaviours();
    // Whether c holds its place in the update list (it may have left it or never joined).
    bool Listed(const Component* c) const;
    void SyncLive(const Component* c);
    // A component started or stopped wanting Update: the phase lists are made again.
    void WantsChanged(const Component* c);
    void RunPhase(int phase, bool Component::*wants, void (Component::*call)());
    std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject* object);

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> behaviours_;  // update list in creation order; null = removed
    // Beside it, 1 where the component is started and enabled: the update loops read this
    // byte instead of touching every component (most of them sit on pooled, inactive objects).
    std::vector<std::uint8_t> live_;
    // Beside it too, bit p set while the component may want phase p, so that making a phase list
    // reads bytes only. A stale set bit costs a visit that finds the wish gone; bits are
    // cleared only when the wish is.
    std::vector<std::uint8_t> wants_;
    // Changes when any live_ entry changes or moves.
    std::uint64_t liveVersion_ = 1;
    // Changes when a component comes to wish for Update: only the Update list depends on it.
    std::uint64_t updateWishVersion_ = 0;
    // A component stopped wishing for Update: the list is remade before the next Update walk.
    bool updateListStale_ = false;
    // What a phase's list was made from: both counters only grow, so their sum moves with
    // either.
    std::uint64_t PhaseVersion(int phase) const {
        return phase == 0 ? liveVersion_ + updateWishVersion_ : liveVersion_;
    }
    std::array<std::vector<std::uint32_t>, 3> phaseLists_;  // Update, FixedUpdate, LateUpdate
    std::array<std::uint64_t, 3> phaseVersions_{};
    static inline std::uint64_t structureVersion_ = 1;
    std::vector<Ref<Component>> pendingWake_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    int constructionDepth_ = 0;
    int objectCount_ = 0;
    bool behavioursDirty_ = false;
    int iterating_ = 0;
};

// Shorthands for the current scene.
inline void Destroy(GameObject* object) {
    Scene::Current().Destroy(object);
}
inline void Destroy(Component* component) {
    Scene::Current().Destroy(component);
}

// RAII construction scope on the current scene.
class ConstructionScope {
public:
    ConstructionScope() : scene_(Scene::Current()) { scene_.BeginConstruction(); }
    ~ConstructionScope() { scene_.EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

private:
    Scene& scene_;
};

}  // namespace engine

#include "engine/core/GameObject.h"

template <typename T>
T* engine::Scene::FindObjectOfType(bool includeInactive) const {
    for (const auto& root : roots_) {
        if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <typename T>
void engine::Scene::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    for (const auto& root : roots_) root->GetComponentsInChildren<T>(out, includeInactive);
}
