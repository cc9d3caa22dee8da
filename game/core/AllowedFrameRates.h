// AllowedFrameRates: the frame rates a build may ask for; each value is the rate itself.
#pragma once

namespace Brenvale {

enum class AllowedFrameRates { Rate30 = 30, Rate60 = 60, Rate90 = 90, Rate120 = 120 };

}  // namespace Brenvale
