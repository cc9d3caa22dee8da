/*
 * Finds JSON assets under a content root, parses each on first use and keeps the result, and
 * builds objects from functions registered by path. Both maps and the root live in one static
 * state without a lock. LoadJson logs a failure and returns null, while RequireJson goes through
 * it and throws instead. Templates do not depend on the root and outlive a change of it.
 */
#include "engine/core/Resources.h"

#include "engine/core/FileUtil.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct ResourceState {
    std::filesystem::path root = "content";
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> json;
    std::map<std::string, Resources::TemplateBuilder, std::less<>> templates;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

}  // namespace

void Resources::SetContentRoot(std::filesystem::path root) {
    State().root = std::move(root);
    // Documents from the old root must not answer for the new one. This destroys them, so pointers
    // and references from LoadJson or RequireJson dangle afterwards.
    State().json.clear();
}

const std::filesystem::path& Resources::ContentRoot() { return State().root; }

std::filesystem::path Resources::JsonFile(std::string_view path) {
    return State().root / (std::string(path) + ".json");
}

bool Resources::HasJson(std::string_view path) {
    // With an error code, an unreadable path counts as absent instead of throwing. The disk is
    // asked, not the cache.
    std::error_code ec;
    return std::filesystem::is_regular_file(JsonFile(path), ec);
}

const nlohmann::json* Resources::LoadJson(std::string_view path) {
    auto& s = State();
    if (auto it = s.json.find(path); it != s.json.end()) return it->second.get();
    const auto file = JsonFile(path);
    std::string error;
    const auto text = file::ReadAll(file, json::CONTENT_LIMITS.maxBytes, &error);
    if (!text) {
        Log::Error("Resources: no data asset \"{}\" ({}: {})", path, file.string(), error);
        return nullptr;
    }
    nlohmann::json parsed;
    try {
        parsed = json::ParseText(*text, json::CONTENT_LIMITS);
    } catch (const json::ReadError& e) {
        Log::Error("Resources: data asset \"{}\" is not valid JSON ({}: {})", path, file.string(),
                   e.what());
        return nullptr;
    }
    // Only a successful parse is stored, so a failed asset is read and logged again on the next
    // call.
    auto [it, _] = s.json.emplace(std::string(path), std::make_unique<nlohmann::json>(std::move(parsed)));
    return it->second.get();
}

const nlohmann::json& Resources::RequireJson(std::string_view path) {
    if (const auto* j = LoadJson(path)) return *j;
    throw ResourceError("missing or malformed data asset \"" + std::string(path) + "\" (" +
                        JsonFile(path).string() + ")");
}

void Resources::RegisterTemplate(std::string path, TemplateBuilder builder) {
    // Registering a path again replaces its builder; RegisterTemplateIfMissing keeps the first.
    State().templates[std::move(path)] = std::move(builder);
}

void Resources::RegisterTemplateIfMissing(std::string_view path, TemplateBuilder builder) {
    if (!HasTemplate(path)) RegisterTemplate(std::string(path), std::move(builder));
}

bool Resources::HasTemplate(std::string_view path) {
    return State().templates.find(path) != State().templates.end();
}

GameObject* Resources::BuildTemplate(std::string_view path) {
    auto& t = State().templates;
    auto it = t.find(path);
    if (it == t.end()) {
        Log::Error("Resources: no object template \"{}\"", path);
        return nullptr;
    }
    return it->second();
}

void Resources::ClearCache() { State().json.clear(); }
void Resources::ClearTemplates() { State().templates.clear(); }

}  // namespace engine
