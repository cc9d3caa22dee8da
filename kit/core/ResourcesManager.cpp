#include "kit/core/ResourcesManager.h"

namespace Vantor {

std::string ResourcesManager::ResolveAssetPath(std::string_view typeName) {
    std::string platformPath = std::string(PLATFORM_FOLDER) + std::string(typeName);
    if (engine::Resources::HasJson(platformPath)) return platformPath;
    if (engine::Resources::HasJson(typeName)) return std::string(typeName);
    return {};
}

const nlohmann::json* ResourcesManager::GetAssetJson(std::string_view typeName) {
    const std::string path = ResolveAssetPath(typeName);
    if (path.empty()) {
        engine::Log::Error(
            "ResourcesManager: no asset \"{}\" in {} or {}", typeName,
            engine::Resources::JsonFile(std::string(PLATFORM_FOLDER) + std::string(typeName))
                .string(),
            engine::Resources::JsonFile(typeName).string());
        return nullptr;
    }
    // A file that exists but does not parse is logged by Resources; do not fall back to the
    // root copy then, so a broken platform asset is noticed rather than silently replaced.
    return engine::Resources::LoadJson(path);
}

}  // namespace Vantor
