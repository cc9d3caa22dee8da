// ProjectInitSettings: the initialiser's module list ("ProjectInitSettings" asset), run in
// order. Each entry names its module type; the types are registered by the layers that own
// them (the preference module lives above this one).
//
//   {"initModules": [{"type": "TweenInitModule", "tweensUpdateCount": 300}, ...]}
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/InitModule.h"

namespace Brenvale {

struct ProjectInitSettings {
    static constexpr std::string_view ASSET = "ProjectInitSettings";

    std::vector<std::shared_ptr<InitModule>> initModules;

    // Builds a module from its entry; throws engine::ResourceError naming the field for bad
    // data.
    using Factory = std::function<std::shared_ptr<InitModule>(const nlohmann::json& entry,
                                                              const std::string& where)>;
    static void RegisterModuleType(std::string type, Factory factory);
    static bool HasModuleType(std::string_view type);

    // An entry that is not an object, names no type or an unknown one is a configuration
    // error: logged with the file and index, left out. Throws engine::ResourceError when the
    // asset itself is not an object with an "initModules" array.
    static std::unique_ptr<ProjectInitSettings> Parse(const nlohmann::json& asset,
                                                      const std::string& file);
    // The asset, or nullptr (logged) when it is missing or malformed.
    static std::unique_ptr<ProjectInitSettings> Load();
};

}  // namespace Brenvale
