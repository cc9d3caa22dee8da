// Particle systems: bursts, continuous emission, lifetime, stop and clear, world space.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticlePresets.h"
#include "support/EngineFixture.h"

using namespace engine;

class ParticleSystemTest : public testing_support::EngineFixture {};

TEST_F(ParticleSystemTest, BurstLivesOutItsLifetimeThenTheSystemIsDone) {
    ParticleSettings s;
    s.burstCount = 25;
    s.duration = 0.1f;
    s.lifetime = {0.5f, 0.5f};
    ParticleSystem* ps = ParticlePresets::Create("burst", s);
    Step();
    EXPECT_FALSE(ps->IsPlaying());
    ps->Play();
    EXPECT_EQ(ps->ParticleCount(), 25);
    StepSeconds(0.3f);
    EXPECT_EQ(ps->ParticleCount(), 25);
    EXPECT_FALSE(ps->IsPlaying());  // emission ended after its duration
    EXPECT_TRUE(ps->IsAlive());
    StepSeconds(0.3f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsThatManyPerSecondWhileLooping) {
    ParticleSettings s;
    s.looping = true;
    s.rateOverTime = 30;
    s.lifetime = {10, 10};
    ParticleSystem* ps = ParticlePresets::Create("trail", s);
    ps->Play();
    StepSeconds(2.0f);
    EXPECT_NEAR(ps->ParticleCount(), 60, 2);
    EXPECT_TRUE(ps->IsPlaying());
    ps->Stop();
    StepSeconds(1.0f);
    EXPECT_NEAR(ps->ParticleCount(), 60, 2);  // in flight: they live on
    ps->Stop(true, true);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

// An idle system leaves the frame's update walk; whatever gives it work again brings it back.
TEST_F(ParticleSystemTest, AnIdleSystemComesBackOnPlayAndOnEmit) {
    ParticleSettings s;
    s.looping = true;
    s.rateOverTime = 30;
    s.lifetime = {0.5f, 0.5f};
    ParticleSystem* ps = ParticlePresets::Create("trail", s);
    StepSeconds(0.5f);  // never played: idle from the start
    ps->Play();
    StepSeconds(1.0f);
    const int whilePlaying = ps->ParticleCount();
    EXPECT_NEAR(whilePlaying, 15, 2);
    ps->Stop();
    StepSeconds(1.0f);
    EXPECT_FALSE(ps->IsAlive());
    StepSeconds(1.0f);
    ps->Play();
    StepSeconds(1.0f);
    EXPECT_EQ(ps->ParticleCount(), whilePlaying);
    ps->Stop(true, true);
    StepSeconds(1.0f);
    // Emitted by hand while idle: the particles age and die like any others.
    ps->Emit(5);
    EXPECT_EQ(ps->ParticleCount(), 5);
    StepSeconds(0.3f);
    EXPECT_EQ(ps->ParticleCount(), 5);
    StepSeconds(0.3f);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, RateOverDistanceFollowsTheEmitter) {
    ParticleSettings s;
    s.looping = true;
    s.rateOverDistance = 4;
    s.lifetime = {10, 10};
    s.speed = {0, 0};
    ParticleSystem* ps = ParticlePresets::Create("exhaust", s);
    ps->Play();
    Step();
    EXPECT_EQ(ps->ParticleCount(), 0);
    for (int i = 1; i <= 10; ++i) {
        ps->GetTransform()->SetPosition({i * 0.5f, 0, 0});
        Step();
    }
    EXPECT_NEAR(ps->ParticleCount(), 20, 1);  // 5 units at 4 per unit
    // World-space particles stay where they were emitted.
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& p : ps->Particles()) {
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
    }
    EXPECT_LT(minX, 1.0f);
    EXPECT_GT(maxX, 4.0f);
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildrenAndDeactivationClears) {
    ParticleSystem* parent = ParticlePresets::Create("complete", ParticlePresets::Confetti());
    ParticleSystem* child =
        ParticlePresets::Create("coins", ParticlePresets::CoinBurst(), parent->GetGameObject());
    parent->Play();
    EXPECT_GT(parent->ParticleCount(), 100);
    EXPECT_EQ(child->ParticleCount(), ParticlePresets::CoinBurst().burstCount);
    parent->GetGameObject()->SetActive(false);
    EXPECT_EQ(parent->ParticleCount(), 0);
    EXPECT_EQ(child->ParticleCount(), 0);
    EXPECT_TRUE(ParticleSystem::Active().empty());
}

TEST_F(ParticleSystemTest, EveryExhaustStyleEmits) {
    for (const auto& style : ParticlePresets::ExhaustStyles()) {
        ParticleSystem* ps = ParticlePresets::Create(style, ParticlePresets::Exhaust(style));
        ps->Play();
        StepSeconds(0.5f);
        EXPECT_GT(ps->ParticleCount(), 3) << style;
    }
}

// A system keeps room for what its settings emit at once, not for its cap: pooled effects
// each hold their particle buffer for good, and the cap's worth (30 KB) on every one of them
// added up over a long session. The cap itself still holds.
TEST_F(ParticleSystemTest, ASystemHoldsRoomForItsBurstNotItsCap) {
    struct Case {
        int burst, max, count;
        size_t atMost;
    };
    const Case cases[] = {
        {10, 512, 10, 64},    // small burst, default cap
        {160, 400, 160, 200},  // the confetti's size
        {600, 100, 100, 100},  // more than the cap: cut at it
        {1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "burst " << c.burst << ", cap " << c.max);
        ParticleSettings s;
        s.burstCount = c.burst;
        s.maxParticles = c.max;
        s.duration = 0.1f;
        ParticleSystem* ps = ParticlePresets::Create("burst", s);
        ps->Play();
        EXPECT_EQ(ps->ParticleCount(), c.count);
        EXPECT_LE(ps->Particles().capacity(), c.atMost);
    }
}

// Particles of mixed lifetimes: those past theirs go, the rest stay in their order, moved
// exactly as every other survivor.
TEST_F(ParticleSystemTest, ExpiredParticlesLeaveAndTheRestKeepTheirOrderAndMotion) {
    ParticleSettings s;
    s.duration = 10;
    s.lifetime = {0.05f, 0.6f};
    s.speed = {1, 3};
    s.gravity = {0, -2, 0};
    s.drag = 0.5f;
    ParticleSystem* ps = ParticlePresets::Create("mixed", s);
    Step();
    ps->Emit(60);
    ps->Stop();
    const std::vector<Particle> before = ps->Particles();
    const float dt = 0.2f;
    ps->Simulate(dt);
    std::vector<Particle> expected;
    const float dragK = 1.0f - s.drag * dt;
    for (Particle p : before) {
        p.age += dt;
        p.velocity = p.velocity * dragK + s.gravity * dt;
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
        if (p.age < p.lifetime) expected.push_back(p);
    }
    ASSERT_GT(expected.size(), 0u);
    ASSERT_LT(expected.size(), before.size()) << "some expire in this step";
    const std::vector<Particle>& after = ps->Particles();
    ASSERT_EQ(after.size(), expected.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].lifetime, expected[i].lifetime) << i;
        EXPECT_EQ(after[i].position, expected[i].position) << i;
        EXPECT_EQ(after[i].velocity, expected[i].velocity) << i;
        EXPECT_EQ(after[i].angle, expected[i].angle) << i;
    }
}
