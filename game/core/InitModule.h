// InitModule: one start-up module of the template core's initialiser (a data asset). Both
// operations run on the initialiser's scene object: CreateComponent as it is created,
// StartInit on its first frame. The base does nothing.
#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace Brenvale {

struct InitModule {
    std::string moduleName = "Default Module";

    virtual ~InitModule() = default;
    virtual void CreateComponent(engine::GameObject& /*initialiserObject*/) {}
    virtual void StartInit(engine::GameObject& /*initialiserObject*/) {}
};

}  // namespace Brenvale
