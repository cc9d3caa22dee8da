/*
 * Poses a pedestrian from its own motion. LateUpdate takes ground speed from the change in world
 * position and swings the limbs by it, or plays the fall once Fall is called, until Reset. It
 * overwrites the object's own local position each time, so the travel has to come from a parent.
 */
#include "engine/render/PedestrianPose.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void PedestrianPose::Awake() {
    const char* names[4] = {"ArmL", "ArmR", "LegL", "LegR"};
    for (int i = 0; i < 4; ++i) {
        GameObject* child = GetGameObject()->FindChild(names[i]);
        part_[i] = child ? child->GetTransform() : nullptr;
    }
}

void PedestrianPose::OnEnable() {
    // An object moved while disabled would otherwise show the jump as one frame of huge speed.
    hasLast_ = false;
}

void PedestrianPose::Fall() {
    if (fallen_) return;
    fallen_ = true;
    fallTime_ = 0;
}

void PedestrianPose::Reset() {
    fallen_ = false;
    fallTime_ = 0;
    GetTransform()->SetLocalRotation(Quat(1, 0, 0, 0));
    GetTransform()->SetLocalPosition(Vec3(0));
}

void PedestrianPose::LateUpdate() {
    const float dt = Time::DeltaTime();
    const Vec3 p = GetTransform()->Position();
    float speed = 0;
    if (hasLast_ && dt > 0)
        speed = glm::length(Vec3(p.x - lastPosition_.x, 0, p.z - lastPosition_.z)) / dt;
    lastPosition_ = p;
    hasLast_ = true;

    if (fallen_) {
        // Stopping at fallDuration holds the final pose. Halfway, t = 0.5 gives e = 0.75 and a
        // tilt of -66 degrees.
        fallTime_ = std::min(fallTime_ + dt, fallDuration);
        const float t = fallTime_ / fallDuration;
        const float e = 1 - (1 - t) * (1 - t);  // ease out
        // Tip over backwards about the heels, arms thrown up.
        GetTransform()->SetLocalRotation(math::FromEuler({-88.0f * e, 0, 0}));
        GetTransform()->SetLocalPosition({0, 0.06f * e, -0.05f * e});
        for (int i = 0; i < 2; ++i) {
            if (part_[i]) part_[i]->SetLocalEulerAngles({-150.0f * e, 0, (i ? -20.0f : 20.0f) * e});
        }
        for (int i = 2; i < 4; ++i) {
            if (part_[i]) part_[i]->SetLocalEulerAngles({(i == 2 ? -20.0f : 10.0f) * e, 0, 0});
        }
        return;
    }

    const float target = speed > 0.05f ? 1.0f : 0.0f;
    // The cap at 1 keeps a long frame from overshooting the target.
    amount_ += (target - amount_) * std::min(1.0f, dt * 10.0f);
    // speed * dt is the distance covered, so 0.5 units at 2.2 advances the walk by 1.1 cycles.
    phase_ = std::fmod(phase_ + speed * dt * stepsPerUnit * 6.2831853f, 6.2831853f);
    const float s = std::sin(phase_) * swingDegrees * amount_;
    // Each arm swings with the opposite leg.
    if (part_[0]) part_[0]->SetLocalEulerAngles({-s, 0, 4});
    if (part_[1]) part_[1]->SetLocalEulerAngles({s, 0, -4});
    if (part_[2]) part_[2]->SetLocalEulerAngles({s, 0, 0});
    if (part_[3]) part_[3]->SetLocalEulerAngles({-s, 0, 0});
    // A little bounce in the step.
    GetTransform()->SetLocalPosition({0, std::abs(std::cos(phase_)) * 0.025f * amount_, 0});
}

}  // namespace engine
