#include "game/autoplay/GateWatch.h"

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "game/play/LevelObjectsSpawner.h"
#include "game/play/ObstacleController.h"

namespace {

bool Blocking(const ObstacleController& gate) {
    return gate.blockingCollider != nullptr && gate.blockingCollider->Enabled();
}

}  // namespace

void GateWatch::Update(double now) {
    // Drop gates that left the level; take on new ones.
    std::erase_if(gates_, [](const Gate& g) {
        const ObstacleController* o = g.controller.Get();
        return o == nullptr || !o->GetGameObject()->ActiveInHierarchy();
    });
    for (const auto& ref : LevelObjectsSpawner::obstacles) {
        ObstacleController* o = ref.Get();
        if (o == nullptr || !o->isMoving || !o->GetGameObject()->ActiveInHierarchy()) continue;
        const bool known = std::any_of(gates_.begin(), gates_.end(),
                                       [o](const Gate& g) { return g.controller.Get() == o; });
        if (known) continue;
        Gate g;
        g.controller = engine::Ref<ObstacleController>(o);
        g.blocking = Blocking(*o);
        // Each step of the loop lasts its duration and one frame more.
        for (const MovementData& step : o->movementData) {
            (step.isInteractable ? g.closedSeconds : g.openSeconds) += step.duration;
        }
        gates_.push_back(g);  // its phase start is unknown until it changes
    }
    for (Gate& g : gates_) {
        const bool blocking = Blocking(*g.controller.Get());
        if (blocking != g.blocking) {
            g.blocking = blocking;
            g.since = now;
        }
    }
}

bool GateWatch::Holds(levels::GatePhase phase, float seconds, double now) const {
    if (phase == levels::GatePhase::Any) return true;
    const bool wantBlocking = phase == levels::GatePhase::Closed;
    for (const Gate& g : gates_) {
        // A car standing in a gate keeps it open for as long as it stays (the model counts
        // such a gate as open in either phase).
        if (g.controller->IsCarInTheWay()) {
            if (!g.blocking) continue;
            return false;
        }
        if (g.blocking != wantBlocking || !g.since) return false;
        const float length = g.blocking ? g.closedSeconds : g.openSeconds;
        if (now - *g.since + seconds > length) return false;
    }
    return true;
}
