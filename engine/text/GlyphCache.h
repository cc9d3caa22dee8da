// GlyphCache: glyphs rasterised once per (character, pixel size, weight) into an atlas page,
// with their metrics; colour emoji come in as RGBA bitmaps, other glyphs as white coverage.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/text/Atlas.h"
#include "engine/text/FontLibrary.h"

namespace engine::text {

struct Glyph {
    bool valid = false;  // false: no font has it (drawn as a blank advance)
    bool color = false;  // an emoji picture: drawn untinted
    AtlasRect rect;      // in the atlas page
    // Metrics in pixels at the requested size; the bitmap may be stored at another scale.
    float left = 0;   // pen to the bitmap's left edge
    float top = 0;    // baseline to the bitmap's top edge (up)
    float width = 0;  // drawn size
    float height = 0;
    float advance = 0;
};

class GlyphCache {
public:
    // The atlas page starts atlasWidth x atlasStartHeight and grows to atlasMaxHeight; only
    // when that is full does it start over (see Generation()).
    explicit GlyphCache(FontLibrary& fonts = FontLibrary::Default(), int atlasWidth = 1024,
                        int atlasMaxHeight = 4096, int atlasStartHeight = 512);

    const Glyph& Get(char32_t cp, int pixelSize, bool bold);
    // Line metrics of the Latin face at that size (ascent above and descent below the baseline).
    float Ascent(int pixelSize) const;
    float Descent(int pixelSize) const;

    const Atlas& GetAtlas() const { return atlas_; }
    // Glyphs cached (one per character, size and weight asked for since the last start-over).
    std::size_t Count() const { return glyphs_.size(); }
    // Counts atlas resets: cached layouts that hold atlas rectangles are stale after one.
    std::uint32_t Generation() const { return generation_; }
    FontLibrary& Fonts() { return fonts_; }

private:
    Glyph Rasterise(char32_t cp, int pixelSize, bool bold);

    FontLibrary& fonts_;
    Atlas atlas_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::uint32_t generation_ = 1;
};

}  // namespace engine::text
