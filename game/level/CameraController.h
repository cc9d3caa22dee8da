// CameraController: places the scene camera so that the level's grid fills the view and
// swings it to the game angle.
//
// For now this only remembers which level it framed and whether it was asked for the game
// angle. The framing, the field of view and the turn are added to this class later; extend
// it rather than replace it.
#pragma once

#include "engine/core/Component.h"

class Level;

class CameraController : public engine::Component {
public:
    static inline CameraController* instance = nullptr;

    const Level* framedLevel = nullptr;
    bool atGameAngle = false;

    // Frames the level from straight ahead at once (works without an instance too).
    static void Init(const Level* level);
    // Swings the camera to the slightly turned game angle for the level.
    static void ChangeAngleToGamePosition(const Level* level);

protected:
    void Awake() override;
    void OnDestroy() override;
};
