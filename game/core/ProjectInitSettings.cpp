/*
 * Turns the settings asset into a list of start-up modules through a table of factories keyed by
 * type name. Load fetches the JSON and hands it to Parse, which asks the matching factory for each
 * entry and keeps the modules in array order. Types must be registered before Parse runs, or their
 * entries are left out as unknown.
 */
#include "game/core/ProjectInitSettings.h"

#include <map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Brenvale {

namespace {

// A function-local static is built on first use, so a registration made during another source
// file's static initialisation finds the map ready. std::less<> lets find take a string_view
// without building a string.
std::map<std::string, ProjectInitSettings::Factory, std::less<>>& Factories() {
    static std::map<std::string, ProjectInitSettings::Factory, std::less<>> factories;
    return factories;
}

}  // namespace

void ProjectInitSettings::RegisterModuleType(std::string type, Factory factory) {
    // Registering a type again replaces its factory.
    Factories()[std::move(type)] = std::move(factory);
}

bool ProjectInitSettings::HasModuleType(std::string_view type) {
    return Factories().find(type) != Factories().end();
}

std::unique_ptr<ProjectInitSettings> ProjectInitSettings::Parse(const nlohmann::json& asset,
                                                                const std::string& file) {
    if (!asset.is_object() || !asset.contains("initModules") ||
        !asset.at("initModules").is_array()) {
        throw engine::ResourceError(file + ": field \"initModules\" must be an array of modules");
    }
    auto settings = std::make_unique<ProjectInitSettings>();
    const auto& list = asset.at("initModules");
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        // Counted from 0, so the second entry is reported as initModules[1]. A factory that hands
        // this text to InitModuleFields gets it in front of its field errors.
        const std::string where = file + ": initModules[" + std::to_string(i) + "]";
        const auto type =
            entry.is_object() && entry.contains("type") && entry.at("type").is_string()
                ? entry.at("type").get<std::string>()
                : std::string();
        const auto factory = Factories().find(type);
        if (factory == Factories().end()) {
            engine::Log::Error(
                "Initialiser: {} is {}; the module is left out", where,
                type.empty() ? "empty (no \"type\")" : "of the unknown type \"" + type + "\"");
            continue;
        }
        try {
            settings->initModules.push_back(factory->second(entry, where));
        } catch (const engine::ResourceError& e) {
            engine::Log::Error("Initialiser: {}; the module is left out", e.what());
        }
    }
    return settings;
}

std::unique_ptr<ProjectInitSettings> ProjectInitSettings::Load() {
    const nlohmann::json* json = engine::Resources::LoadJson(ASSET);
    if (json == nullptr) return nullptr;
    try {
        return Parse(*json, engine::Resources::JsonFile(ASSET).string());
    } catch (const engine::ResourceError& e) {
        engine::Log::Error("Initialiser: {}", e.what());
        return nullptr;
    }
}

}  // namespace Brenvale
