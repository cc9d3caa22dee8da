// Text layout and sprites: fonts found through fontconfig, wrapping, alignment, CJK and
// emoji fallback, inline sprite tags; procedural sprites by name; the atlas page's packing
// and growth.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/SpriteRegistry.h"
#include "engine/text/Atlas.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphCache.h"
#include "engine/text/TextLayout.h"

using namespace engine;
using namespace engine::text;

namespace {

// Runs short strings through real installed fonts and checks where the glyphs land, then fetches
// sprites by name and packs generated images into an atlas page. The text tests share a fixture
// that gives each test a fresh glyph cache over the one default font library. Widths there are
// bounded or compared rather than matched exactly, because they come from the installed font's
// metrics. The atlas tests fill their own images with known colours, so they can check a packed
// picture pixel by pixel after the page has grown or been cleared.
class TextLayoutTest : public ::testing::Test {
protected:
    // A negative face index means that no font fills the role. Skipping here keeps the test body
    // from running, so a machine without the font reports a skip and not a failure.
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
    // Only the weight changes and the text stays "Level 12", so wb and w2 differ by nothing else.
    s.bold = true;
    TextLayout::Measure(glyphs, "Level 12", s, wb, hb);
    EXPECT_GT(w1, 60);
    EXPECT_GT(w2, w1);
    // Equal widths pass too, which allows a bold face that has the same advances as the regular
    // one.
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
        // Two units of slack on each side leave room for glyph pictures that reach slightly past
        // their advance; the box itself is 200 wide.
        EXPECT_GE(g.x, -2);
        EXPECT_LE(g.x + g.width, 202);
        EXPECT_LE(g.y + g.height, 400 + 2);
    }
    s.wrap = false;
    EXPECT_EQ(TextLayout::Layout(glyphs, "Swipe a car to drive it out of the car park", s, 200, 400)
                  .lines,
              1);
    // Turning wrapping off stops only the automatic breaks: each newline still starts a line, and
    // a zero-sized box does not reduce the count.
    EXPECT_EQ(TextLayout::Layout(glyphs, "one\ntwo\nthree", s, 0, 0).lines, 3);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheLineLeftCentreOrRight) {
    TextStyle s;
    s.fontSize = 28;
    // Changes the shared style and returns the x of the first glyph, so the text must produce at
    // least one glyph for front() to be valid.
    auto left = [&](HAlign a) {
        s.hAlign = a;
        const auto r = TextLayout::Layout(glyphs, "Coins", s, 400, 60);
        return r.glyphs.front().x;
    };
    const float l = left(HAlign::Left), c = left(HAlign::Center), r = left(HAlign::Right);
    EXPECT_LT(l, 5);
    // For a line of width w the starts are near 0, (400 - w) / 2 and 400 - w. Both gaps are
    // therefore (400 - w) / 2, which exceeds 100 while the word is narrower than 200.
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
    // Twelve characters without a space: if each is about 30 wide, three fill 90 of the 100 units
    // and a fourth would not fit, so the breaks must fall between characters.
    const auto wrapped = TextLayout::Layout(glyphs, "挪车大师挪车大师挪车大师", s, 100, 300);
    EXPECT_GE(wrapped.lines, 3);
}

TEST_F(TextLayoutTest, SpriteTagsReserveASquareAndBadTagsStayText) {
    TextStyle s;
    s.fontSize = 40;
    const auto r = TextLayout::Layout(glyphs, "Hi <sprite=13>!", s, 0, 0);
    int sprites = 0;
    for (const auto& g : r.glyphs) {
        // A sprite's index travels in the glyph itself; ordinary glyphs carry a negative value
        // here.
        if (g.sprite >= 0) {
            ++sprites;
            EXPECT_EQ(g.sprite, 13);
            EXPECT_NEAR(g.width, g.height, 0.01f);
            EXPECT_GT(g.width, 30);
        }
    }
    EXPECT_EQ(sprites, 1);
    const auto bad = TextLayout::Layout(glyphs, "<sprite=x>", s, 0, 0);
    for (const auto& g : bad.glyphs) EXPECT_LT(g.sprite, 0);
    // All ten characters of the malformed tag are laid out as plain glyphs, from the opening
    // bracket to the closing one.
    EXPECT_EQ(bad.glyphs.size(), 10u);
}

TEST_F(TextLayoutTest, EmojiComeInColour) {
    if (FontLibrary::Default().FaceOfRole(FontRole::Emoji) < 0)
        GTEST_SKIP() << "Noto Color Emoji is not installed";
    const Glyph& g = glyphs.Get(0x1F604, 48, false);
    ASSERT_TRUE(g.valid);
    EXPECT_TRUE(g.color);
    // The accepted range is 57.6 plus or minus 19.2, so 38.4 to 76.8 for a size of 48.
    EXPECT_NEAR(g.width, 48 * 1.2f, 48 * 0.4f);  // scaled from the font's fixed strike
}

TEST(SpriteRegistryTest, GeneratorsByPrefixAndUnknownNames) {
    SpriteRegistry sprites;
    const Sprite* panel = sprites.Get("ui/panel");
    ASSERT_TRUE(panel);
    EXPECT_GT(panel->border.x, 0);
    EXPECT_EQ(panel->image.At(panel->image.Width() / 2, panel->image.Height() / 2).a, 255);
    EXPECT_EQ(panel->image.At(0, 0).a, 0);  // rounded corner is transparent
    const Sprite* coin = sprites.Get("icon/coin");
    ASSERT_TRUE(coin);
    const auto c = coin->image.At(coin->image.Width() / 2, coin->image.Height() / 4);
    EXPECT_GT(c.r, 200);
    EXPECT_GT(c.g, 150);
    EXPECT_LT(c.b, 160);  // gold
    // The same pointer comes back, so a second request reuses the held sprite instead of making
    // another.
    EXPECT_EQ(sprites.Get("ui/panel"), panel);
    EXPECT_EQ(sprites.Get("nothing/here"), nullptr);
    // The prefix is a known one, but "zz" is not a hexadecimal code point, so the lookup ends in
    // null just as an unknown prefix does.
    EXPECT_EQ(sprites.Get("emoji/zz"), nullptr);
    EXPECT_EQ(sprites.SheetEntry("emoji", 1), "emoji/1F604");
    EXPECT_EQ(sprites.SheetEntry("emoji", 16), "");
    EXPECT_EQ(sprites.SheetEntry("none", 0), "");
}

TEST(SpriteRegistryTest, IconsAndEmojiFromTheFonts) {
    SpriteRegistry sprites;
    if (FontLibrary::Default().FaceOfRole(FontRole::Icons) >= 0) {
        // Checked before the comparison below, because two failed lookups would both give 0 and
        // look like matching aliases.
        EXPECT_NE(FontLibrary::Default().IconCodePoint("cog"), 0u);
        EXPECT_EQ(FontLibrary::Default().IconCodePoint("cog"),
                  FontLibrary::Default().IconCodePoint("gear"));
        const Sprite* gear = sprites.Get("fa/cog");
        ASSERT_TRUE(gear);
        EXPECT_EQ(gear->image.Width(), gear->image.Height());
        EXPECT_EQ(sprites.Get("fa/not-an-icon"), nullptr);
    }
    if (FontLibrary::Default().FaceOfRole(FontRole::Emoji) >= 0) {
        const Sprite* face = sprites.Get("emoji/1F621");
        ASSERT_TRUE(face);
        // A colour picture, not a white mask.
        int coloured = 0;
        for (int y = 0; y < face->image.Height(); ++y) {
            for (int x = 0; x < face->image.Width(); ++x) {
                const auto p = face->image.At(x, y);
                // The channels are promoted to int before the subtraction, so a bluish pixel gives
                // a negative number and does not wrap. A white pixel gives 0 and is not counted.
                coloured += p.a > 200 && (p.r - p.b > 60);
            }
        }
        EXPECT_GT(coloured, 100);
    }
}

namespace {

// Makes an opaque image of one colour that depends on the shade: 10 gives red 10, green 245, blue
// 7. Full alpha sets it apart from empty page pixels.
Image Filled(int w, int h, std::uint8_t shade) {
    return Image(w, h, Rgba8{shade, static_cast<std::uint8_t>(255 - shade), 7, 255});
}

// Compares all four channels over the rectangle, which must not be larger than the image.
bool Holds(const Atlas& atlas, const AtlasRect& r, const Image& image) {
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            const Rgba8 a = atlas.Page().At(r.x + x, r.y + y), b = image.At(x, y);
            if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) return false;
        }
    }
    return true;
}

}  // namespace

// Growing the page keeps what is packed where it was; a GPU copy relies on rows above the
// shelf top never changing, so only the rows from there down need uploading again.
TEST(AtlasTest, GrowsDownwardKeepingEveryRectangleAndTheRowsAboveTheShelf) {
    Atlas atlas(256, 1024, 64);
    ASSERT_EQ(atlas.Height(), 64);
    std::vector<std::pair<AtlasRect, Image>> packed;
    std::uint32_t seed = 12345;
    auto next = [&](int n) {
        // A fixed seed and wrapping unsigned arithmetic repeat the same sequence on each run. The
        // upper 16 bits are reduced to 0..n-1: the first draw yields 54236, which is 56 for n =
        // 60.
        return static_cast<int>((seed = seed * 1103515245u + 12345u) >> 16) % n;
    };
    for (int i = 0; i < 120; ++i) {
        // The rows have to be copied, since Add may change or replace the page's storage. Each
        // pixel takes four bytes.
        const std::vector<std::uint8_t> before(
            atlas.Page().Data(), atlas.Page().Data() + atlas.Width() * 4 * atlas.ShelfTop());
        const std::uint32_t version = atlas.Version();
        Image image = Filled(4 + next(60), 4 + next(40), static_cast<std::uint8_t>(i * 2));
        const auto rect = atlas.Add(image);
        if (!rect) {
            EXPECT_EQ(atlas.Version(), version) << "a failed add changes nothing";
            break;
        }
        EXPECT_GT(atlas.Version(), version);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), atlas.Page().Data()))
            << "rows above the old shelf top changed at add " << i;
        EXPECT_LE(rect->y + rect->height, atlas.UsedHeight());
        EXPECT_LE(atlas.UsedHeight(), atlas.Height());
        packed.emplace_back(*rect, std::move(image));
    }
    EXPECT_EQ(atlas.Height(), 1024) << "grew 64 -> 128 -> ... -> 1024";
    EXPECT_GT(packed.size(), 60u);
    for (const auto& [rect, image] : packed) EXPECT_TRUE(Holds(atlas, rect, image));
    EXPECT_EQ(atlas.Clears(), 0u);
}

TEST(AtlasTest, RefusesWhatCanNeverFitAndStartsOverOnClear) {
    Atlas atlas(128, 256, 64);
    // One pixel of gutter on each side makes this 129 wide on a page of 128; a width of 126 fits
    // exactly.
    EXPECT_FALSE(atlas.Add(Filled(127, 10, 1))) << "wider than the page with its gutter";
    EXPECT_FALSE(atlas.Add(Filled(10, 255, 1))) << "taller than the largest page";
    ASSERT_TRUE(atlas.Add(Filled(126, 200, 1))) << "fits when the page grows to its largest";
    EXPECT_EQ(atlas.Height(), 256);
    // The 200-high image spans the whole width, so nothing fits beside it, and at most 56 rows
    // remain below it.
    EXPECT_FALSE(atlas.Add(Filled(10, 60, 1))) << "full at its largest";

    atlas.Clear();
    EXPECT_EQ(atlas.Height(), 64);
    EXPECT_EQ(atlas.Clears(), 1u);
    EXPECT_EQ(atlas.UsedHeight(), 0);
    const auto rect = atlas.Add(Filled(10, 10, 9));
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->y, 1) << "packing starts at the top again";
    // Row 21 lies below the new ten-row image but inside the area that the opaque 126 by 200 image
    // covered, so alpha 0 shows that Clear wiped it.
    EXPECT_EQ(atlas.Page().At(rect->x, rect->y + 20).a, 0) << "the old pixels are gone";
}
