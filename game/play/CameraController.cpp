#include "game/play/CameraController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/Tween.h"
#include "game/core/TweenExtensions.h"
#include "game/model/Level.h"
#include "game/play/GameState.h"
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
    const float v = glm::radians(camera->FieldOfView());
    hfov = 2.0f * std::atan(std::tan(v / 2.0f) * camera->Aspect());
    camera->SetFieldOfView(SETUP_FOV);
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
    const Vec3 e = GetTransform()->EulerAngles();
    rotation = engine::math::FromEuler({e.x, yaw, e.z});
    const Vec3 forward = rotation * engine::math::kForward;
    position = GridCentre(level) - forward * Distance(width);
}

void CameraController::Init(const Level* level) {
    if (instance == nullptr || level == nullptr) return;
    engine::Quat rotation;
    Vec3 position;
    // A swing to the game angle already under way (the next level's) goes on from here.
    instance->Frame(*level, 0.0f, static_cast<float>(level->size.x) + 5.0f, rotation, position);
    instance->GetTransform()->SetPositionAndRotation(position, rotation);
    if (MainCamera) {
        MainCamera->SetFieldOfView(
            GameState::ActualLevelId() <= LAST_EARLY_LEVEL ? EARLY_LEVEL_FOV : LATER_LEVEL_FOV);
    }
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
