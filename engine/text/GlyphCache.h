// GlyphCache: glyphs rasterised once per (character, pixel size, weight) into an atlas page,
// with their metrics. Plain glyphs are coverage only and go to a one-byte-a-pixel page; colour
// emoji come in as RGBA bitmaps and go to a small colour page of their own.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/text/Atlas.h"
#include "engine/text/FontLibrary.h"

namespace engine::text {

struct Glyph {
    bool valid = false;  // false: no font has it (drawn as a blank advance)
    bool color = false;  // an emoji picture: drawn untinted, from the colour page
    AtlasRect rect;      // in the coverage page, or in the colour page when color
    // Metrics in pixels at the requested size; the bitmap may be stored at another scale.
    float left = 0;   // pen to the bitmap's left edge
    float top = 0;    // baseline to the bitmap's top edge (up)
    float width = 0;  // drawn size
    float height = 0;
    float advance = 0;
};

class GlyphCache {
public:
    // The coverage page starts atlasWidth x atlasStartHeight and grows to atlasMaxHeight; the
    // colour page is half as wide and tall at most and starts with one row of emoji. Only when
    // one is full do both start over (see Generation()).
    explicit GlyphCache(FontLibrary& fonts = FontLibrary::Default(), int atlasWidth = 1024,
                        int atlasMaxHeight = 4096, int atlasStartHeight = 384);

    const Glyph& Get(char32_t cp, int pixelSize, bool bold);
    // Line metrics of the Latin face at that size (ascent above and descent below the baseline).
    float Ascent(int pixelSize) const;
    float Descent(int pixelSize) const;

    // The page of plain glyphs (coverage) and the page of colour ones.
    const Atlas& GetAtlas() const { return atlas_; }
    const Atlas& GetColorAtlas() const { return colorAtlas_; }
    const Atlas& AtlasOf(const Glyph& glyph) const { return glyph.color ? colorAtlas_ : atlas_; }
    // Glyphs cached (one per character, size and weight asked for since the last start-over).
    std::size_t Count() const { return glyphs_.size(); }
    // Counts atlas resets: cached layouts that hold atlas rectangles are stale after one.
    std::uint32_t Generation() const { return generation_; }
    FontLibrary& Fonts() { return fonts_; }

private:
    Glyph Rasterise(char32_t cp, int pixelSize, bool bold);

    FontLibrary& fonts_;
    Atlas atlas_;
    Atlas colorAtlas_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::uint32_t generation_ = 1;
};

}  // namespace engine::text
