// EngineInfo: the name and version of this engine, as the debug console and logs show them.
#pragma once

#include <string_view>

namespace engine {

struct EngineInfo {
    static constexpr std::string_view NAME = "Unpark Engine";
    static constexpr std::string_view VERSION = "0.1.0";
};

}  // namespace engine
