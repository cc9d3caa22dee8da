// Sprites: procedural sprites by name and sheet, icons and emoji drawn from the fonts.
#include <gtest/gtest.h>

#include "engine/render/SpriteRegistry.h"
#include "engine/text/FontLibrary.h"

using namespace engine;
using namespace engine::text;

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
    EXPECT_EQ(sprites.Get("ui/panel"), panel);
    EXPECT_EQ(sprites.Get("nothing/here"), nullptr);
    EXPECT_EQ(sprites.Get("emoji/zz"), nullptr);
    EXPECT_EQ(sprites.SheetEntry("emoji", 1), "emoji/1F604");
    EXPECT_EQ(sprites.SheetEntry("emoji", 16), "");
    EXPECT_EQ(sprites.SheetEntry("none", 0), "");
}

// The start-up check of every name the content uses answers without holding the pictures it
// made (most are never drawn); a picture already held answers as it is.
TEST(SpriteRegistryTest, ResolvesWithoutKeepingWhatItMade) {
    SpriteRegistry sprites;
    const std::size_t held = sprites.Held();
    EXPECT_TRUE(sprites.Resolves("ui/panel"));
    EXPECT_TRUE(sprites.Resolves("icon/coin"));
    EXPECT_FALSE(sprites.Resolves("nothing/here"));
    EXPECT_FALSE(sprites.Resolves("emoji/zz"));
    EXPECT_FALSE(sprites.Resolves("plain"));
    EXPECT_EQ(sprites.Held(), held) << "nothing kept by the check";

    const Sprite* panel = sprites.Get("ui/panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(sprites.Held(), held + 1);
    EXPECT_TRUE(sprites.Resolves("ui/panel"));
    EXPECT_EQ(sprites.Get("ui/panel"), panel) << "the held picture is not replaced";
    EXPECT_EQ(sprites.Get("nothing/here"), nullptr);
    EXPECT_EQ(sprites.Held(), held + 1);
}

TEST(SpriteRegistryTest, IconsAndEmojiFromTheFonts) {
    SpriteRegistry sprites;
    if (FontLibrary::Default().FaceOfRole(FontRole::Icons) >= 0) {
        EXPECT_NE(FontLibrary::Default().IconCodePoint("cog"), 0u);
        EXPECT_EQ(FontLibrary::Default().IconCodePoint("cog"),
                  FontLibrary::Default().IconCodePoint("gear"));
        const Sprite* gear = sprites.Get("fa/cog");
        ASSERT_TRUE(gear);
        EXPECT_EQ(gear->image.Width(), gear->image.Height());
        EXPECT_EQ(sprites.Get("fa/not-an-icon"), nullptr);
        // By code point: the same glyph as its name gives (f013 is the gear).
        const Sprite* byCode = sprites.Get("fa/f013");
        ASSERT_TRUE(byCode);
        EXPECT_EQ(byCode->image.Width(), gear->image.Width());
        EXPECT_EQ(byCode->image.Height(), gear->image.Height());
        EXPECT_TRUE(sprites.Get("fa/f25a")) << "the tutorial's pointing hand";
    }
    if (FontLibrary::Default().FaceOfRole(FontRole::Emoji) >= 0) {
        const Sprite* face = sprites.Get("emoji/1F621");
        ASSERT_TRUE(face);
        // A colour picture, not a white mask.
        int coloured = 0;
        for (int y = 0; y < face->image.Height(); ++y) {
            for (int x = 0; x < face->image.Width(); ++x) {
                const auto p = face->image.At(x, y);
                coloured += p.a > 200 && (p.r - p.b > 60);
            }
        }
        EXPECT_GT(coloured, 100);
    }
}
