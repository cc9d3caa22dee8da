/*
 * Keeps one shared list of enabled cameras and turns a camera's pose and lens settings into
 * matrices and point conversions. Enabling and disabling maintain the list, which Main searches.
 * Screen points pass through viewport points, and the way back to the world runs through
 * NdcToWorld, which inverts both matrices. The matrices are cached in mutable members that const
 * calls refill, so even read-only use from several threads needs outside locking.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
// Holds plain pointers without owning them, so a camera must leave through OnDisable before it is
// destroyed.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera* Camera::Main() {
    const auto& cameras = EnabledCameras();
    for (Camera* c : cameras) {
        if (c->GetGameObject()->CompareTag("MainCamera")) return c;
    }
    return cameras.empty() ? nullptr : cameras.front();
}

int Camera::AllCamerasCount() {
    return static_cast<int>(EnabledCameras().size());
}

Camera* Camera::AllCameras(int index) {
    const auto& cameras = EnabledCameras();
    return index >= 0 && index < static_cast<int>(cameras.size()) ? cameras[index] : nullptr;
}

void Camera::OnEnable() {
    auto& cameras = EnabledCameras();
    // A repeated enable keeps the camera's place; without the search it would be listed and
    // counted twice.
    if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) cameras.push_back(this);
}

void Camera::OnDisable() {
    std::erase(EnabledCameras(), this);
}

float Camera::Aspect() const {
    if (aspect_ > 0) return aspect_;
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

int Camera::PixelWidth() const {
    return pixelWidth_ > 0 ? pixelWidth_ : Screen::Width();
}
int Camera::PixelHeight() const {
    return pixelHeight_ > 0 ? pixelHeight_ : Screen::Height();
}

void Camera::SetPixelSize(int width, int height) {
    // Clamping to 1 keeps Aspect from dividing by zero; a stored 0 would mean the Screen's size.
    pixelWidth_ = std::max(width, 1);
    pixelHeight_ = std::max(height, 1);
}

Mat4 Camera::ViewMatrix() const {
    const Transform* t = GetTransform();
    // The version covers this transform and every one above it; the parent tells a move to
    // another chain.
    const std::uint32_t version = t->Version();
    const void* parent = GetGameObject()->Parent();
    if (version == viewVersion_ && parent == viewParent_) return view_;
    // Built from position and rotation alone, so the object's own scale does not enter the view.
    // The flip below turns a point 5 ahead, z = 5, into z = -5.
    const Mat4 cameraToWorld =
        glm::translate(Mat4(1), t->Position()) * glm::mat4_cast(t->Rotation());
    // Our camera looks along +z; OpenGL's camera space looks down -z.
    view_ = glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
    viewVersion_ = version;
    viewParent_ = parent;
    return view_;
}

Mat4 Camera::ProjectionMatrix() const {
    // Aspect is among the compared inputs, so a Screen resize rebuilds the matrix though no setter
    // ran.
    const ProjectionInputs inputs{
        .fieldOfView = fieldOfView_,
        .aspect = Aspect(),
        .nearPlane = near_,
        .farPlane = far_,
        .orthographicSize = orthographicSize_,
        .orthographic = orthographic_,
    };
    if (projectionMade_ && inputs == projectionInputs_) return projection_;
    const float aspect = inputs.aspect;
    if (orthographic_) {
        const float h = orthographicSize_, w = h * aspect;
        projection_ = glm::orthoRH_NO(-w, w, -h, h, near_, far_);
    } else {
        projection_ = glm::perspectiveRH_NO(glm::radians(fieldOfView_), aspect, near_, far_);
    }
    projectionInputs_ = inputs;
    projectionMade_ = true;
    return projection_;
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec4 view = ViewMatrix() * Vec4(world, 1);
    const Vec4 clip = ProjectionMatrix() * view;
    // In perspective w is the distance ahead: zero in the camera's own plane, where the tiny value
    // avoids a division by zero, and negative behind it, where x and y come out mirrored. Callers
    // can tell such points by a z that is not positive.
    const float w = clip.w != 0 ? clip.w : 1e-20f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
    return {v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight()), v.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
    return {s.x / static_cast<float>(PixelWidth()), s.y / static_cast<float>(PixelHeight()), s.z};
}

Vec3 Camera::NdcToWorld(float x, float y, float distance) const {
    // Unproject the near and far points of this pixel into camera space and pick the point
    // at the asked depth on the line between them: right for both projections.
    const Mat4 invProjection = glm::inverse(ProjectionMatrix());
    Vec4 n = invProjection * Vec4(x, y, -1, 1);
    Vec4 f = invProjection * Vec4(x, y, 1, 1);
    const Vec3 nearPoint = Vec3(n) / n.w, farPoint = Vec3(f) / f.w;
    const float span = farPoint.z - nearPoint.z;
    // k is not clamped, so distances outside the clip planes extrapolate along the same line. With
    // planes at 1 and 101, distance 11 gives (-11 + 1) / -100 = 0.1.
    const float k = span != 0 ? (-distance - nearPoint.z) / span : 0;
    const Vec3 view = nearPoint + (farPoint - nearPoint) * k;
    return Vec3(glm::inverse(ViewMatrix()) * Vec4(view, 1));
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
    return NdcToWorld(v.x * 2 - 1, v.y * 2 - 1, v.z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Ray Camera::ViewportPointToRay(const Vec2& v) const {
    const float x = v.x * 2 - 1, y = v.y * 2 - 1;
    // Unprojecting both ends at the same x and y gives parallel rays in orthographic views and
    // rays fanning out from the eye in perspective.
    const Vec3 from = NdcToWorld(x, y, near_);
    const Vec3 to = NdcToWorld(x, y, far_);
    return Ray(from, to - from);
}

Ray Camera::ScreenPointToRay(const Vec2& s) const {
    return ViewportPointToRay(
        {s.x / static_cast<float>(PixelWidth()), s.y / static_cast<float>(PixelHeight())});
}

}  // namespace engine
