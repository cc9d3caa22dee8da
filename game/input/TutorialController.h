// TutorialController: guides the player through the levels that have a tutorial: one car at a
// time may be touched, in one direction.
//
// For now a level start only resolves whether a tutorial runs; without one (the only case so
// far) every car is made interactable. The steps, the pointer animation and the swipe check
// are added to this class later; extend it rather than replace it.
#pragma once

#include "engine/core/Component.h"

class Level;
class TutorialDatabase;

class TutorialController : public engine::Component {
public:
    static inline TutorialController* instance = nullptr;
    // A tutorial is running (read by the touch input).
    static inline bool Active = false;
    static inline int CurrentStepId = -1;

    const TutorialDatabase* database = nullptr;

    // Called whenever a level has been put in place; works without an instance too.
    static void Init(const Level* level);

protected:
    void Awake() override;
    void OnDestroy() override;
};
