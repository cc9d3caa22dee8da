// ParticleSystem: a small CPU particle effect: bursts and continuous emission (per second and
// per unit travelled), random lifetime/speed/size/spin, gravity and drag, colour and size over
// life; drawn by the renderer as camera-facing billboards in one instanced batch.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"

namespace engine {

enum class ParticleShape : std::uint8_t { SoftCircle, Square, Star, Heart, Coin, Ring };

struct ParticleSettings {
    float duration = 1.0f;  // seconds of emission per play (looping repeats it)
    bool looping = false;
    bool unscaledTime = false;
    float rateOverTime = 0;      // particles per second
    float rateOverDistance = 0;  // particles per world unit the emitter moves
    int burstCount = 0;          // emitted at once when played
    Vec2 lifetime{0.6f, 1.0f};
    Vec2 speed{0.5f, 1.5f};
    Vec2 size{0.1f, 0.2f};
    Vec2 spin{0, 0};            // degrees per second
    float sizeOverLife = 1.0f;  // size multiplier at the end of life (linear from 1)
    float growIn = 0.0f;        // fraction of life spent growing from 0 to full size
    float fadeIn = 0.05f;       // fraction of life spent fading in, and out at the end
    float fadeOut = 0.4f;
    Vec3 gravity{0};
    float drag = 0;                     // fraction of velocity lost per second
    Vec3 direction{0, 1, 0};            // local emission axis
    float spreadDegrees = 25;           // cone half angle around direction (180 = sphere)
    float shapeRadius = 0;              // emitted from a sphere of this radius
    Vec3 offset{0};                     // local emission point
    Color startColor = Color::White();  // sRGB
    Color endColor = Color::White();    // colour reached at the end of life
    std::vector<Color> palette;         // when set, each particle takes one of these
    ParticleShape shape = ParticleShape::SoftCircle;
    bool worldSpace = true;  // particles stay where they were emitted when the emitter moves
    int maxParticles = 512;
    // World units a second the emitter is expected to move at: the room a rate-over-distance
    // trail is given up front (its particles alive at once grow with the speed).
    float emitterSpeed = 10.0f;
};

struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    float age = 0, lifetime = 1, size = 0.1f, angle = 0, spin = 0;
    Color color = Color::White();
};

class ParticleSystem : public Component {
public:
    ParticleSystem() = default;
    // Room for the effect's likely peak as it is made: a pooled effect is made inactive and
    // would otherwise take it at its first use in play.
    explicit ParticleSystem(ParticleSettings s);

    ParticleSettings settings;

    // Starts (or restarts) emission on this system and, with children, every system below.
    void Play(bool withChildren = true);
    // Stops emitting; particles in flight live out unless clear.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    // Playing or still has particles in flight.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Advances the simulation by dt (the frame loop calls it; tests may too).
    void Simulate(float dt);
    // World position of a particle (local-space systems follow their object).
    Vec3 WorldPosition(const Particle& p) const;

    // Systems enabled on active objects.
    static const std::vector<ParticleSystem*>& Active();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Spawn(const Mat4& world);
    // Particles the settings are likely to keep alive at once (at most maxParticles).
    size_t ExpectedPeak() const;

    std::vector<Particle> particles_;
    bool playing_ = false;
    float elapsed_ = 0;
    float emitCarry_ = 0;
    Vec3 lastEmitterPosition_{0};
    bool hasLastPosition_ = false;
    Rng rng_{0x5eed};
    int activeIndex_ = -1;
};

}  // namespace engine
