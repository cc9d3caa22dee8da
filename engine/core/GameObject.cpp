/*
 * Builds scene objects, links them into a tree, and keeps sibling order, effective active state
 * and components in step with the owning scene. Ownership runs downward: each object holds its
 * children and components, while parent and transform pointers are plain back references.
 * Structural changes go through the scene, which detaches and attaches the owning pointer, wakes
 * components, and activates or deactivates whole subtrees. Changes to an object's own flag or to
 * its parent both end in UpdateActiveInHierarchy, so the effective state is recomputed in one
 * place.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return Scene::Current().CreateObject(std::move(name), parent);
}

GameObject::GameObject(Scene& scene, std::string name, std::unique_ptr<Transform> transform)
    : scene_(&scene), name_(std::move(name)) {
    // The raw pointer is taken before the move below empties the unique_ptr. The transform becomes
    // component 0, which the destructor relies on.
    transform_ = transform.get();
    transform->gameObject_ = this;
    transform->awoken_ = true;
    components_.push_back(std::move(transform));
}

// Components go from the back, so the transform, added first, is destroyed last and the others can
// still reach it while they are torn down.
GameObject::~GameObject() {
    // Children first, so no child outlives the transform it hangs under.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

// Under an inactive parent only the object's own flag changes: the effective state stays false
// until the parent becomes active.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

// An object is effectively active only if its own flag and its parent's effective state are both
// true. When the result is unchanged, the subtree is left alone.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    if (now) {
        scene_->ActivateTree(this);
    } else {
        scene_->DeactivateTree(this);
    }
}

void GameObject::SetLayer(int layer) {
    if (!UNPARK_ASSERT(layer >= 0 && layer <= 31,
                       "SetLayer({}) on '{}'; pass a layer index from 0 to 31, not a LayerMask bit",
                       layer, name_)) {
        return;
    }
    layer_ = layer;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (!UNPARK_ASSERT(!parent || (parent != this && !parent->IsChildOf(this)),
                       "SetParent would hang '{}' under '{}', itself or a descendant; move that "
                       "descendant out first",
                       name_, parent->Name())) {
        return;
    }
    if (!UNPARK_ASSERT(!parent || parent->scene_ == scene_,
                       "SetParent of '{}' under '{}' of another scene; create the object in that "
                       "scene instead",
                       name_, parent->Name())) {
        return;
    }
    // The world pose must be read before the detach, while it still derives from the old parent.
    const Vec3 position = transform_->Position();
    const Quat rotation = transform_->Rotation();
    const Vec3 scale = transform_->LossyScale();

    auto self = scene_->Detach(this);
    scene_->Attach(std::move(self), parent);

    if (worldPositionStays) {
        Transform* p = parent ? parent->transform_ : nullptr;
        transform_->localPosition_ = p ? p->InverseTransformPoint(position) : position;
        transform_->localRotation_ = p ? glm::normalize(glm::inverse(p->Rotation()) * rotation) : rotation;
        // Divides the world scale by the new parent's, axis by axis: 6 under a parent of 2 gives a
        // local 3. A zero parent axis cannot be divided by, so the world value is kept as the
        // local one.
        const Vec3 ps = p ? p->LossyScale() : Vec3(1);
        transform_->localScale_ = Vec3(ps.x != 0 ? scale.x / ps.x : scale.x,
                                       ps.y != 0 ? scale.y / ps.y : scale.y,
                                       ps.z != 0 ? scale.z / ps.z : scale.z);
    }
    transform_->dirty_ = false;  // force the subtree walk
    transform_->MarkDirty();
    // Comes last, so that any activation or deactivation runs with the new parent and pose in
    // place.
    UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

GameObject* GameObject::Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[index].get();
}

int GameObject::SiblingIndex() const {
    const auto& siblings = scene_->SiblingsOf(const_cast<GameObject*>(this));
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& siblings = scene_->SiblingsOf(this);
    const int from = SiblingIndex();
    // Out-of-range indices are clamped to the ends. The target is the final position, after
    // removal: moving A to 2 in A B C D gives B C A D.
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from < 0 || from == to) return;
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(self));
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(scene_->SiblingsOf(this).size()) - 1); }

// Strict: an object is not its own child, which is why SetParent tests for itself separately. A
// null ancestor yields false.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* p = parent_; p; p = p->parent_) {
        if (p == ancestor) return true;
    }
    return false;
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
    }
    return nullptr;
}

// Walks one name per round. Empty steps are skipped, so "bg//paneRegister" equals
// "bg/paneRegister", and an empty path returns this object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const auto step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (step.empty()) continue;
        node = node->FindChild(step);
        if (!node) return nullptr;
    }
    return const_cast<GameObject*>(node);
}

GameObject* GameObject::Root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    scene_->Register(raw);
    // During construction the wake is queued rather than run, so a component does not wake inside
    // a half-built tree. Outside it, a component on an inactive object is registered but not woken
    // here.
    if (scene_->constructionDepth_ > 0) {
        scene_->pendingWake_.emplace_back(raw);
    } else if (activeInHierarchy_) {
        scene_->Wake(raw);
    }
    return raw;
}

// The mark sits on whichever object is root at the time of the call. IsPersistent asks the current
// root, so moving a child to another tree changes its answer.
void GameObject::DontDestroyOnLoad() { Root()->persistent_ = true; }

bool GameObject::IsPersistent() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->persistent_;
}

}  // namespace engine
