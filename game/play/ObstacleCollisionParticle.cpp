/*
 * Plays an effect on impact, turning it first if changeRotation is set, from a rest rotation
 * recorded once.
 */
#include "game/play/ObstacleCollisionParticle.h"

#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

void ObstacleCollisionParticle::Start() {
    Record();
}

void ObstacleCollisionParticle::Record() {
    if (recorded_ || particle == nullptr) return;
    recorded_ = true;
    initialRotation = particle->GetTransform()->LocalEulerAngles();
}

void ObstacleCollisionParticle::Collide(engine::Vec3 rotation) {
    if (particle == nullptr) return;
    // Covers a hit before Start: the rest rotation must be read before the effect is turned.
    Record();
    if (changeRotation) particle->GetTransform()->SetEulerAngles(initialRotation + rotation);
    particle->Play(true);
}
