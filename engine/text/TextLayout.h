// TextLayout: places the glyphs of a UTF-8 string inside a rectangle: font fallback, line
// breaking at spaces (anywhere between CJK characters), explicit newlines, alignment, and
// inline "<sprite=N>" tags that reserve a square for picture N of a sprite sheet.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/text/GlyphCache.h"

namespace engine::text {

enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

struct TextStyle {
    float fontSize = 32;  // pixels
    bool bold = false;
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool wrap = true;
    float lineSpacing = 1.2f;  // line height as a multiple of the font size
};

// One placed item, in pixels relative to the rectangle's bottom-left corner, y up.
struct PlacedGlyph {
    float x = 0, y = 0, width = 0, height = 0;
    AtlasRect rect;      // atlas rectangle (glyphs); unused for sprites
    bool color = false;  // draw untinted (emoji)
    int sprite = -1;     // >= 0: the "<sprite=N>" number instead of a glyph
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    float width = 0;   // widest line
    float height = 0;  // all lines
    int lines = 0;
    std::uint32_t atlasGeneration = 0;  // the glyph cache generation the rectangles refer to
};

class TextLayout {
public:
    // Lays text out in a box of boxWidth x boxHeight pixels (boxWidth <= 0: no wrapping).
    static TextLayoutResult Layout(GlyphCache& glyphs, std::string_view text,
                                   const TextStyle& style, float boxWidth, float boxHeight);
    // Size of the laid out block (no box: one line per newline).
    static void Measure(GlyphCache& glyphs, std::string_view text, const TextStyle& style,
                        float& width, float& height);
};

}  // namespace engine::text
