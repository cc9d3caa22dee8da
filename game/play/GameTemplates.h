// GameTemplates: the object templates of the level's objects, registered with
// engine::Resources under the paths the store catalogue names:
//   car/<style>/<w>x<l>      a car of that skin style and footprint (MovableController)
//   obstacle/<skin>/<i>      obstacle catalogue entry i (0-8) in that environment skin
//   env/<skin>               the environment of that skin (EnvironmentController, roads)
//   people/pedestrian        the pedestrian with every skin model as a child
//   particle/<style>         a car exhaust trail
//   level/arrow              the pointer arrow over first-level cars
//
// Car layout the spawner relies on: child 0 "Model" (the part that tilts) holding the body
// renderer as its child 0, child 1 "Effects"; the first-level arrow becomes child 2.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/MathUtil.h"

namespace engine {
class GameObject;
}
class LevelDatabase;
namespace Brenvale {
class StoreDatabase;
}

class GameTemplates {
public:
    static constexpr std::string_view ARROW = "level/arrow";
    // Physics layers of the level's objects.
    static constexpr int CAR_LAYER = 8;
    static constexpr int OBSTACLE_LAYER = 9;

    // Registers a template for every path of the catalogue's products and the arrow. Obstacle
    // models are fitted to the footprints of the level database's obstacle kinds. Paths it
    // cannot build a template for are logged and skipped.
    static void RegisterAll(const LevelDatabase& levels, const Brenvale::StoreDatabase& store);
    // Registers the template for one catalogue path; false (logged) when the path names no
    // model this game has.
    static bool Register(std::string_view path, const LevelDatabase& levels);

    // The builders, for tests that need a single object.
    static engine::GameObject* BuildCar(const std::string& name, const std::string& mesh);
    static engine::GameObject* BuildObstacle(const std::string& name, const std::string& mesh);
    static engine::GameObject* BuildPedestrian();
    static engine::GameObject* BuildEnvironment(const std::string& name, const std::string& skin);
    static engine::GameObject* BuildParticle(const std::string& name, const std::string& style);
    static engine::GameObject* BuildArrow();
};
