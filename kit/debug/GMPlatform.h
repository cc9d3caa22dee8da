// GMPlatform: what the debug console asks of the program around it and cannot reach from the
// kit: the renderer's draw calls and quality levels, and the program's own name, version and
// maker. The app binds it; unbound parts show as unknown and their buttons do nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Vantor {

struct GMQualityLevel {
    std::string name;    // "Low", "Medium", "High"
    std::string detail;  // what it sets, e.g. "shadows 1024, MSAA 1x, render scale 1.0"
};

struct GMPlatform {
    std::function<int()> drawCalls;
    std::function<std::vector<GMQualityLevel>()> qualityLevels;  // lowest first
    std::function<int()> qualityLevel;
    std::function<void(int)> setQualityLevel;
    std::string productName = "Unpark";
    std::string version;
    std::string companyName;

    // The one binding of the run.
    static GMPlatform& Current();
};

}  // namespace Vantor
