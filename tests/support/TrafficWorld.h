// TrafficWorld: the headless game scene with a physics world, so cars drive, strike and bounce;
// the sounds, vibrations and bubbles of the traffic are recorded. TouchWorld adds the input module
// and the UI, so scripted pointer events reach the touch handler as a player's would.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/UISystem.h"
#include "game/model/AudioConfig.h"
#include "game/model/ConfigManager.h"
#include "game/model/Level.h"
#include "game/play/CameraController.h"
#include "game/play/LevelController.h"
#include "game/play/LevelObjectsSpawner.h"
#include "game/play/MovableController.h"
#include "game/play/TrafficCues.h"
#include "support/AudioRecorder.h"
#include "support/GameWorld.h"

namespace traffic_testing {

class TrafficWorld : public game_testing::GameWorld {
protected:
    TrafficWorld() {
        TrafficCues::showEmoji = [this](engine::GameObject* target, EmojiType type) {
            emojis.emplace_back(target, type);
        };
    }
    ~TrafficWorld() override { TrafficCues::Reset(); }

    // Starts the game scene on these levels and lets the opening bounce-in run out.
    void Play(const std::vector<nlohmann::json>& levels) {
        Start(Database(levels));
        Settle();
    }
    static MovableController* Car(int index) { return LevelObjectsSpawner::GetCar(index); }
    // Where car `index` of the current level stands when anchored on cell.
    static engine::Vec3 At(int index, glm::ivec2 cell) {
        const Level* level = LevelController::CurrentLevel();
        MovableObjectData record = level->movableObjects[static_cast<size_t>(index)];
        record.position = cell;
        return StartingPosition(record, level->size.y);
    }
    // The clip names of the shipped audio configuration.
    static const AudioConfig& Clips() { return *ConfigManager::AudioConfig(); }
    // Sounds started of the clip that this field of the audio configuration names.
    int Count(std::string AudioConfig::*clip) const { return audio.Sounds(Clips().*clip); }
    // Horn cues whose second half has sounded.
    int Horns() const { return Count(&AudioConfig::hornShort); }
    int FinishSounds() const { return Count(&AudioConfig::finishAudioClip); }
    int EmojiCount(const MovableController* car, EmojiType type) const {
        int n = 0;
        for (const auto& [target, t] : emojis) n += target == car->GetGameObject() && t == type;
        return n;
    }

    engine::PhysicsWorld physics{loop};
    testing_support::AudioRecorder audio;
    std::vector<std::pair<engine::GameObject*, EmojiType>> emojis;
};

class TouchWorld : public TrafficWorld {
protected:
    TouchWorld() {
        engine::Input::Reset();
        engine::InputQueue::Main().Clear();
        inputHook = engine::Input::Install(loop);
        // After the reset: the UI's bridge listens to the input module from its creation.
        ui = std::make_unique<engine::ui::UISystem>(loop);
    }
    ~TouchWorld() override {
        ui.reset();
        loop.RemoveHook(inputHook);
        engine::InputQueue::Main().Clear();
        engine::Input::Reset();
    }

    // Where a world point shows on the screen (pixels, origin bottom-left).
    static engine::Vec2 ScreenOf(const engine::Vec3& world) {
        const engine::Vec3 p = CameraController::MainCamera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // The screen point of a car's roof.
    static engine::Vec2 ScreenOf(const MovableController* car) {
        return ScreenOf(car->Position() + engine::Vec3(0.0f, 0.5f, 0.0f));
    }
    // A finger pressing at `from`, moving to `to` over `frames` frames and lifting there, from
    // the next frame on; runs those frames.
    void Swipe(engine::Vec2 from, engine::Vec2 to, int frames = 4) {
        engine::InputQueue::Main().Swipe(from, to, frames, engine::Time::FrameCount() + 1);
        Step(frames + 1);
    }
    void Tap(engine::Vec2 at) {
        engine::InputQueue::Main().Tap(at, engine::Time::FrameCount() + 1);
        Step(2);
    }

    engine::FrameLoop::HookId inputHook = 0;
    std::unique_ptr<engine::ui::UISystem> ui;
};

// A level record {"size", "movableObjects": [[kind, x, y, angle]...], "obstacles", "wayPoints"}.
inline nlohmann::json LevelOf(int width, int height, nlohmann::json cars,
                              nlohmann::json obstacles = nlohmann::json::array(),
                              nlohmann::json wayPoints = nlohmann::json::array()) {
    return {{"size", {width, height}},
            {"movableObjects", std::move(cars)},
            {"obstacles", std::move(obstacles)},
            {"wayPoints", std::move(wayPoints)}};
}

}  // namespace traffic_testing
