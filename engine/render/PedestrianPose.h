// PedestrianPose: procedural animation of a pedestrian skin model: swings the arms and legs
// while its object moves (walk cycle), stands still when it stops, and can fall over.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine {

class Transform;

class PedestrianPose : public Component {
public:
    // Falls backwards over fallDuration seconds and stays down until Reset.
    void Fall();
    void Reset();
    bool Fallen() const { return fallen_; }
    float WalkPhase() const { return phase_; }

    float stepsPerUnit = 2.2f;  // walk cycles per world unit travelled
    float swingDegrees = 32.0f;
    float fallDuration = 0.45f;

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    Transform* part_[4] = {};  // ArmL, ArmR, LegL, LegR
    Vec3 lastPosition_{0};
    bool hasLast_ = false;
    float phase_ = 0;
    float amount_ = 0;  // 0 standing .. 1 walking, eased
    bool fallen_ = false;
    float fallTime_ = 0;
};

}  // namespace engine
