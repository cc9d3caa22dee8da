// GameScene: builds the game scene - the start-up modules (typed preferences, the game's tween
// instance, frame rate), the kit's audio players, the pool registry, the sound cues with the
// background music and the desktop audio keys, the store, camera, level runtime, tutorial, touch
// input, the page root and the flow controller - and registers it with engine::SceneManager.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

class LevelDatabase;

class GameScene {
public:
    static constexpr std::string_view NAME = "Game";
    static constexpr std::string_view ARROW_TEMPLATE = "level/arrow";

    struct Options {
        // Start at this level number (1-based, as shown to the player) instead of the stored
        // one; the stored counters are set to it.
        std::optional<int> levelNumber;
        // Play these levels instead of the "LevelDatabase" asset (tests, tools).
        std::shared_ptr<const LevelDatabase> levels;
    };

    // Registers the scene "Game"; SceneManager::LoadScene("Game") then builds it.
    static void Register(Options options = {});
    // Builds the scene's objects in the current scene (inside the scene manager's
    // construction scope, or a caller's own).
    static void Build(const Options& options);
    // Sets the stored level counters to start at this level number (1-based).
    static void StartAtLevel(int levelNumber);
    // A fresh start of the services that outlive a scene (preference store, singletons, kit and
    // typed preferences, audio players and cue gates, record, store, tweens, ads), so several
    // games can run one after the other in one process (benchmarks, tests) as they would in
    // separate processes.
    static void ResetServices();
};
