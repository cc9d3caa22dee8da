// Resources: object templates registered by path and JSON data assets loaded from the
// content folder by path, cached.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

// Thrown by Resources::Require* for an unknown or malformed asset; the message names the path.
struct ResourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Resources {
public:
    // Builds a fresh, active object tree (a template's root) in the current scene.
    using TemplateBuilder = std::function<GameObject*()>;

    // The folder data assets are read from; "levels/Level001" reads <root>/levels/Level001.json.
    static void SetContentRoot(std::filesystem::path root);
    static const std::filesystem::path& ContentRoot();

    // The JSON data asset at path, parsed once and cached; nullptr (with a logged error naming
    // the file) when it is missing or is not valid JSON. A failed load is not cached.
    static const nlohmann::json* LoadJson(std::string_view path);
    // As LoadJson, but throws ResourceError instead of returning nullptr.
    static const nlohmann::json& RequireJson(std::string_view path);
    // True when the asset file exists (no parse, no log).
    static bool HasJson(std::string_view path);
    // The file a data asset path maps to.
    static std::filesystem::path JsonFile(std::string_view path);

    // Object templates: named builders ("UI/RootCanvas", car models, pages, ...).
    static void RegisterTemplate(std::string path, TemplateBuilder builder);
    static bool HasTemplate(std::string_view path);
    // A default builder: registered only when nothing is registered under the path yet (a
    // game or a test may have put its own there first).
    static void RegisterTemplateIfMissing(std::string_view path, TemplateBuilder builder);
    // Builds the template; nullptr with a logged error when the path is unknown.
    static GameObject* BuildTemplate(std::string_view path);

    // Drops cached assets and templates (tests, content reload).
    static void ClearCache();
    static void ClearTemplates();
};

}  // namespace engine
