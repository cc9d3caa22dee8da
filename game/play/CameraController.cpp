#include "game/play/CameraController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/Tween.h"
#include "game/core/TweenExtensions.h"
#include "game/model/Level.h"
#include "game/play/GameState.h"
#include "game/play/LevelController.h"
#include "kit/tween/Ease.h"

using engine::Vec3;

void CameraController::Awake() {
    instance = this;
    engine::GameObject* object = GetGameObject();
    engine::Camera* camera = object->GetComponent<engine::Camera>();
    if (camera == nullptr) camera = object->AddComponent<engine::Camera>();
    if (object->Tag().empty() || object->CompareTag("Untagged")) object->SetTag("MainCamera");
    MainCamera = camera;
    // A bare camera object looks straight ahead; the game looks down on the park.
    engine::Transform* t = GetTransform();
    if (t->EulerAngles().x == 0.0f) t->SetEulerAngles({PITCH, 0.0f, 0.0f});
    baseVfov_ = glm::radians(camera->FieldOfView());
    hfov = 2.0f * std::atan(std::tan(baseVfov_ / 2.0f) * camera->Aspect());
    camera->SetFieldOfView(SETUP_FOV);
}

void CameraController::Update() {
    const int w = engine::Screen::Width(), h = engine::Screen::Height();
    if (w == screenWidth_ && h == screenHeight_) return;
    const bool first = screenWidth_ == 0;
    screenWidth_ = w;
    screenHeight_ = h;
    // The first frame only notes the size: the opening swing frames the park for it.
    if (!first && LevelController::CurrentLevel() != nullptr)
        ChangeAngleToGamePosition(LevelController::CurrentLevel());
}

void CameraController::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
        MainCamera = nullptr;
    }
}

engine::Vec3 CameraController::GridCentre(const Level& level) {
    return {static_cast<float>(level.size.x) / 2.0f, 0.0f, static_cast<float>(level.size.y) / 2.0f};
}

float CameraController::Distance(float width) {
    return width / (2.0f * std::tan(hfov / 2.0f));
}

void CameraController::Frame(const Level& level, float yaw, float width, engine::Quat& rotation,
                             engine::Vec3& position) const {
    // The width framing follows the window's shape as it is now (resized, turned landscape).
    if (MainCamera != nullptr && baseVfov_ > 0.0f)
        hfov = 2.0f * std::atan(std::tan(baseVfov_ / 2.0f) * MainCamera->Aspect());
    const Vec3 e = GetTransform()->EulerAngles();
    rotation = engine::math::FromEuler({e.x, yaw, e.z});
    const Vec3 forward = rotation * engine::math::kForward;
    position = GridCentre(level) - forward * Distance(width);
    FitAboveBanner(level, rotation, position);
}

void CameraController::FitAboveBanner(const Level& level, const engine::Quat& rotation,
                                      engine::Vec3& position) const {
    engine::Camera* camera = MainCamera;
    if (camera == nullptr || camera->PixelWidth() <= 0 || camera->PixelHeight() <= 0) return;
    engine::Transform* t = GetTransform();
    const Vec3 savedPosition = t->Position();
    const engine::Quat savedRotation = t->Rotation();
    const float w = static_cast<float>(camera->PixelWidth());
    const float h = static_cast<float>(camera->PixelHeight());
    // The park's box: the grid and the cars standing on it.
    const float sx = static_cast<float>(level.size.x), sz = static_cast<float>(level.size.y);
    const Vec3 corners[] = {{0, 0, 0},  {sx, 0, 0},  {0, 0, sz},  {sx, 0, sz},
                            {0, CAR_TOP, 0}, {sx, CAR_TOP, 0}, {0, CAR_TOP, sz}, {sx, CAR_TOP, sz}};
    const float bottom = h * BANNER_ROOM, top = h * (1.0f - TOP_ROOM), side = w * SIDE_ROOM;
    const Vec3 forward = rotation * engine::math::kForward;
    const Vec3 up = rotation * engine::math::kUp;
    // Back off until the box fits, then lift it clear of the banner; a park that already fits
    // where the banner leaves room stays exactly where the width framing put it.
    for (int i = 0; i < MAX_FIT_STEPS; ++i) {
        t->SetPositionAndRotation(position, rotation);
        float minX = w, maxX = 0, minY = h, maxY = 0;
        for (const Vec3& c : corners) {
            const Vec3 p = camera->WorldToScreenPoint(c);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        const bool wide = minX < side || maxX > w - side;
        const bool tall = maxY - minY > top - bottom;
        if (wide || tall) {
            position -= forward * (FIT_STEP * glm::length(GridCentre(level) - position));
            continue;
        }
        if (minY >= bottom && maxY <= top) break;
        // Fits, but not between the banner and the top: slide the view so the box's middle
        // sits in the middle of the free band (pixels to world units at the box's distance).
        const float shift = (minY + maxY) * 0.5f - (bottom + top) * 0.5f;
        const float distance = glm::length(GridCentre(level) - position);
        const float unitsPerPixel =
            2.0f * distance * std::tan(glm::radians(camera->FieldOfView()) / 2.0f) / h;
        position += up * (shift * unitsPerPixel);
    }
    t->SetPositionAndRotation(savedPosition, savedRotation);
}

void CameraController::Init(const Level* level) {
    if (instance == nullptr || level == nullptr) return;
    engine::Quat rotation;
    Vec3 position;
    // A swing to the game angle already under way (the next level's) goes on from here.
    // The level's field of view first: the framing fits the park with it.
    if (MainCamera) {
        MainCamera->SetFieldOfView(
            GameState::ActualLevelId() <= LAST_EARLY_LEVEL ? EARLY_LEVEL_FOV : LATER_LEVEL_FOV);
    }
    instance->Frame(*level, 0.0f, static_cast<float>(level->size.x) + 5.0f, rotation, position);
    instance->GetTransform()->SetPositionAndRotation(position, rotation);
}

void CameraController::ChangeAngleToGamePosition(const Level* level) {
    if (instance == nullptr || level == nullptr) return;
    const float s = static_cast<float>(level->size.x), t = static_cast<float>(level->size.y);
    engine::Quat rotation;
    Vec3 position;
    instance->Frame(*level, GAME_YAW, std::sqrt(s * s + t * t) + 1.0f, rotation, position);
    Brenvale::MoveTo(instance->GetTransform(), position, TURN_SECONDS)
        ->SetEasing(Brenvale::Ease::Type::SineInOut);
    if (instance->rotate_) instance->StopFrameTask(instance->rotate_);
    instance->rotate_ =
        instance->StartFrameTask(instance->Rotate(engine::math::ToEuler(rotation), TURN_SECONDS));
}

engine::Task CameraController::Rotate(engine::Vec3 target, float duration) {
    const auto signedYaw = [](Vec3 e) {
        if (e.y > 180.0f) e.y -= 360.0f;
        return e;
    };
    const Vec3 from = signedYaw(GetTransform()->EulerAngles());
    const Vec3 to = signedYaw(target);
    const auto ease = Brenvale::Ease::GetFunction(Brenvale::Ease::Type::SineInOut);
    float elapsed = 0.0f;
    while (elapsed < duration) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::DeltaTime();
        const float f = ease(std::min(elapsed / duration, 1.0f));
        GetTransform()->SetEulerAngles(from + (to - from) * f);
    }
    GetTransform()->SetEulerAngles(to);
}
