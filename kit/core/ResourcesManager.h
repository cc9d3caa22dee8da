// ResourcesManager: finds the kit's data assets by type name, preferring the platform
// family's folder ("KelvaneAndroid/AppConfig") over the content root ("AppConfig").
#pragma once

#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Vantor {

// Platform-folder-first lookup of data assets by type name.
class ResourcesManager {
public:
    static constexpr std::string_view PLATFORM_FOLDER = "KelvaneAndroid/";

    // The resource path an asset of this type name resolves to: the platform folder's copy
    // when it exists, else the root one. Empty when neither exists.
    static std::string ResolveAssetPath(std::string_view typeName);

    // The JSON of the asset, or nullptr (with a logged error naming both places looked in).
    static const nlohmann::json* GetAssetJson(std::string_view typeName);

    // The asset of type T: T names itself with `static constexpr std::string_view TYPE_NAME`
    // and builds itself with `static std::unique_ptr<T> Parse(const nlohmann::json&, const
    // std::string& file)`, which throws on malformed data. nullptr when the asset is missing
    // or malformed (logged with the file).
    template <typename T>
    static std::unique_ptr<T> GetAsset();
};

template <typename T>
std::unique_ptr<T> ResourcesManager::GetAsset() {
    const std::string path = ResolveAssetPath(T::TYPE_NAME);
    const nlohmann::json* json = GetAssetJson(T::TYPE_NAME);
    if (json == nullptr) return nullptr;
    try {
        return T::Parse(*json, engine::Resources::JsonFile(path).string());
    } catch (const std::exception& e) {
        engine::Log::Error("ResourcesManager: {}", e.what());
        return nullptr;
    }
}

}  // namespace Vantor
