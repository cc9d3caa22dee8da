// UIConfig: the game's page configuration asset ("UIConfig"): the object template of each
// page and the sprite atlases that pages look sprites up in. A sprite is the name the
// renderer resolves, "<atlas>/<sprite>" (e.g. "icon/coin").
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor {

class UIConfig {
public:
    // A named set of sprites; asked for a sprite by its short name.
    struct SpriteAtlas {
        std::string name;
        std::vector<std::string> sprites;  // full names, "<atlas>/<sprite>"
        // The full name of the sprite called `sprite` in this atlas, nullptr when absent.
        const std::string* GetSprite(std::string_view sprite) const;
    };

    static constexpr std::string_view RESOURCE_PATH = "UIConfig";

    // Page object templates, by resource path.
    std::string Main = "UI/MainPage";
    std::string Settle = "UI/SettlePage";
    std::string Settings = "UI/SettingsPage";
    std::string Defeat = "UI/DefeatPage";
    std::string FlyCoin = "UI/FlyCoinPage";
    std::string Present = "UI/PresentPage";
    std::string SignIn = "UI/SignInPage";
    std::string Emoji = "UI/EmojiPage";
    std::vector<SpriteAtlas> spriteAtlas;

    // The first atlas (in array order) that has the sprite; "" gives nullptr quietly, a name
    // no atlas has logs "Could not found sprite: <name>" and gives nullptr.
    const std::string* GetSpriteByName(std::string_view name) const;

    // Missing fields keep the defaults above; a field of the wrong type throws
    // engine::ResourceError naming the file, the field and the value.
    static std::unique_ptr<UIConfig> Parse(const nlohmann::json& asset, const std::string& file);
};

}  // namespace Vantor
