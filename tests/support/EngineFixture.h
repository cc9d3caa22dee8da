// EngineFixture: a fresh scene, frame loop and clock per test, stepped at a fixed 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/FrameTaskScheduler.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace testing_support {

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() : loop(scene) {
        engine::Scene::SetCurrent(&scene);
        engine::Time::Reset();
        engine::Random::InitState(1234);
    }
    ~EngineFixture() override {
        scene.Clear();
        engine::FrameTaskScheduler::Get().Clear();
        engine::SceneManager::Clear();
        engine::Time::Reset();
    }

    void Step(int frames = 1, float dt = 1.0f / 60.0f) { loop.Run(frames, dt); }
    // Steps until `seconds` of unscaled time have passed.
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        loop.Run(frames, dt);
    }

    engine::Scene scene;
    engine::FrameLoop loop;
};

}  // namespace testing_support
