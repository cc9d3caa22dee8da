// SpriteRegistry: named UI pictures, made on first use by generators chosen by name prefix:
// "ui/<shape>" (panel, button, circle, pill, shadow, glow, ring, star, check, gradient),
// "icon/<name>" (coin, gift, star, lock, heart, else an icon glyph), "signin/day1".."day7" and
// "signin/claimed", "fa/<icon name or code point>" (Font Awesome, white, for tinting), "emoji/<hex code point>" (Noto Color Emoji), "product/<id>" (store previews,
// drawn by the backend from the models). Sprite sheets map "<sprite=N>" numbers to names.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/text/Image.h"

namespace engine {

struct Sprite {
    text::Image image;
    // Nine-slice borders in pixels: left, bottom, right, top (0 = not sliced).
    Vec4 border{0};
    std::uint32_t version = 1;  // bumped when the picture is replaced
};

class SpriteRegistry {
public:
    using Generator = std::function<std::optional<Sprite>(std::string_view rest)>;

    SpriteRegistry();
    static SpriteRegistry& Default();

    // The sprite of that name, generated on first use; nullptr for a name no generator knows
    // (logged once per name).
    const Sprite* Get(std::string_view name);
    // Whether Get would find a picture for the name, without keeping one it had to make (a
    // check of every name the content uses would otherwise hold pictures nothing draws).
    bool Resolves(std::string_view name);
    // Pictures held (made by Get or registered).
    std::size_t Held() const { return sprites_.size(); }
    void Register(const std::string& name, Sprite sprite);
    // Generators for "<prefix>/...": rest is the part after the slash.
    void RegisterGenerator(const std::string& prefix, Generator generator);

    // "<sprite=N>" sheets ("emoji" by default holds the 16 reaction faces).
    void SetSheet(const std::string& sheet, std::vector<std::string> names);
    // Sprite name of entry n of a sheet ("" when out of range).
    std::string_view SheetEntry(std::string_view sheet, int n) const;

private:
    // A new picture for the name from its generator; nullopt (logged once) when none makes one.
    std::optional<Sprite> Make(std::string_view name);

    std::map<std::string, Sprite, std::less<>> sprites_;
    std::map<std::string, Generator, std::less<>> generators_;
    std::map<std::string, std::vector<std::string>, std::less<>> sheets_;
    std::map<std::string, bool, std::less<>> missing_;
};

}  // namespace engine
