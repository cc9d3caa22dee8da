// Transform: the pose of a scene object: local position, rotation and scale relative to
// its parent, and the world pose derived from them (cached until something above changes).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {

class Transform : public Component {
public:
    Transform() = default;
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p);
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q);
    Vec3 LocalEulerAngles() const { return math::ToEuler(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::FromEuler(degrees)); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s);

    Vec3 Position() const;
    void SetPosition(const Vec3& p);
    Quat Rotation() const;
    void SetRotation(const Quat& q);
    Vec3 EulerAngles() const { return math::ToEuler(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(math::FromEuler(degrees)); }
    Vec3 LossyScale() const;
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 Forward() const { return Rotation() * math::kForward; }
    Vec3 Right() const { return Rotation() * math::kRight; }
    Vec3 Up() const { return Rotation() * math::kUp; }

    const Mat4& LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(Rotation()) * d; }

    void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    // Turns by Euler degrees about the object's own axes.
    void Rotate(const Vec3& degrees) {
        SetLocalRotation(localRotation_ * math::FromEuler(degrees));
    }
    // Points the forward axis at target, keeping up as near to worldUp as possible.
    void LookAt(const Vec3& target, const Vec3& worldUp = math::kUp);

    // Hierarchy shortcuts through the game object.
    Transform* Parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view path) const;

    // Bumped on every change of this transform or one above it: cheap change detection for
    // renderers and colliders.
    std::uint32_t Version() const;

    // True for the UI's rectangle transforms: their lookup asks this instead of a dynamic_cast
    // (it runs for every UI object on every walk).
    bool IsRect() const { return rect_; }

protected:
    // For the rectangle transform only.
    explicit Transform(bool rect) : rect_(rect) {}
    void MarkDirty();
    virtual void OnTransformChanged() {}

private:
    friend class GameObject;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_{1.0f};
    mutable bool dirty_ = true;
    mutable std::uint32_t version_ = 1;
    bool rect_ = false;
};

}  // namespace engine
