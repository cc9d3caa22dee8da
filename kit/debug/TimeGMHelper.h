// TimeGMHelper: the time manager's debug-console commands: the engine's time scale and the
// buttons that speed play up or slow it down by 1.25 or reset it.
#pragma once

namespace Vantor {

class GMSurface;

class TimeGMHelper {
public:
    static void RegisterGMHelper(GMSurface& gui);
};

}  // namespace Vantor
