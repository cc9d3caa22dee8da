// DemoScene: a large level dressed with the procedural models (15x15 grid, 40 cars of three
// kinds in several skins, 20 obstacles, ring road, parking, blocks, props, pedestrians) and
// a few UI elements; used by the render demo, the render tests and the render benchmark.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/DrawList.h"

namespace engine {
class Camera;
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace demo {

struct DemoCar {
    engine::GameObject* object = nullptr;
    engine::Vec3 center{0};
    engine::Color paint;
    engine::Vec2i footprint{1, 2};
    std::string mesh;
};

struct DemoOptions {
    int width = 15;  // grid size
    int height = 15;
    int cars = 40;
    int obstacles = 20;
    std::string environment = "city";
    unsigned seed = 7;
    int pixelWidth = 720;
    int pixelHeight = 1280;
    float zoom = 1.0f;  // > 1 moves the camera closer (close-ups of the models)
};

class DemoScene {
public:
    // Builds everything in the current scene.
    void Build(const DemoOptions& options);
    // Animates what the demo shows moving (pedestrians walking, exhaust) for dt seconds.
    void Animate(float dt);
    // The UI of the frame (strings live in this object).
    const engine::ui::DrawList& Ui();

    engine::Camera* camera = nullptr;
    std::vector<DemoCar> cars;
    std::vector<engine::GameObject*> obstacles;
    std::vector<engine::GameObject*> pedestrians;
    // Screen rectangles of the UI texts (for tests): level title, Chinese title.
    engine::ui::ScreenRect titleRect, chineseRect;

private:
    void BuildEnvironment();
    void BuildProps();
    void PlaceCars();
    void PlaceCamera();
    DemoOptions options_;
    engine::ui::DrawList ui_;
    std::vector<std::string> strings_;
    std::vector<bool> occupied_;
    float time_ = 0;
};

}  // namespace demo
