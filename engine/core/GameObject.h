// GameObject: a scene object: name, active flag, parent and ordered children, layer, tag,
// and its components (the first is always its Transform).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Transform;
class Scene;

class GameObject final : public Object {
public:
    // Creates an active object in the current scene, under parent (or as a root).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // As Create, with a transform of type T (e.g. the UI's RectTransform).
    template <typename T>
    static GameObject* CreateWith(std::string name, GameObject* parent = nullptr);

    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    int Layer() const { return layer_; }
    void SetLayer(int layer);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    Transform* GetTransform() const { return transform_; }
    Scene& GetScene() const { return *scene_; }

    // Hierarchy.
    GameObject* Parent() const { return parent_; }
    // Moves this object under parent (nullptr: a root). worldPositionStays keeps the world
    // pose; otherwise the local pose is kept.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    // Room for this many more children, so that objects hung under it later (mid-level) do
    // not grow its list.
    void ReserveChildren(int more) { children_.reserve(children_.size() + static_cast<size_t>(more)); }
    GameObject* Child(int index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const GameObject* ancestor) const;
    // The first direct child with this name, inactive ones included.
    GameObject* FindChild(std::string_view name) const;
    // A descendant by path of names, "bg/paneRegister"; nullptr when a step is missing.
    GameObject* Find(std::string_view path) const;
    // The root of this object's tree.
    GameObject* Root();

    // Components.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    template <typename T>
    void GetComponents(std::vector<T*>& out) const;
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // Get-or-add.
    template <typename T>
    T* RequireComponent();
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    Component* ComponentAt(int index) const { return components_[index].get(); }

    // Marks this root to survive scene loads.
    void DontDestroyOnLoad();
    bool IsPersistent() const;
    // True once Destroy has been asked for (it happens at the end of the frame) or while the
    // object is being torn down.
    bool IsDestroying() const { return destroying_ || destroyRequested_; }

private:
    friend class Scene;
    friend class Transform;
    GameObject(Scene& scene, std::string name, std::unique_ptr<Transform> transform);
    Component* Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive);
    void SetActiveInHierarchy(bool active);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool persistent_ = false;
    bool destroying_ = false;
    bool destroyRequested_ = false;
    GameObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates -------------------------------------------------------------------------

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <typename T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
}

template <typename T>
T* GameObject::RequireComponent() {
    if (auto* t = GetComponent<T>()) return t;
    return AddComponent<T>();
}

}  // namespace engine

#include "engine/core/Scene.h"

template <typename T>
engine::GameObject* engine::GameObject::CreateWith(std::string name, GameObject* parent) {
    return Scene::Current().CreateObject(std::move(name), parent, std::make_unique<T>());
}
