// DebugType: the tabs of the debug console's expanded window.
#pragma once

#include <cstdint>

namespace Vantor {

enum class DebugType : std::int32_t {
    Instruct = 0,
    Console = 1,
    System = 2,
    Screen = 3,
    Quality = 4,
    Environment = 5
};

}  // namespace Vantor
