// RealNameAuthPaneId: the panes of the compliance canvas.
#pragma once

#include <cstdint>

namespace Vantor {

enum class RealNameAuthPaneId : std::int32_t {
    Register = 0,
    RegisterSucc = 1,
    RegisterFail = 2,
    Info = 3,
    TimeLimit = 4,
};

}  // namespace Vantor
