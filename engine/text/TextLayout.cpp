/*
 * Turns UTF-8 text into positioned rectangles in several passes. Layout decodes the text into
 * items, asks the glyph cache for each character, splits the items into lines, then walks the
 * lines with a pen to place glyphs and sprites. Lines are index ranges over the one item array, so
 * breaking moves no items. Measure runs the same passes without a box and keeps just the size.
 */
#include "engine/text/TextLayout.h"

#include <cmath>
#include <string>

#include "engine/text/Utf8.h"

namespace engine::text {

namespace {

// A sprite has sprite >= 0 and cp 0; a newline has neither glyph nor advance. The advance is
// copied from the glyph, so line breaking does not need the pointer.
struct Item {
    char32_t cp = 0;
    int sprite = -1;
    const Glyph* glyph = nullptr;
    float advance = 0;
};

// Characters that allow a line break on either side. The ranges also take in Hangul syllables,
// full-width forms and the emoji blocks from U+1F000.
bool IsCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x1F000 && cp <= 0x1FAFF);
}

// "<sprite=12>" at text[i]: returns the number and advances i, else -1.
int ParseSpriteTag(std::string_view text, size_t& i) {
    constexpr std::string_view open = "<sprite=";
    if (text.compare(i, open.size(), open) != 0) return -1;
    size_t j = i + open.size();
    int n = 0;
    bool digits = false;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
        n = n * 10 + (text[j] - '0');
        digits = true;
        ++j;
    }
    // A malformed tag leaves i where it was, so Layout goes on to draw the '<' as an ordinary
    // character.
    if (!digits || j >= text.size() || text[j] != '>') return -1;
    i = j + 1;
    return n;
}

}  // namespace

TextLayoutResult TextLayout::Layout(GlyphCache& glyphs, std::string_view text,
                                    const TextStyle& style, float boxWidth, float boxHeight) {
    TextLayoutResult out;
    const int px = std::max(1, static_cast<int>(std::lround(style.fontSize)));
    const float spriteSize = style.fontSize * 1.15f;

    std::vector<Item> items;
    // An item uses up at least one byte of text, so this is enough room for them all.
    items.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        Item it;
        if (text[i] == '<') {
            const int n = ParseSpriteTag(text, i);
            if (n >= 0) {
                it.sprite = n;
                // At font size 32 the square is 36.8 pixels and the pen moves 38.4, leaving a
                // small gap after it.
                it.advance = spriteSize + style.fontSize * 0.05f;
                items.push_back(it);
                continue;
            }
        }
        it.cp = NextCodePoint(text, i);
        // Skipped so that "\r\n" breaks the line once.
        if (it.cp == '\r') continue;
        if (it.cp == '\n') {
            items.push_back(it);
            continue;
        }
        it.glyph = &glyphs.Get(it.cp, px, style.bold);
        it.advance = it.glyph->advance;
        items.push_back(it);
    }
    // The cache may have reset while we asked: ask once more so every rectangle is current.
    const std::uint32_t generation = glyphs.Generation();
    // A reset during the loop above erases map entries that earlier items point to. The old
    // pointers are therefore only compared with null and then replaced, not followed.
    for (auto& it : items) {
        if (it.glyph) it.glyph = &glyphs.Get(it.cp, px, style.bold);
    }
    out.atlasGeneration = generation;

    // Break into lines: [begin, end) item ranges and their widths.
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    const bool wrap = style.wrap && boxWidth > 0;
    size_t lineBegin = 0;
    float x = 0;
    size_t lastBreak = SIZE_MAX;  // index of the item after which a break may come
    float widthAtBreak = 0;
    // Width without trailing spaces, so that they do not shift right-aligned or centred lines.
    auto trimmedWidth = [&](size_t b, size_t e) {
        float w = 0;
        while (e > b && items[e - 1].cp == ' ') --e;
        for (size_t k = b; k < e; ++k) w += items[k].advance;
        return w;
    };
    for (size_t k = 0; k < items.size(); ++k) {
        const Item& it = items[k];
        if (it.cp == '\n' && it.sprite < 0) {
            lines.push_back({lineBegin, k, trimmedWidth(lineBegin, k)});
            lineBegin = k + 1;
            x = 0;
            lastBreak = SIZE_MAX;
            continue;
        }
        // A space never starts a wrap; it may hang over the box edge. Requiring k > lineBegin puts
        // at least one item on a line, even in a box narrower than a glyph.
        if (wrap && x + it.advance > boxWidth && k > lineBegin && it.cp != ' ') {
            // Without an earlier break point the word is cut before item k. With "aa bb", advances
            // of 10 and a box of 45, the last b would reach 50, so the line breaks after the
            // space: "aa" with width 20.
            size_t breakAt = (lastBreak != SIZE_MAX && lastBreak >= lineBegin) ? lastBreak + 1 : k;
            lines.push_back({lineBegin, breakAt, trimmedWidth(lineBegin, breakAt)});
            // Spaces at the start of the next line are dropped.
            while (breakAt < items.size() && items[breakAt].cp == ' ') ++breakAt;
            lineBegin = breakAt;
            x = 0;
            // Items between the break and k have moved to the new line, so their advances are
            // counted again; in that example x restarts at 10 for the first b.
            for (size_t m = lineBegin; m < k; ++m) x += items[m].advance;
            lastBreak = SIZE_MAX;
        }
        x += it.advance;
        if (it.cp == ' ' || IsCjk(it.cp) || it.sprite >= 0 ||
            (k + 1 < items.size() && IsCjk(items[k + 1].cp))) {
            lastBreak = k;
            widthAtBreak = x;
        }
    }
    (void)widthAtBreak;
    // Empty text still gives one line, which keeps lines.size() - 1 below from wrapping around. A
    // final newline adds no empty line.
    if (lineBegin < items.size() || lines.empty())
        lines.push_back({lineBegin, items.size(), trimmedWidth(lineBegin, items.size())});

    const float lineHeight = style.fontSize * style.lineSpacing;
    const float ascent = glyphs.Ascent(px);
    const float descent = glyphs.Descent(px);
    out.lines = static_cast<int>(lines.size());
    // Line spacing counts between baselines only: three lines at size 32 and spacing 1.2 take 76.8
    // pixels plus one ascent and one descent.
    out.height = lineHeight * (lines.size() - 1) + ascent + descent;
    for (auto& l : lines) out.width = std::max(out.width, l.width);

    float top;  // y of the first line's top, measured up from the box bottom
    switch (style.vAlign) {
        case VAlign::Top:
            top = boxHeight;
            break;
        case VAlign::Bottom:
            top = out.height;
            break;
        default:
            // A block 60 high in a box of 100 has its top at 80 and its bottom at 20.
            top = (boxHeight + out.height) * 0.5f;
            break;
    }
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        float pen;
        // Without a box, lines are aligned against the widest one.
        const float avail = boxWidth > 0 ? boxWidth : out.width;
        switch (style.hAlign) {
            case HAlign::Left:
                pen = 0;
                break;
            case HAlign::Right:
                pen = avail - l.width;
                break;
            default:
                pen = (avail - l.width) * 0.5f;
                break;
        }
        const float baseline = top - ascent - lineHeight * li;
        for (size_t k = l.begin; k < l.end; ++k) {
            const Item& it = items[k];
            if (it.sprite >= 0) {
                PlacedGlyph g;
                g.sprite = it.sprite;
                g.color = true;
                g.x = pen;
                g.y = baseline - descent * 0.6f;
                g.width = g.height = spriteSize;
                out.glyphs.push_back(g);
            } else if (it.glyph && it.glyph->valid && it.glyph->rect.width > 0) {
                PlacedGlyph g;
                g.x = std::round(pen + it.glyph->left);
                // Goes from the bitmap's top edge to its bottom edge, as y points up. Only the
                // placed position is rounded; the pen keeps its fraction, so rounding errors do
                // not add up along the line.
                g.y = std::round(baseline + it.glyph->top - it.glyph->height);
                g.width = it.glyph->width;
                g.height = it.glyph->height;
                g.rect = it.glyph->rect;
                g.color = it.glyph->color;
                out.glyphs.push_back(g);
            }
            pen += it.advance;
        }
    }
    return out;
}

void TextLayout::Measure(GlyphCache& glyphs, std::string_view text, const TextStyle& style,
                         float& width, float& height) {
    // This is a full layout, so it also rasterises glyphs that are not cached and can reset the
    // cache.
    TextLayoutResult r = Layout(glyphs, text, style, 0, 0);
    width = r.width;
    height = r.height;
}

}  // namespace engine::text
