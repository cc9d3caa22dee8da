/*
 * Turns a character, pixel size and weight into an atlas bitmap plus the metrics to place it. Get
 * looks in the map and on a miss calls Rasterise, which picks a face, renders with FreeType,
 * converts the pixels and adds them to one of two pages. When a page has no room, both pages and
 * the map are emptied together and the generation goes up, so earlier references and rectangles
 * must be fetched again.
 */
#include "engine/text/GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

namespace engine::text {

namespace {

// Bit 0 is the weight, the size starts at bit 1 and the character at bit 16. Get clamps the size
// to 512, or 1024 once shifted, so it stays below the character. Bold 'A' (65) at 32 gives 65 *
// 65536 + 64 + 1 = 4259905.
std::uint64_t Key(char32_t cp, int size, bool bold) {
    return (static_cast<std::uint64_t>(cp) << 16) | (static_cast<std::uint64_t>(size) << 1) |
           (bold ? 1u : 0u);
}

// Emoji are stored no larger than this: the strikes of the colour font are ~136 px.
constexpr int kMaxColorBitmap = 96;

}  // namespace

GlyphCache::GlyphCache(FontLibrary& fonts, int atlasWidth, int atlasMaxHeight, int atlasStartHeight)
    : fonts_(fonts),
      atlas_(atlasWidth, atlasMaxHeight, atlasStartHeight, AtlasFormat::Alpha),
      colorAtlas_(std::max(atlasWidth / 2, kMaxColorBitmap + 2),
                  std::max(atlasMaxHeight / 2, kMaxColorBitmap + 2), kMaxColorBitmap + 32,
                  AtlasFormat::Rgba) {}

const Glyph& GlyphCache::Get(char32_t cp, int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    const std::uint64_t key = Key(cp, pixelSize, bold);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph g = Rasterise(cp, pixelSize, bold);
    // A blank glyph such as a space has width 0 and so does not look like a full page.
    if (g.valid && g.rect.width == 0 && g.width > 0) {
        // The page was full: start a fresh one and ask again.
        atlas_.Clear();
        colorAtlas_.Clear();
        glyphs_.clear();
        ++generation_;
        // If this try finds no room either, the glyph is cached with an empty rectangle, so asking
        // for it again does not cause another reset.
        g = Rasterise(cp, pixelSize, bold);
    }
    return glyphs_.emplace(key, g).first->second;
}

Glyph GlyphCache::Rasterise(char32_t cp, int pixelSize, bool bold) {
    Glyph g;
    const int faceIndex = fonts_.FaceFor(cp, bold);
    if (faceIndex < 0) {
        g.advance = pixelSize * 0.5f;
        return g;
    }
    const FontFace& font = fonts_.Face(faceIndex);
    FT_Face face = font.face;
    float scale = 1.0f;  // drawn pixels per bitmap pixel
    if (font.scalable) {
        // The size is state of the shared FT_Face, so it has to be set before each load.
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    } else {
        FT_Select_Size(face, 0);
        // y_ppem is in 1/64 pixel. A 128 pixel strike asked for at size 32 gives scale 0.25, which
        // the metrics below are multiplied by.
        const float strike = static_cast<float>(face->available_sizes[0].y_ppem) / 64.0f;
        scale = strike > 0 ? pixelSize / strike : 1.0f;
    }
    const FT_UInt index = FT_Get_Char_Index(face, cp);
    FT_Int32 flags = FT_LOAD_DEFAULT;
    if (font.color) flags |= FT_LOAD_COLOR;
    if (FT_Load_Glyph(face, index, flags) != 0) {
        g.advance = pixelSize * 0.5f;
        return g;
    }
    FT_GlyphSlot slot = face->glyph;
    if (bold && font.synthBold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline_Embolden(&slot->outline, pixelSize * 3);  // 26.6 units: ~pixelSize/21 px
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP) FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL);
    const FT_Bitmap& bm = slot->bitmap;
    g.valid = true;
    g.advance = slot->advance.x / 64.0f * scale;
    // Emboldening the outline leaves the slot's advance alone, so the extra stroke width is added
    // here.
    if (bold && font.synthBold) g.advance += pixelSize / 21.0f;
    g.left = slot->bitmap_left * scale;
    g.top = slot->bitmap_top * scale;
    g.width = bm.width * scale;
    g.height = bm.rows * scale;
    if (bm.width == 0 || bm.rows == 0) return g;

    Image image(static_cast<int>(bm.width), static_cast<int>(bm.rows));
    for (unsigned y = 0; y < bm.rows; ++y) {
        // Rows are pitch bytes apart, which can be more than the pixels need.
        const unsigned char* row = bm.buffer + static_cast<long>(y) * bm.pitch;
        for (unsigned x = 0; x < bm.width; ++x) {
            Rgba8 c;
            if (bm.pixel_mode == FT_PIXEL_MODE_BGRA) {
                // Premultiplied BGRA: back to straight alpha.
                const unsigned char* p = row + x * 4;
                c.a = p[3];
                if (c.a) {
                    // Red 64 at alpha 128 becomes 64 * 255 / 128 = 127; min catches a colour byte
                    // larger than its alpha.
                    c.r = static_cast<std::uint8_t>(std::min(255, p[2] * 255 / c.a));
                    c.g = static_cast<std::uint8_t>(std::min(255, p[1] * 255 / c.a));
                    c.b = static_cast<std::uint8_t>(std::min(255, p[0] * 255 / c.a));
                }
            } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                // Eight pixels to a byte, leftmost in the high bit: x = 10 is bit 5 of byte 1.
                const bool on = (row[x >> 3] >> (7 - (x & 7))) & 1;
                c = {255, 255, 255, static_cast<std::uint8_t>(on ? 255 : 0)};
            } else {
                c = {255, 255, 255, row[x]};
            }
            image.Set(static_cast<int>(x), static_cast<int>(y), c);
        }
    }
    if (bm.pixel_mode == FT_PIXEL_MODE_BGRA) {
        g.color = true;
        // The metrics were taken from the full bitmap, so shrinking the stored picture does not
        // change the drawn size.
        image = image.Downscaled(kMaxColorBitmap);
    }
    if (auto r = (g.color ? colorAtlas_ : atlas_).Add(image)) g.rect = *r;
    return g;
}

float GlyphCache::Ascent(int pixelSize) const {
    const int f = fonts_.FaceOfRole(FontRole::Latin);
    if (f < 0) return pixelSize * 0.8f;
    FT_Face face = fonts_.Face(f).face;
    return static_cast<float>(face->ascender) / face->units_per_EM * pixelSize;
}

float GlyphCache::Descent(int pixelSize) const {
    const int f = fonts_.FaceOfRole(FontRole::Latin);
    if (f < 0) return pixelSize * 0.2f;
    FT_Face face = fonts_.Face(f).face;
    // FreeType gives the descender as negative below the baseline; the sign is turned to make a
    // positive distance.
    return -static_cast<float>(face->descender) / face->units_per_EM * pixelSize;
}

}  // namespace engine::text
