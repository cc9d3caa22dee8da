// TweenInitModule: the template core's "Tween" start-up module: the capacities of the game's
// three tween lists and its log switch. CreateComponent adds the game's tween driver to the
// initialiser's scene object and initialises it.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/core/InitModule.h"

namespace engine {
class GameObject;
}

namespace Brenvale {

struct TweenInitModule : InitModule {
    int tweensUpdateCount = 300;
    int tweensFixedUpdateCount = 30;
    int tweensLateUpdateCount = 0;
    bool enableSystemLogs = false;

    TweenInitModule() { moduleName = "Tween"; }
    void CreateComponent(engine::GameObject& initialiserObject) override;

    static std::shared_ptr<InitModule> FromJson(const nlohmann::json& entry,
                                                const std::string& where);
};

}  // namespace Brenvale
