#include "engine/core/Transform.h"

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

void Transform::MarkDirty() {
    ++version_;
    if (dirty_) return;  // a dirty transform's descendants are dirty already
    dirty_ = true;
    OnTransformChanged();
    if (auto* go = GetGameObject()) {
        for (int i = 0; i < go->ChildCount(); ++i) go->Child(i)->GetTransform()->MarkDirty();
    }
}

namespace {
// Bit for bit, so that -0 replacing 0 (or a NaN another) still counts as a change.
template <typename T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// Writing the value already held changes nothing, so nothing is marked: animations and layout
// re-assert poses every frame, and each mark walked the whole subtree below.
void Transform::SetLocalPosition(const Vec3& p) {
    if (Same(p, localPosition_)) return;
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q) {
    const Quat n = glm::normalize(q);
    if (Same(n, localRotation_)) return;
    localRotation_ = n;
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s) {
    if (Same(s, localScale_)) return;
    localScale_ = s;
    MarkDirty();
}

Transform* Transform::Parent() const {
    auto* go = GetGameObject();
    return go && go->Parent() ? go->Parent()->GetTransform() : nullptr;
}

const Mat4& Transform::LocalToWorldMatrix() const {
    if (dirty_) {
        // T * R * S built straight: the rotation's columns scaled, the translation last (the
        // same numbers as the three products, without their multiplications by 0 and 1).
        Mat4 local = glm::mat4_cast(localRotation_);
        local[0] *= localScale_.x;
        local[1] *= localScale_.y;
        local[2] *= localScale_.z;
        local[3] = Vec4(localPosition_, 1.0f);
        const Transform* parent = Parent();
        world_ = parent ? parent->LocalToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vec3 Transform::Position() const { return Vec3(LocalToWorldMatrix()[3]); }

void Transform::SetPosition(const Vec3& p) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

Quat Transform::Rotation() const {
    Quat q = localRotation_;
    for (const Transform* t = Parent(); t; t = t->Parent()) q = t->localRotation_ * q;
    return q;
}

void Transform::SetRotation(const Quat& q) {
    const Transform* parent = Parent();
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::LossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = Parent(); t; t = t->Parent()) s *= t->localScale_;
    return s;
}

Vec3 Transform::TransformPoint(const Vec3& p) const {
    return Vec3(LocalToWorldMatrix() * Vec4(p, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    return Vec3(WorldToLocalMatrix() * Vec4(p, 1.0f));
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 dir = target - Position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    // quatLookAtRH looks down -z; our forward is +z.
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GetGameObject()->SetParent(parent ? parent->GetGameObject() : nullptr, worldPositionStays);
}

int Transform::ChildCount() const { return GetGameObject()->ChildCount(); }

Transform* Transform::GetChild(int index) const {
    auto* child = GetGameObject()->Child(index);
    return child ? child->GetTransform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    auto* found = GetGameObject()->Find(path);
    return found ? found->GetTransform() : nullptr;
}

std::uint32_t Transform::Version() const {
    std::uint32_t v = version_;
    for (const Transform* t = Parent(); t; t = t->Parent()) v += t->version_;
    return v;
}

}  // namespace engine
