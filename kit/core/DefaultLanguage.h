// DefaultLanguage: the start-up language a build asks for (BuildConfig.Language): fixed, or
// following the device.
#pragma once

#include <cstdint>

namespace Vantor {

enum class DefaultLanguage : std::int32_t {
    FollowSystem = 0,
    Chinese_Simplified = 1,
    Chinese_Traditional = 2,
    English = 3,
};

}  // namespace Vantor
