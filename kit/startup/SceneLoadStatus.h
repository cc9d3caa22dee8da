// SceneLoadStatus: where the background load of the next scene stands.
#pragma once

#include <cstdint>

namespace Vantor {

enum class SceneLoadStatus : std::int32_t {
    Loading = 0,
    WaitForActivation = 1,
    Activate = 2,
    Done = 3,
};

}  // namespace Vantor
