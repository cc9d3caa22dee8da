// TweenInitModule: the template core's "Tween" start-up module: the capacities of the game's
// three tween lists and its log switch. CreateComponent adds the game's tween driver to the
// initialiser's scene object and initialises it.
#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace Brenvale {

struct TweenInitModule {
    std::string moduleName = "Tween";
    int tweensUpdateCount = 300;
    int tweensFixedUpdateCount = 30;
    int tweensLateUpdateCount = 0;
    bool enableSystemLogs = false;

    void CreateComponent(engine::GameObject& initialiserObject) const;
    void StartInit(engine::GameObject& /*initialiserObject*/) const {}
};

}  // namespace Brenvale
