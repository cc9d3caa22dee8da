// TrafficWorld: the headless game scene with a physics world, so cars drive, strike and bounce;
// the traffic cues (sounds, vibrations, bubbles) are recorded.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/flow/Level.h"
#include "game/level/LevelController.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/traffic/MovableController.h"
#include "game/traffic/TrafficCues.h"
#include "scenario/GameWorld.h"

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
