/*
 * Builds ParticleSettings for the exhaust styles and the one-shot bursts, and attaches a particle
 * system to a new object. Each preset function fills a fresh value and returns it, so a caller may
 * adjust its copy without touching the preset. Fields a preset leaves out keep the defaults of
 * ParticleSettings. Create takes any such settings and puts them on an object of its own.
 */
#include "engine/render/ParticlePresets.h"

#include "engine/core/GameObject.h"

namespace engine {

const std::vector<std::string>& ParticlePresets::ExhaustStyles() {
    static const std::vector<std::string> styles = {"smoke",   "sparkle", "hearts",
                                                    "rainbow", "bubbles", "fire"};
    return styles;
}

// The values set first are the complete "smoke" look, and each branch overrides only what differs.
// "smoke" has no branch, so it and any unknown style get the base unchanged. A new style needs
// both a branch here and an entry in ExhaustStyles.
ParticleSettings ParticlePresets::Exhaust(std::string_view style) {
    ParticleSettings s;
    s.looping = true;
    s.duration = 1.0f;
    s.rateOverTime = 14;
    s.rateOverDistance = 3;
    s.lifetime = {0.5f, 0.9f};
    s.speed = {0.2f, 0.6f};
    s.size = {0.16f, 0.26f};
    s.sizeOverLife = 2.2f;
    // Direction and offset are not changed by any style, so all exhausts leave from the same place
    // at the same angle.
    s.direction = {0, 0.4f, -1};  // backwards out of the car, a little up
    s.spreadDegrees = 20;
    s.offset = {0, 0.15f, -0.9f};
    s.gravity = {0, 0.3f, 0};
    s.drag = 1.5f;
    s.startColor = Color(0.92f, 0.92f, 0.94f, 0.85f);
    s.endColor = Color(0.80f, 0.82f, 0.86f, 0.0f);
    if (style == "sparkle") {
        s.shape = ParticleShape::Star;
        s.startColor = Color(1.0f, 0.95f, 0.5f, 1.0f);
        s.endColor = Color(1.0f, 0.7f, 0.3f, 0.0f);
        s.sizeOverLife = 0.4f;
        s.spin = {90, 240};
        s.gravity = {0, -0.5f, 0};
    } else if (style == "hearts") {
        s.shape = ParticleShape::Heart;
        s.startColor = Color(1.0f, 0.40f, 0.55f, 1.0f);
        s.endColor = Color(1.0f, 0.65f, 0.75f, 0.0f);
        s.sizeOverLife = 1.3f;
        s.gravity = {0, 0.8f, 0};
    } else if (style == "rainbow") {
        s.shape = ParticleShape::SoftCircle;
        // Six colours given as red, green and blue. startColor is not set in this branch and keeps
        // the pale smoke value from above.
        s.palette = {{1.0f, 0.35f, 0.35f}, {1.0f, 0.7f, 0.25f}, {1.0f, 0.95f, 0.35f},
                     {0.45f, 0.9f, 0.45f}, {0.35f, 0.7f, 1.0f}, {0.7f, 0.5f, 1.0f}};
        s.endColor = Color(1, 1, 1, 0);
        s.sizeOverLife = 1.4f;
    } else if (style == "bubbles") {
        s.shape = ParticleShape::Ring;
        s.startColor = Color(0.70f, 0.90f, 1.0f, 0.9f);
        s.endColor = Color(0.90f, 0.97f, 1.0f, 0.0f);
        s.gravity = {0, 0.9f, 0};
        s.sizeOverLife = 1.6f;
    } else if (style == "fire") {
        // No shape is set here, so fire uses the default one, as smoke does.
        s.startColor = Color(1.0f, 0.85f, 0.3f, 1.0f);
        s.endColor = Color(0.95f, 0.25f, 0.1f, 0.0f);
        s.sizeOverLife = 0.5f;
        // Shorter lives leave fewer particles at once: a rate of 14 with a lifetime of at most 0.5
        // keeps about 7 alive, against about 13 at the base maximum of 0.9.
        s.lifetime = {0.3f, 0.5f};
    }
    return s;
}

ParticleSettings ParticlePresets::HitPuff() {
    ParticleSettings s;
    s.duration = 0.1f;
    s.burstCount = 10;
    s.lifetime = {0.25f, 0.45f};
    s.speed = {1.2f, 2.4f};
    s.size = {0.1f, 0.2f};
    s.sizeOverLife = 0.3f;
    s.spreadDegrees = 70;
    s.direction = {0, 1, 0};
    s.drag = 4;
    s.startColor = Color(1.0f, 1.0f, 1.0f, 0.95f);
    s.endColor = Color(1.0f, 0.95f, 0.7f, 0.0f);
    s.offset = {0, 0.4f, 0};
    s.shape = ParticleShape::Star;
    s.spin = {100, 300};
    return s;
}

// Starts from HitPuff, so duration, lifetime, size, spread, direction, drag and spin come from
// there, and editing those in HitPuff changes this effect too.
ParticleSettings ParticlePresets::ObstacleStruck() {
    ParticleSettings s = HitPuff();
    s.burstCount = 14;
    s.shape = ParticleShape::SoftCircle;
    s.startColor = Color(0.95f, 0.92f, 0.85f, 0.9f);
    s.endColor = Color(0.85f, 0.80f, 0.70f, 0.0f);
    s.sizeOverLife = 2.0f;
    s.speed = {0.6f, 1.6f};
    // Gravity pulls down here, while HitPuff leaves it at its default.
    s.gravity = {0, -1.0f, 0};
    s.offset = {0, 0.2f, 0};
    return s;
}

ParticleSettings ParticlePresets::Confetti() {
    ParticleSettings s;
    s.duration = 0.2f;
    s.burstCount = 160;
    s.lifetime = {1.6f, 2.6f};
    s.speed = {5.0f, 10.0f};
    s.size = {0.14f, 0.24f};
    s.sizeOverLife = 0.9f;
    s.spreadDegrees = 35;
    s.direction = {0, 1, 0};
    s.gravity = {0, -6.0f, 0};
    s.drag = 1.2f;
    s.spin = {180, 540};
    s.shapeRadius = 1.0f;
    s.fadeOut = 0.25f;
    s.shape = ParticleShape::Square;
    s.palette = {{1.0f, 0.35f, 0.40f}, {1.0f, 0.78f, 0.20f}, {0.35f, 0.80f, 0.45f},
                 {0.30f, 0.65f, 1.0f}, {0.75f, 0.45f, 1.0f}, {1.0f, 0.55f, 0.80f}};
    // Opaque white, unlike the puffs whose end colour has alpha 0, so disappearing is left to
    // fadeOut.
    s.endColor = Color(1, 1, 1, 1);
    // Room for two full bursts of 160 at once, with 80 to spare.
    s.maxParticles = 400;
    return s;
}

ParticleSettings ParticlePresets::CoinBurst() {
    ParticleSettings s;
    s.duration = 0.1f;
    s.burstCount = 24;
    s.lifetime = {0.8f, 1.2f};
    s.speed = {3.0f, 5.5f};
    s.size = {0.28f, 0.36f};
    s.sizeOverLife = 0.8f;
    s.spreadDegrees = 40;
    s.gravity = {0, -9.0f, 0};
    s.spin = {0, 0};
    s.shape = ParticleShape::Coin;
    s.startColor = Color(1.0f, 0.84f, 0.25f, 1.0f);
    // Same as startColor, so the coin keeps its gold tone for its whole life and, with alpha at 1,
    // only fadeOut makes it vanish.
    s.endColor = Color(1.0f, 0.84f, 0.25f, 1.0f);
    s.fadeOut = 0.2f;
    return s;
}

// Returns the component rather than the object that carries it; the new object is placed under
// parent.
ParticleSystem* ParticlePresets::Create(std::string name, const ParticleSettings& settings,
                                        GameObject* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    return go->AddComponent<ParticleSystem>(settings);
}

}  // namespace engine
