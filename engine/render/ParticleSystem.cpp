#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

std::vector<ParticleSystem*>& ActiveList() {
    // Room for every effect of a busy level end at once, so that enabling one does not allocate.
    static std::vector<ParticleSystem*> list = [] {
        std::vector<ParticleSystem*> l;
        l.reserve(256);
        return l;
    }();
    return list;
}

}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::Active() {
    return ActiveList();
}

ParticleSystem::ParticleSystem(ParticleSettings s) : settings(std::move(s)) {
    if (settings.maxParticles > 0) particles_.reserve(ExpectedPeak());
}

void ParticleSystem::OnEnable() {
    // Its own stream: effects must not shift the game's seeded random sequence.
    rng_.Seed(0x9e3779b97f4a7c15ull ^ InstanceId());
    // Room for the effect's likely peak while the object is made, not at its first burst in
    // play; not the cap itself, which every system would then hold (30 KB each) for good.
    if (settings.maxParticles > 0 && particles_.capacity() < ExpectedPeak())
        particles_.reserve(ExpectedPeak());
    if (activeIndex_ < 0) {
        activeIndex_ = static_cast<int>(ActiveList().size());
        ActiveList().push_back(this);
    }
}

void ParticleSystem::OnDisable() {
    particles_.clear();
    playing_ = false;
    if (activeIndex_ < 0) return;
    auto& list = ActiveList();
    ParticleSystem* last = list.back();
    list[static_cast<size_t>(activeIndex_)] = last;
    last->activeIndex_ = activeIndex_;
    list.pop_back();
    activeIndex_ = -1;
}

void ParticleSystem::Play(bool withChildren) {
    playing_ = true;
    SetWantsUpdate(true);
    elapsed_ = 0;
    emitCarry_ = 0;
    hasLastPosition_ = false;
    if (settings.burstCount > 0) Emit(settings.burstCount);
    if (withChildren) {
        GameObject* go = GetGameObject();
        for (int i = 0; go && i < go->ChildCount(); ++i) {
            std::vector<ParticleSystem*> systems;
            go->Child(i)->GetComponentsInChildren<ParticleSystem>(systems, true);
            for (ParticleSystem* s : systems) s->Play(false);
        }
    }
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
    if (withChildren) {
        GameObject* go = GetGameObject();
        for (int i = 0; go && i < go->ChildCount(); ++i) {
            std::vector<ParticleSystem*> systems;
            go->Child(i)->GetComponentsInChildren<ParticleSystem>(systems, true);
            for (ParticleSystem* s : systems) s->Stop(false, clear);
        }
    }
}

void ParticleSystem::Clear(bool withChildren) {
    particles_.clear();
    if (withChildren) {
        GameObject* go = GetGameObject();
        for (int i = 0; go && i < go->ChildCount(); ++i) {
            std::vector<ParticleSystem*> systems;
            go->Child(i)->GetComponentsInChildren<ParticleSystem>(systems, true);
            for (ParticleSystem* s : systems) s->Clear(false);
        }
    }
}

void ParticleSystem::Emit(int count) {
    SetWantsUpdate(true);
    const Mat4 world = GetTransform() ? GetTransform()->LocalToWorldMatrix() : Mat4(1.0f);
    for (int i = 0; i < count; ++i) Spawn(world);
}

size_t ParticleSystem::ExpectedPeak() const {
    const ParticleSettings& s = settings;
    // A burst, plus what the rates add over one longest life (a trail at the emitter's
    // expected speed), plus a little slack.
    const float living = std::max(s.lifetime.x, s.lifetime.y);
    const float rate = std::max(0.0f, s.rateOverTime) +
                       std::max(0.0f, s.rateOverDistance) * std::max(0.0f, s.emitterSpeed);
    const double peak = std::max(0, s.burstCount) + std::ceil(rate * living) + 8.0;
    return static_cast<size_t>(std::clamp(peak, 1.0, static_cast<double>(std::max(1, s.maxParticles))));
}

void ParticleSystem::Spawn(const Mat4& world) {
    if (static_cast<int>(particles_.size()) >= settings.maxParticles) return;
    // Settings changed after the system was enabled: the likely peak in one step rather than a
    // doubling per burst. A trail that outgrows the guess grows as a vector does, once.
    if (particles_.empty() && particles_.capacity() < ExpectedPeak())
        particles_.reserve(ExpectedPeak());
    const ParticleSettings& s = settings;
    Particle p;
    // Direction inside a cone around the axis.
    Vec3 axis = glm::length(s.direction) > 0 ? glm::normalize(s.direction) : Vec3(0, 1, 0);
    const float cosMax = std::cos(glm::radians(std::clamp(s.spreadDegrees, 0.0f, 180.0f)));
    const float z = rng_.Range(cosMax, 1.0f);
    const float phi = rng_.Range(0.0f, 6.2831853f);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    const Vec3 local(r * std::cos(phi), r * std::sin(phi), z);
    const Vec3 up = std::abs(axis.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 tx = glm::normalize(glm::cross(up, axis)), ty = glm::cross(axis, tx);
    const Vec3 dir = tx * local.x + ty * local.y + axis * local.z;
    Vec3 pos = s.offset;
    if (s.shapeRadius > 0) {
        const Vec2 c = rng_.InsideUnitCircle();
        pos += Vec3(c.x, rng_.Range(-1.0f, 1.0f) * 0.5f, c.y) * s.shapeRadius;
    }
    const Vec3 vel = dir * rng_.Range(s.speed.x, s.speed.y);
    if (s.worldSpace) {
        p.position = Vec3(world * Vec4(pos, 1.0f));
        p.velocity = glm::mat3(world) * vel;
    } else {
        p.position = pos;
        p.velocity = vel;
    }
    p.lifetime = std::max(0.01f, rng_.Range(s.lifetime.x, s.lifetime.y));
    p.size = rng_.Range(s.size.x, s.size.y);
    p.spin = rng_.Range(s.spin.x, s.spin.y) * (rng_.Value() < 0.5f ? -1.0f : 1.0f);
    p.angle = rng_.Range(0.0f, 360.0f);
    p.color =
        s.palette.empty()
            ? s.startColor
            : s.palette[static_cast<size_t>(rng_.Range(0, static_cast<int>(s.palette.size())))];
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    Simulate(settings.unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    // Nothing playing and nothing in flight: most systems wait on pooled effects for a
    // Play, and visiting each of them every frame was a noticeable part of the frame.
    if (!IsAlive()) SetWantsUpdate(false);
}

void ParticleSystem::Simulate(float dt) {
    const ParticleSettings& s = settings;
    // Age and move; the ones past their lifetime go in the same pass, the rest keep their order.
    const float dragK = std::max(0.0f, 1.0f - s.drag * dt);
    size_t kept = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        p.velocity = p.velocity * dragK + s.gravity * dt;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
        if (p.age >= p.lifetime) continue;
        if (kept != i) particles_[kept] = p;
        ++kept;
    }
    particles_.resize(kept);
    if (!playing_) return;
    // Emission.
    const Mat4 world = GetTransform() ? GetTransform()->LocalToWorldMatrix() : Mat4(1.0f);
    const Vec3 here = Vec3(world[3]);
    float count = s.rateOverTime * dt;
    if (s.rateOverDistance > 0 && hasLastPosition_)
        count += s.rateOverDistance * glm::length(here - lastEmitterPosition_);
    lastEmitterPosition_ = here;
    hasLastPosition_ = true;
    emitCarry_ += count;
    while (emitCarry_ >= 1.0f) {
        Spawn(world);
        emitCarry_ -= 1.0f;
    }
    elapsed_ += dt;
    if (elapsed_ >= s.duration) {
        if (s.looping) {
            elapsed_ = std::fmod(elapsed_, std::max(0.001f, s.duration));
            if (s.burstCount > 0) Emit(s.burstCount);
        } else {
            playing_ = false;
        }
    }
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (settings.worldSpace || !GetTransform()) return p.position;
    return Vec3(GetTransform()->LocalToWorldMatrix() * Vec4(p.position, 1.0f));
}

}  // namespace engine
