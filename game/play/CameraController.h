// CameraController: places the single scene camera so that the level's grid fills the view,
// and swings it to the slightly turned game angle.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/MathUtil.h"

namespace engine {
class Camera;
}
class Level;

class CameraController : public engine::Component {
public:
    static inline CameraController* instance = nullptr;
    static inline engine::Camera* MainCamera = nullptr;
    // Horizontal field of view used for framing (radians), from the camera's first set-up.
    static inline float hfov = 0.0f;

    static constexpr float PITCH = 58.0f;  // the camera's look-down angle (degrees)
    static constexpr float SETUP_FOV = 45.0f;
    static constexpr float EARLY_LEVEL_FOV = 68.0f;  // levels 0-3 of the database
    static constexpr float LATER_LEVEL_FOV = 55.0f;
    static constexpr int LAST_EARLY_LEVEL = 3;
    static constexpr float GAME_YAW = -15.0f;
    static constexpr float TURN_SECONDS = 0.5f;
    // Parts of the screen the park keeps clear of: the banner at the bottom (it is at most this
    // share of the height), the level caption at the top, a margin at the sides.
    static constexpr float BANNER_ROOM = 0.08f;
    static constexpr float TOP_ROOM = 0.12f;
    static constexpr float SIDE_ROOM = 0.02f;
    static constexpr float CAR_TOP = 1.4f;  // world height of the tallest car's roof
    static constexpr float FIT_STEP = 0.06f;
    static constexpr int MAX_FIT_STEPS = 40;

    // Frames the level from straight ahead at once (width S + 5); sets the field of view for
    // the stored level (works without an instance too: then it does nothing).
    static void Init(const Level* level);
    // Swings the camera to yaw -15, framing the grid's diagonal plus one, over 0.5 s.
    static void ChangeAngleToGamePosition(const Level* level);

    // The grid's centre and the camera pose that frames width W at yaw psi for it.
    static engine::Vec3 GridCentre(const Level& level);
    static float Distance(float width);
    engine::Task Rotate(engine::Vec3 target, float duration);

protected:
    void Awake() override;
    void OnDestroy() override;
    // A window resized or turned full screen mid-level: the view swings to the new framing.
    void Update() override;

private:
    int screenWidth_ = 0, screenHeight_ = 0;
    float baseVfov_ = 0.0f;  // radians: the camera's own vertical field of view at waking
    // The pose for (yaw, width) on this level: rotation and position.
    // Moves a framed view back until the park fits the screen and up until it clears the
    // banner (landscape and short windows).
    void FitAboveBanner(const Level& level, const engine::Quat& rotation,
                        engine::Vec3& position) const;
    void Frame(const Level& level, float yaw, float width, engine::Quat& rotation,
               engine::Vec3& position) const;
    engine::TaskHandle rotate_;
};
