// TrafficWorld: the headless game scene with a physics world, so cars drive, strike and bounce;
// the traffic cues (sounds, vibrations, bubbles) are recorded. TouchWorld adds the input module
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
#include "game/model/Level.h"
#include "game/play/CameraController.h"
#include "game/play/LevelController.h"
#include "game/play/LevelObjectsSpawner.h"
#include "game/play/MovableController.h"
#include "game/play/TrafficCues.h"
#include "support/GameWorld.h"

namespace traffic_testing {

class TrafficWorld : public game_testing::GameWorld {
protected:
    TrafficWorld() {
        TrafficCues::playSound = [this](std::string_view clip, float, float) {
            sounds.emplace_back(clip);
        };
        TrafficCues::vibrateShort = [this] { ++vibrations; };
        TrafficCues::hornShort = [this] { ++horns; };
        TrafficCues::finishAudio = [this] { ++finishSounds; };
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
    int Count(std::string_view clip) const {
        int n = 0;
        for (const auto& s : sounds) n += s == clip ? 1 : 0;
        return n;
    }
    int EmojiCount(const MovableController* car, EmojiType type) const {
        int n = 0;
        for (const auto& [target, t] : emojis) n += target == car->GetGameObject() && t == type;
        return n;
    }

    engine::PhysicsWorld physics{loop};
    std::vector<std::string> sounds;
    std::vector<std::pair<engine::GameObject*, EmojiType>> emojis;
    int vibrations = 0;
    int horns = 0;
    int finishSounds = 0;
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
