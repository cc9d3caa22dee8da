// BenchGame: the headless game as `unpark --headless` runs it - scene, frame loop, physics,
// input, UI, the null renderer and the game scene started at a level - with each frame's wall
// time split into simulation (fixed steps, scripts, frame tasks, tweens), physics (contact
// detection inside the fixed steps), UI layout and render submission.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"

namespace engine {
class PhysicsWorld;
class Renderer;
namespace ui {
class UISystem;
}
}  // namespace engine

class BenchGame {
public:
    // Wall microseconds of one frame, by part.
    struct Split {
        double total = 0;
        double physics = 0;  // contact detection and the physics-step tweens
        double ui = 0;       // layout and draw list
        double render = 0;   // render submission on the null backend
    };

    // Starts the game scene at this level number (1-based) in a scratch data folder.
    // renderEvery: render (and build the UI draw list) one frame in this many, 0 for never.
    // timeParts: take the time stamps behind Last() (a dozen clock reads a frame, which the
    // speed figure should not carry).
    explicit BenchGame(int levelNumber, std::uint64_t seed = 1, int renderEvery = 1,
                       bool timeParts = true);
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // One frame of 1/60 s.
    const Split& Step();
    const Split& Last() const { return last_; }

    // The biggest level of the shipped set: most cars, then the largest park.
    static int LargestLevelNumber();
    // The n biggest levels by the same measure, biggest first.
    static std::vector<int> LargestLevelNumbers(int n);
    // The first frame has run after this many wall microseconds from construction.
    double StartupMicroseconds() const { return startup_; }

private:
    using Clock = std::chrono::steady_clock;
    static double Since(Clock::time_point t) {
        return std::chrono::duration<double, std::micro>(Clock::now() - t).count();
    }

    std::string dataDir_;
    engine::Scene scene_;
    engine::FrameLoop loop_{scene_};
    std::unique_ptr<engine::PhysicsWorld> physics_;
    std::unique_ptr<engine::ui::UISystem> ui_;
    std::unique_ptr<engine::Renderer> renderer_;
    int renderEvery_ = 1;
    bool timeParts_ = true;
    Split last_;
    Clock::time_point frameStart_, partStart_;
    double startup_ = 0;
};
