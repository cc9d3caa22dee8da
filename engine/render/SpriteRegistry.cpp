/*
 * Draws UI pictures in memory and keeps them by name. The constructor ties each name prefix to a
 * generator, which paints a shape from a distance function or per-pixel formula, or copies a glyph
 * out of a font atlas. Get looks among the held sprites first and otherwise has Make split the
 * name at its first slash and run the generator; a name that yields nothing is remembered, so it
 * is logged and tried once. Register puts a picture in directly and raises the version of the one
 * it replaces. Sheets hold only names, which become pictures when looked up.
 */
#include "engine/render/SpriteRegistry.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/text/GlyphCache.h"

namespace engine {

using text::Image;
using text::Rgba8;

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Signed distance to a rounded box centred at the origin with half size h and radius r.
float RoundBoxSdf(Vec2 p, Vec2 h, float r) {
    // q is measured from the corner circle's centre. With h = (47, 47) and r = 28, the point (47,
    // 0) gives q = (28, -19) and distance 28 + 0 - 28 = 0, on the edge; the centre gives 0 - 19 -
    // 28 = -47.
    const Vec2 q = glm::abs(p) - h + Vec2(r);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Paints a shape given by a signed distance function (pixels) with antialiasing.
template <typename Sdf>
Image Paint(int w, int h, Sdf sdf, Rgba8 color = {255, 255, 255, 255}) {
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Samples the pixel's centre with the origin mid-image and y pointing up, while rows
            // count down: pixel (0, 0) of a 96 x 96 image is (-47.5, 47.5).
            const Vec2 p(x + 0.5f - w * 0.5f, h * 0.5f - (y + 0.5f));
            // Turns distance into coverage over one pixel: -0.5 or less is opaque, 0 is half, 0.5
            // or more is empty. The shapes stay about a pixel short of the image edge so that this
            // ramp isn't cut off.
            const float a = Clamp01(0.5f - sdf(p));
            if (a > 0)
                img.Set(x, y, {color.r, color.g, color.b, static_cast<std::uint8_t>(a * color.a)});
        }
    }
    return img;
}

// Blends src over dst in place. Colours are not premultiplied, so the weighted sum is divided by
// the resulting alpha. The loop follows dst's size and reads src at the same coordinates, so src
// must be at least as large.
void Over(Image& dst, const Image& src) {
    for (int y = 0; y < dst.Height(); ++y) {
        for (int x = 0; x < dst.Width(); ++x) {
            const Rgba8 s = src.At(x, y), d = dst.At(x, y);
            const float sa = s.a / 255.0f, da = d.a / 255.0f;
            const float oa = sa + da * (1 - sa);
            // Both pixels are fully transparent here, and mix would divide by zero.
            if (oa <= 0) continue;
            auto mix = [&](int sc, int dc) {
                return static_cast<std::uint8_t>((sc * sa + dc * da * (1 - sa)) / oa);
            };
            dst.Set(
                x, y,
                {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), static_cast<std::uint8_t>(oa * 255)});
        }
    }
}

float StarSdf(Vec2 p, float r, float inner) {
    // Five-pointed star: distance to the polygon, approximated by the angular radius.
    const float a = std::atan2(p.x, p.y);
    // The angle runs clockwise from straight up, which puts one tip at the top. Adding ten
    // segments (two full turns) makes it positive before fmod, which would otherwise keep a
    // negative sign.
    const float seg = 6.2831853f / 5;
    float t = std::fmod(a + seg * 10, seg) / seg;  // 0..1 within a point
    t = std::abs(t - 0.5f) * 2;                    // 1 at the tips, 0 between
    const float radius = inner + (r - inner) * std::pow(t, 1.6f);
    return (glm::length(p) - radius) * 0.8f;
}

// Shapes are painted white, or grey for the button's lip, so a widget's tint gives the colour. An
// unknown name gets the plain box of the last branch, so a "ui/" name never fails.
Sprite UiShape(std::string_view shape) {
    Sprite s;
    if (shape == "panel") {
        // The edge lies 1 pixel inside the image and the corner radius is 28, so corners end 29
        // pixels in and the 32 pixel border holds them unstretched.
        s.image = Paint(96, 96, [](Vec2 p) { return RoundBoxSdf(p, {47, 47}, 28); });
        s.border = Vec4(32);
    } else if (shape == "button") {
        // A raised button: a darker lip under a lighter face (tinted as a whole).
        Image lip = Paint(96, 96,
                          [](Vec2 p) {
                              // The lip spans y -47 to 39 and the face -39 to 47, so 8 pixels of
                              // lip show under the face.
                              return RoundBoxSdf(p - Vec2(0, -4), {47, 43}, 28);
                          },
                          {205, 205, 205, 255});
        Image face = Paint(96, 96, [](Vec2 p) {
            return RoundBoxSdf(p - Vec2(0, 4), {47, 43}, 28);
        });
        Over(lip, face);
        s.image = lip;
        s.border = Vec4(34);
    } else if (shape == "circle") {
        s.image = Paint(128, 128, [](Vec2 p) { return glm::length(p) - 63; });
    } else if (shape == "ring") {
        s.image = Paint(128, 128, [](Vec2 p) { return std::abs(glm::length(p) - 56) - 7; });
    } else if (shape == "pill") {
        // The radius equals the half height, making the ends semicircles. Side borders of 32 are
        // the 1 pixel margin plus that radius.
        s.image = Paint(128, 64, [](Vec2 p) { return RoundBoxSdf(p, {63, 31}, 31); });
        s.border = Vec4(32, 31, 32, 31);
    } else if (shape == "shadow" || shape == "glow") {
        const bool glow = shape == "glow";
        s.image = Image(128, 128);
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 128; ++x) {
                const Vec2 p(x + 0.5f - 64, 64 - (y + 0.5f));
                // Alpha reaches zero at d = 1: 64 pixels from the centre for the glow, the box's
                // edge for the shadow. The shadow peaks 24 pixels inside the edge (d = 0), and its
                // last factor brings it back to zero 30 pixels inside (d = -0.25), leaving the
                // middle empty.
                const float d = glow ? glm::length(p) / 64 : RoundBoxSdf(p, {40, 40}, 20) / 24 + 1;
                const float a = glow ? Clamp01(1 - d) * Clamp01(1 - d)
                                     : Clamp01(1 - d) * Clamp01(1 - d) * Clamp01(d * 4 + 1);
                s.image.Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(a * 255)});
            }
        }
        if (!glow) s.border = Vec4(60);
    } else if (shape == "rays") {
        // Twelve soft rays from the middle, fading out towards the rim (a shine behind a prize).
        s.image = Image(256, 256);
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                const Vec2 p(x + 0.5f - 128, 128 - (y + 0.5f));
                const float r = glm::length(p) / 128;
                const float ray = 0.5f + 0.5f * std::cos(std::atan2(p.y, p.x) * 12);
                // The first factor cuts the cosine into separate rays, empty below 0.45 and full
                // from about 0.78. The second fades them to nothing at the rim, and the third
                // hides the crowded centre, reaching full at a sixth of the radius.
                const float a = Clamp01((ray - 0.45f) * 3) * Clamp01(1 - r) * Clamp01(r * 6);
                s.image.Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(a * 255)});
            }
        }
    } else if (shape == "star") {
        s.image = Paint(128, 128, [](Vec2 p) { return StarSdf(p, 62, 27); });
    } else if (shape == "check") {
        s.image = Paint(128, 128, [](Vec2 p) {
            auto seg = [](Vec2 q, Vec2 a, Vec2 b) {
                const Vec2 pa = q - a, ba = b - a;
                // Clamping the projection to the segment makes distances beyond an end count from
                // the end point, which rounds the stroke's ends. Subtracting 12 below gives
                // strokes 24 pixels wide.
                const float h = Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
                return glm::length(pa - ba * h);
            };
            return std::min(seg(p, {-40, 2}, {-12, -28}), seg(p, {-12, -28}, {42, 32})) - 12;
        });
    } else if (shape == "gradient") {
        // Opaque at the top. The 64 rows keep the alpha in range: the last is 255 - 63 * 4 = 3.
        s.image = Image(4, 64);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 4; ++x)
                s.image.Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(255 - y * 4)});
        }
    } else {
        s.image = Paint(64, 64, [](Vec2 p) { return RoundBoxSdf(p, {31, 31}, 0.5f); });
    }
    return s;
}

Image Coin(int size) {
    const float r = size * 0.5f - 1;
    Image img(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Vec2 p(x + 0.5f - size * 0.5f, size * 0.5f - (y + 0.5f));
            const float d = glm::length(p);
            const float a = Clamp01(r - d + 0.5f);
            if (a <= 0) continue;
            // Rim darker, face lit from the top left, a star in the middle.
            const float rim = d > r * 0.8f ? 1.0f : 0.0f;
            // The dot product is largest towards the upper left, so the face brightens there.
            const float light = Clamp01(0.5f + glm::dot(p / r, Vec2(-0.4f, 0.6f)) * 0.5f);
            float cr = 1.0f, cg = 0.78f + 0.12f * light, cb = 0.18f + 0.2f * light;
            if (rim > 0) {
                cr = 0.93f;
                cg = 0.62f;
                cb = 0.10f;
            }
            if (StarSdf(p, r * 0.5f, r * 0.22f) < 0) {
                cr = 1.0f;
                cg = 0.93f;
                cb = 0.55f;
            }
            img.Set(x, y,
                    {static_cast<std::uint8_t>(cr * 255), static_cast<std::uint8_t>(cg * 255),
                     static_cast<std::uint8_t>(cb * 255), static_cast<std::uint8_t>(a * 255)});
        }
    }
    return img;
}

// Icons drawn here carry their own colours. Nullopt sends the "icon" generator on to the font, so
// a name handled here hides a font icon of the same name.
std::optional<Sprite> IconSprite(std::string_view name) {
    Sprite s;
    if (name == "coin") {
        s.image = Coin(128);
    } else if (name == "star") {
        s.image = Paint(128, 128, [](Vec2 p) { return StarSdf(p, 62, 27); }, {255, 205, 60, 255});
    } else if (name == "heart") {
        s.image = Paint(128, 128,
                        [](Vec2 p) {
                            const float lobes = std::min(glm::length(p - Vec2(-22, 14)) - 30,
                                                         glm::length(p - Vec2(22, 14)) - 30);
                            // The lower part is the area above a V with its point at (0, -54), cut
                            // off at y = 16. Dividing by 1.56, the length of (1.2, 1), turns the
                            // slope's value into pixels; min then joins it to the two round lobes.
                            const float tip =
                                std::max(-(p.y + 54 - 1.2f * std::abs(p.x)) / 1.56f, p.y - 16);
                            return std::min(lobes, tip);
                        },
                        {255, 90, 110, 255});
    } else {
        return std::nullopt;
    }
    return s;
}

std::optional<Sprite> GlyphSprite(char32_t cp, int size, bool color) {
    if (cp == 0) return std::nullopt;
    // A page of its own for just this glyph (the sprite keeps the copy): a cache kept for
    // every icon would hold a page of megabytes that nothing reads again.
    text::GlyphCache cache(text::FontLibrary::Default(), 256, 256, 256);
    const text::Glyph& g = cache.Get(cp, size, false);
    if (!g.valid || g.rect.width == 0) return std::nullopt;
    // Rejects only a plain glyph where a colour one was asked for; a colour glyph is accepted
    // either way.
    if (color != g.color && color) return std::nullopt;
    Sprite s;
    Image img(g.rect.width, g.rect.height);
    const text::Atlas& page = cache.AtlasOf(g);
    for (int y = 0; y < g.rect.height; ++y) {
        for (int x = 0; x < g.rect.width; ++x) img.Set(x, y, page.At(g.rect.x + x, g.rect.y + y));
    }
    // Square canvas with the glyph centred, so icons keep their aspect in square widgets.
    const int side = std::max(img.Width(), img.Height()) + 4;
    // Leaves at least 2 pixels on each side: an 80 x 96 glyph gets a 100 x 100 canvas and is
    // placed at (10, 2).
    s.image = Image(side, side);
    s.image.Blit(img, (side - img.Width()) / 2, (side - img.Height()) / 2);
    return s;
}

}  // namespace

// Only stores generators and names; no picture is made and no font is touched until a name is
// looked up.
SpriteRegistry::SpriteRegistry() {
    RegisterGenerator("ui",
                      [](std::string_view rest) { return std::optional<Sprite>(UiShape(rest)); });
    RegisterGenerator("icon", [](std::string_view rest) -> std::optional<Sprite> {
        if (auto s = IconSprite(rest)) return s;
        // Other icon names come from Font Awesome.
        return GlyphSprite(text::FontLibrary::Default().IconCodePoint(rest), 96, false);
    });
    // "fa/f25a" names the icon by its code point, which stays the same across font versions
    // whose glyph names differ; "fa/cog" by the stylesheet's name.
    RegisterGenerator("fa", [](std::string_view rest) {
        unsigned cp = 0;
        const auto r = std::from_chars(rest.data(), rest.data() + rest.size(), cp, 16);
        // The whole text must be hex and within the range, otherwise it is looked up as a name.
        // "bed" parses as 0xbed, falls below 0xf000 and so is still treated as a name.
        const bool code = r.ec == std::errc() && r.ptr == rest.data() + rest.size() &&
                          cp >= 0xf000 && cp <= 0xf8ff;
        return GlyphSprite(code ? static_cast<char32_t>(cp)
                                : text::FontLibrary::Default().IconCodePoint(rest),
                           96, false);
    });
    RegisterGenerator("emoji", [](std::string_view rest) -> std::optional<Sprite> {
        unsigned cp = 0;
        const auto r = std::from_chars(rest.data(), rest.data() + rest.size(), cp, 16);
        if (r.ec != std::errc()) return std::nullopt;
        return GlyphSprite(static_cast<char32_t>(cp), 96, true);
    });
    // The daily sign-in's day badges: a calendar for each day, a check once claimed.
    RegisterGenerator("signin", [](std::string_view rest) -> std::optional<Sprite> {
        if (rest == "claimed") return GlyphSprite(0xf00c, 96, false);
        // The length test comes first, so rest[3] exists when it is read.
        if (rest.size() == 4 && rest.substr(0, 3) == "day" && rest[3] >= '1' && rest[3] <= '7')
            return GlyphSprite(0xf274, 96, false);
        return std::nullopt;
    });
    RegisterGenerator("product", [](std::string_view) {
        // A neutral card until a backend draws the real preview.
        Sprite s = UiShape("panel");
        return std::optional<Sprite>(s);
    });
    // Reaction faces: hit {14,13,2,12,5,9,15}, wait {11,3}, on the road {6,1,0,10,8,7}.
    SetSheet("emoji", {"emoji/1F60E", "emoji/1F604", "emoji/1F620", "emoji/1F634", "emoji/1F642",
                       "emoji/1F635", "emoji/1F601", "emoji/1F973", "emoji/1F60A", "emoji/1F616",
                       "emoji/1F929", "emoji/1F612", "emoji/1F624", "emoji/1F621", "emoji/1F623",
                       "emoji/1F915"});
}

SpriteRegistry& SpriteRegistry::Default() {
    static SpriteRegistry registry;
    return registry;
}

// The returned pointer stays valid as more sprites are added, since map nodes don't move and
// nothing erases them. Register on the same name changes the sprite behind it, which the version
// reveals.
const Sprite* SpriteRegistry::Get(std::string_view name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return &it->second;
    if (auto s = Make(name)) return &sprites_.emplace(std::string(name), std::move(*s)).first->second;
    return nullptr;
}

std::optional<Sprite> SpriteRegistry::Make(std::string_view name) {
    if (missing_.count(name)) return std::nullopt;
    const size_t slash = name.find('/');
    if (slash != std::string_view::npos) {
        auto g = generators_.find(name.substr(0, slash));
        if (g != generators_.end()) {
            // A generator that declines ends up in the same warning as an unknown prefix.
            if (auto s = g->second(name.substr(slash + 1))) return s;
        }
    }
    Log::Warning("SpriteRegistry: no sprite named \"{}\"", name);
    missing_.emplace(std::string(name), true);
    return std::nullopt;
}

// A picture made here is dropped, so a later Get makes it again. A failure is remembered, so that
// Get returns nullptr without a second warning.
bool SpriteRegistry::Resolves(std::string_view name) {
    return sprites_.find(name) != sprites_.end() || Make(name).has_value();
}

void SpriteRegistry::Register(const std::string& name, Sprite sprite) {
    auto it = sprites_.find(name);
    // Counts on from the held version, whatever the caller's sprite says: replacing version 1
    // gives 2.
    if (it != sprites_.end()) sprite.version = it->second.version + 1;
    sprites_[name] = std::move(sprite);
    missing_.erase(name);
}

// Affects only names not looked up yet: held sprites stay, and names already marked missing stay
// missing until registered. Add generators before their names are used.
void SpriteRegistry::RegisterGenerator(const std::string& prefix, Generator generator) {
    generators_[prefix] = std::move(generator);
}

void SpriteRegistry::SetSheet(const std::string& sheet, std::vector<std::string> names) {
    sheets_[sheet] = std::move(names);
}

// The view points into the stored list, so it lasts only until SetSheet replaces that sheet. With
// the default "emoji" sheet, 0 gives "emoji/1F60E" and 16 gives an empty view.
std::string_view SpriteRegistry::SheetEntry(std::string_view sheet, int n) const {
    auto it = sheets_.find(sheet);
    if (it == sheets_.end() || n < 0 || n >= static_cast<int>(it->second.size())) return {};
    return it->second[static_cast<size_t>(n)];
}

}  // namespace engine
