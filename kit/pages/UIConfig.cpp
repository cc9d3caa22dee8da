/*
 * Reads page templates and sprite atlases from JSON and answers sprite lookups by short name.
 * Parse starts from the default paths, overwrites those the asset gives, and stores each sprite
 * joined to its atlas name. GetSprite depends on that joined form. A bad field ends in Fail, which
 * throws, so a half-read config is never returned.
 */
#include "kit/pages/UIConfig.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Vantor {
namespace {

// Being noreturn, it lets callers use a value straight after the check without an else branch.
[[noreturn]] void Fail(const std::string& file, std::string_view field, const nlohmann::json& value,
                       std::string_view expected) {
    throw engine::ResourceError(
        fmt::format("{}: field \"{}\" is {} (expected {})", file, field, value.dump(), expected));
}

void ReadTemplate(const nlohmann::json& asset, const std::string& file, const char* field,
                  std::string& out) {
    const auto it = asset.find(field);
    // Leaves the default in place. A field that is present but null is not a string and fails
    // below.
    if (it == asset.end()) return;
    if (!it->is_string()) Fail(file, field, *it, "a template path");
    out = it->get<std::string>();
}

}  // namespace

// The pointer refers into the sprites vector, so it holds only while the atlas lives and the
// vector is unchanged.
const std::string* UIConfig::SpriteAtlas::GetSprite(std::string_view sprite) const {
    // For atlas "icon" and sprite "coin" the full name must have 4 + 1 + 4 = 9 characters, and the
    // comparison starts at offset 5. Checking the length first keeps that offset inside the
    // string. The atlas part is not compared, so every entry must begin with this atlas's name.
    for (const std::string& full : sprites) {
        // Full names are "<atlas>/<sprite>".
        if (full.size() == name.size() + 1 + sprite.size() &&
            full.compare(name.size() + 1, sprite.size(), sprite) == 0) {
            return &full;
        }
    }
    return nullptr;
}

const std::string* UIConfig::GetSpriteByName(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const SpriteAtlas& atlas : spriteAtlas) {
        if (const std::string* sprite = atlas.GetSprite(name)) return sprite;
    }
    engine::Log::Error("Could not found sprite: {}", name);
    return nullptr;
}

std::unique_ptr<UIConfig> UIConfig::Parse(const nlohmann::json& asset, const std::string& file) {
    if (!asset.is_object()) Fail(file, "(root)", asset, "an object");
    auto config = std::make_unique<UIConfig>();
    ReadTemplate(asset, file, "Main", config->Main);
    ReadTemplate(asset, file, "Settle", config->Settle);
    ReadTemplate(asset, file, "Settings", config->Settings);
    ReadTemplate(asset, file, "Defeat", config->Defeat);
    ReadTemplate(asset, file, "FlyCoin", config->FlyCoin);
    ReadTemplate(asset, file, "Present", config->Present);
    ReadTemplate(asset, file, "SignIn", config->SignIn);
    ReadTemplate(asset, file, "Emoji", config->Emoji);
    const auto atlases = asset.find("spriteAtlas");
    // An asset without atlases is valid; sprite lookups then find nothing.
    if (atlases == asset.end()) return config;
    if (!atlases->is_array()) Fail(file, "spriteAtlas", *atlases, "an array of atlases");
    for (size_t i = 0; i < atlases->size(); ++i) {
        const nlohmann::json& a = (*atlases)[i];
        const std::string where = fmt::format("spriteAtlas[{}]", i);
        if (!a.is_object()) Fail(file, where, a, "an object with \"name\" and \"sprites\"");
        const auto name = a.find("name");
        // The order matters: the end iterator must not be dereferenced, and get would throw its
        // own error on a value that is not a string.
        if (name == a.end() || !name->is_string() || name->get<std::string>().empty()) {
            // A missing name is reported as null, since there is no value to print.
            Fail(file, where + ".name", name == a.end() ? nlohmann::json() : *name,
                 "a non-empty text");
        }
        SpriteAtlas atlas;
        atlas.name = name->get<std::string>();
        const auto sprites = a.find("sprites");
        // An empty array is accepted, but the field itself must be there.
        if (sprites == a.end() || !sprites->is_array()) {
            Fail(file, where + ".sprites", sprites == a.end() ? nlohmann::json() : *sprites,
                 "an array of texts");
        }
        for (size_t k = 0; k < sprites->size(); ++k) {
            const nlohmann::json& s = (*sprites)[k];
            if (!s.is_string() || s.get<std::string>().empty()) {
                Fail(file, fmt::format("{}.sprites[{}]", where, k), s, "a non-empty text");
            }
            // The asset lists short names: "coin" in atlas "icon" is stored as "icon/coin".
            atlas.sprites.push_back(atlas.name + "/" + s.get<std::string>());
        }
        config->spriteAtlas.push_back(std::move(atlas));
    }
    return config;
}

}  // namespace Vantor
