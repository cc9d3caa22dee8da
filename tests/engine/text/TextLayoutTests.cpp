// Text layout: fonts found through fontconfig, wrapping, alignment, CJK and emoji fallback,
// inline sprite tags.
#include <gtest/gtest.h>

#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphCache.h"
#include "engine/text/TextLayout.h"

using namespace engine;
using namespace engine::text;

namespace {

// Lays out strings with the installed fonts and checks line counts, glyph positions and the glyph
// cache's choice of atlas page. Each test gets its own cache, while the font library behind it is
// shared. SetUp skips the test when no Latin face is found, and the CJK and emoji tests add a
// check for the face they need. Exact numbers are asserted only for counts and indices; sizes are
// given ranges, as they depend on the font.
class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (FontLibrary::Default().FaceOfRole(FontRole::Latin) < 0)
            GTEST_SKIP() << "Comfortaa is not installed";
    }
    GlyphCache glyphs{FontLibrary::Default(), 1024};
};

}  // namespace

TEST_F(TextLayoutTest, WidthGrowsWithTheTextAndBoldIsWider) {
    TextStyle s;
    s.fontSize = 32;
    float w1, h1, w2, h2, wb, hb;
    TextLayout::Measure(glyphs, "Level 1", s, w1, h1);
    TextLayout::Measure(glyphs, "Level 12", s, w2, h2);
    s.bold = true;
    TextLayout::Measure(glyphs, "Level 12", s, wb, hb);
    EXPECT_GT(w1, 60);
    EXPECT_GT(w2, w1);
    // Bold may be as wide as regular but not narrower.
    EXPECT_GE(wb, w2);
    EXPECT_NEAR(h1, h2, 0.01f);
    EXPECT_GT(h1, 20);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndKeepsLinesInsideTheBox) {
    TextStyle s;
    s.fontSize = 24;
    s.hAlign = HAlign::Left;
    s.vAlign = VAlign::Top;
    const auto r =
        TextLayout::Layout(glyphs, "Swipe a car to drive it out of the car park", s, 200, 400);
    EXPECT_GE(r.lines, 3);
    for (const auto& g : r.glyphs) {
        EXPECT_GE(g.x, -2);
        EXPECT_LE(g.x + g.width, 202);
        EXPECT_LE(g.y + g.height, 400 + 2);
    }
    // The text needed at least three lines at this width, so a single line now shows that the box
    // no longer causes breaks.
    s.wrap = false;
    EXPECT_EQ(TextLayout::Layout(glyphs, "Swipe a car to drive it out of the car park", s, 200, 400)
                  .lines,
              1);
    // Explicit newlines count even with wrapping off and no box size.
    EXPECT_EQ(TextLayout::Layout(glyphs, "one\ntwo\nthree", s, 0, 0).lines, 3);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheLineLeftCentreOrRight) {
    TextStyle s;
    s.fontSize = 28;
    // Each call overwrites the alignment in the captured style, so the three results differ in
    // that setting alone.
    auto left = [&](HAlign a) {
        s.hAlign = a;
        const auto r = TextLayout::Layout(glyphs, "Coins", s, 400, 60);
        return r.glyphs.front().x;
    };
    const float l = left(HAlign::Left), c = left(HAlign::Center), r = left(HAlign::Right);
    EXPECT_LT(l, 5);
    // Centring moves the line by half the free space and right alignment by all of it, so both
    // steps are (400 - width) / 2.
    EXPECT_GT(c, l + 100);
    EXPECT_GT(r, c + 100);
}

TEST_F(TextLayoutTest, ChineseFallsBackToTheCjkFontAndBreaksBetweenCharacters) {
    if (FontLibrary::Default().FaceOfRole(FontRole::Cjk) < 0)
        GTEST_SKIP() << "WenQuanYi Micro Hei is not installed";
    const int face = FontLibrary::Default().FaceFor(U'关', false);
    ASSERT_GE(face, 0);
    EXPECT_EQ(FontLibrary::Default().Face(face).role, FontRole::Cjk);
    TextStyle s;
    s.fontSize = 30;
    const auto one = TextLayout::Layout(glyphs, "关卡 12", s, 0, 0);
    EXPECT_EQ(one.glyphs.size(), 4u);  // the space draws nothing
    const auto wrapped = TextLayout::Layout(glyphs, "挪车大师挪车大师挪车大师", s, 100, 300);
    // There are no spaces to break at; at about 30 units a character, three fit in 100 and the
    // twelve need several lines.
    EXPECT_GE(wrapped.lines, 3);
}

TEST_F(TextLayoutTest, SpriteTagsReserveASquareAndBadTagsStayText) {
    TextStyle s;
    s.fontSize = 40;
    const auto r = TextLayout::Layout(glyphs, "Hi <sprite=13>!", s, 0, 0);
    int sprites = 0;
    for (const auto& g : r.glyphs) {
        if (g.sprite >= 0) {
            ++sprites;
            EXPECT_EQ(g.sprite, 13);
            EXPECT_NEAR(g.width, g.height, 0.01f);
            EXPECT_GT(g.width, 30);
        }
    }
    // The loop's checks pass silently when no sprite is found, so the count makes sure that one
    // was.
    EXPECT_EQ(sprites, 1);
    const auto bad = TextLayout::Layout(glyphs, "<sprite=x>", s, 0, 0);
    for (const auto& g : bad.glyphs) EXPECT_LT(g.sprite, 0);
    // The tag's ten characters each become a glyph when its index is not a number.
    EXPECT_EQ(bad.glyphs.size(), 10u);
}

TEST_F(TextLayoutTest, EmojiComeInColour) {
    if (FontLibrary::Default().FaceOfRole(FontRole::Emoji) < 0)
        GTEST_SKIP() << "Noto Color Emoji is not installed";
    const Glyph& g = glyphs.Get(0x1F604, 48, false);
    ASSERT_TRUE(g.valid);
    EXPECT_TRUE(g.color);
    EXPECT_NEAR(g.width, 48 * 1.2f, 48 * 0.4f);  // scaled from the font's fixed strike
    // Emoji keep their colours on a colour page; plain glyphs go to the coverage page.
    EXPECT_EQ(&glyphs.AtlasOf(g), &glyphs.GetColorAtlas());
    EXPECT_EQ(glyphs.GetColorAtlas().Format(), AtlasFormat::Rgba);
    bool coloured = false;
    for (int y = 0; y < g.rect.height && !coloured; ++y) {
        for (int x = 0; x < g.rect.width; ++x) {
            const Rgba8 p = glyphs.GetColorAtlas().At(g.rect.x + x, g.rect.y + y);
            // Grey and white have equal channels, so one clearly opaque pixel with unequal
            // channels proves colour. The outer loop then stops after the current row.
            if (p.a > 128 && (p.r != p.g || p.g != p.b)) coloured = true;
        }
    }
    EXPECT_TRUE(coloured) << "the picture's colours are on the page";
    const Glyph& letter = glyphs.Get(U'A', 48, false);
    ASSERT_TRUE(letter.valid);
    EXPECT_FALSE(letter.color);
    // Comparing addresses shows that it is the very same page, not just one of the same format.
    EXPECT_EQ(&glyphs.AtlasOf(letter), &glyphs.GetAtlas());
    EXPECT_EQ(glyphs.GetAtlas().Format(), AtlasFormat::Alpha);
}
