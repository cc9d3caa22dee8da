// Camera: a view into the scene from its object's pose, looking along the object's forward
// axis (+z): perspective or orthographic projection in OpenGL clip conventions, the pixel
// size it renders at (the Screen's unless set), and conversions between world, screen
// (pixels, origin bottom-left, z = distance in front of the camera along its forward axis)
// and viewport (0..1) points. Camera::Main() is the one the game and UI use.
#pragma once

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    // The enabled camera tagged "MainCamera" that was enabled first, else the first enabled
    // camera of any tag; nullptr when no camera is enabled.
    static Camera* Main();
    // Enabled cameras in the order they were enabled.
    static int AllCamerasCount();
    static Camera* AllCameras(int index);

    // Vertical field of view in degrees (perspective only).
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    // Width over height: the pixel size's unless set.
    float Aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0; }
    float NearClipPlane() const { return near_; }
    void SetNearClipPlane(float distance) { near_ = distance; }
    float FarClipPlane() const { return far_; }
    void SetFarClipPlane(float distance) { far_ = distance; }
    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    // Half the view's height in world units (orthographic only).
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }

    // The size in pixels this camera renders at: the Screen's unless set (render targets).
    int PixelWidth() const;
    int PixelHeight() const;
    void SetPixelSize(int width, int height);
    void ResetPixelSize() { pixelWidth_ = pixelHeight_ = 0; }

    // What the renderer needs besides the matrices.
    CameraClearFlags ClearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(const Color& color) { background_ = color; }
    std::uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
    // Cameras draw in ascending depth.
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }

    // World to camera space; camera space looks down -z as OpenGL expects.
    Mat4 ViewMatrix() const;
    // Camera to clip space, depth mapped to -1..1.
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    // A ray from the near plane through the screen point (pixels) or viewport point.
    Ray ScreenPointToRay(const Vec2& screen) const;
    Ray ViewportPointToRay(const Vec2& viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The world point at normalised device x, y whose distance in front of the camera is
    // `distance`.
    Vec3 NdcToWorld(float x, float y, float distance) const;

    float fieldOfView_ = 60;
    float aspect_ = 0;  // 0: from the pixel size
    float near_ = 0.3f;
    float far_ = 1000;
    bool orthographic_ = false;
    float orthographicSize_ = 5;
    int pixelWidth_ = 0;  // 0: the Screen's
    int pixelHeight_ = 0;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color background_{0.19f, 0.30f, 0.47f, 1};
    std::uint32_t cullingMask_ = 0xFFFFFFFFu;
    float depth_ = 0;

    // The matrices last made, kept while the pose and the projection's inputs stay: bubbles
    // ask every frame where their car is on screen, and a 4x4 inverse per ask was most of it.
    struct ProjectionInputs {
        float fieldOfView, aspect, nearPlane, farPlane, orthographicSize;
        bool orthographic;
        bool operator==(const ProjectionInputs&) const = default;
    };
    mutable Mat4 view_{1.0f};
    mutable std::uint32_t viewVersion_ = 0;  // the transform's Version() it was made at; 0: none
    mutable const void* viewParent_ = nullptr;
    mutable Mat4 projection_{1.0f};
    mutable ProjectionInputs projectionInputs_{};
    mutable bool projectionMade_ = false;
};

}  // namespace engine
