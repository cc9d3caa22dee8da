// The atlas page: packing, growth downwards and starting over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/text/Atlas.h"
#include "engine/text/Image.h"

using namespace engine;
using namespace engine::text;

namespace {

Image Filled(int w, int h, std::uint8_t shade) {
    return Image(w, h, Rgba8{shade, static_cast<std::uint8_t>(255 - shade), 7, 255});
}

bool Holds(const Atlas& atlas, const AtlasRect& r, const Image& image) {
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            const Rgba8 a = atlas.At(r.x + x, r.y + y), b = image.At(x, y);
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
        return static_cast<int>((seed = seed * 1103515245u + 12345u) >> 16) % n;
    };
    for (int i = 0; i < 120; ++i) {
        const std::vector<std::uint8_t> before(
            atlas.Data(), atlas.Data() + atlas.Width() * 4 * atlas.ShelfTop());
        const std::uint32_t version = atlas.Version();
        Image image = Filled(4 + next(60), 4 + next(40), static_cast<std::uint8_t>(i * 2));
        const auto rect = atlas.Add(image);
        if (!rect) {
            EXPECT_EQ(atlas.Version(), version) << "a failed add changes nothing";
            break;
        }
        EXPECT_GT(atlas.Version(), version);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), atlas.Data()))
            << "rows above the old shelf top changed at add " << i;
        EXPECT_LE(rect->y + rect->height, atlas.UsedHeight());
        EXPECT_LE(atlas.UsedHeight(), atlas.Height());
        packed.emplace_back(*rect, std::move(image));
    }
    EXPECT_GT(atlas.Height(), 64);
    EXPECT_LT(atlas.Height() - atlas.UsedHeight(), 32) << "grown in half steps, 64 -> 96 -> ...";
    EXPECT_GT(packed.size(), 60u);
    for (const auto& [rect, image] : packed) EXPECT_TRUE(Holds(atlas, rect, image));
    EXPECT_EQ(atlas.Clears(), 0u);
}

TEST(AtlasTest, RefusesWhatCanNeverFitAndStartsOverOnClear) {
    Atlas atlas(128, 256, 64);
    EXPECT_FALSE(atlas.Add(Filled(127, 10, 1))) << "wider than the page with its gutter";
    EXPECT_FALSE(atlas.Add(Filled(10, 255, 1))) << "taller than the largest page";
    ASSERT_TRUE(atlas.Add(Filled(126, 254, 1))) << "fits when the page grows to its largest";
    EXPECT_EQ(atlas.Height(), 256);
    EXPECT_FALSE(atlas.Add(Filled(10, 60, 1))) << "full at its largest";

    atlas.Clear();
    EXPECT_EQ(atlas.Height(), 64);
    EXPECT_EQ(atlas.Clears(), 1u);
    EXPECT_EQ(atlas.UsedHeight(), 0);
    const auto rect = atlas.Add(Filled(10, 10, 9));
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->y, 1) << "packing starts at the top again";
    EXPECT_EQ(atlas.At(rect->x, rect->y + 20).a, 0) << "the old pixels are gone";
}

// A coverage page keeps one byte a pixel (the images' alpha) in the same places a colour page
// would put them, and reads back as white with that coverage.
TEST(AtlasTest, CoveragePageKeepsOnlyAlphaWhereAColourPageWouldPutThePixels) {
    Atlas colour(128, 512, 32, AtlasFormat::Rgba), coverage(128, 512, 32, AtlasFormat::Alpha);
    EXPECT_EQ(coverage.BytesPerPixel(), 1);
    std::vector<std::pair<AtlasRect, Image>> packed;
    for (int i = 0; i < 12; ++i) {
        Image image(9 + i * 3, 7 + i, Rgba8{200, 10, 30, 0});
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                image.Set(x, y, {200, 10, 30, static_cast<std::uint8_t>((x * 37 + y * 11 + i) & 255)});
        const auto a = colour.Add(image), b = coverage.Add(image);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->x, b->x);
        EXPECT_EQ(a->y, b->y);
        packed.emplace_back(*b, std::move(image));
    }
    EXPECT_EQ(coverage.Height(), colour.Height()) << "grows the same way";
    EXPECT_EQ(coverage.Bytes() * 4, colour.Bytes());
    for (const auto& [rect, image] : packed) {
        for (int y = 0; y < rect.height; ++y) {
            for (int x = 0; x < rect.width; ++x) {
                const Rgba8 p = coverage.At(rect.x + x, rect.y + y);
                ASSERT_EQ(p.a, image.At(x, y).a);
                ASSERT_EQ(p.r & p.g & p.b, 255) << "coverage reads as white";
            }
        }
        EXPECT_EQ(coverage.At(rect.x - 1, rect.y).a, 0) << "the gutter stays empty";
    }
}

// A page takes memory only for the rows it has: none before the first image (the colour page of
// a game without emoji), and growth in steps of half the start height, so a grown page is at
// most a half step more than its shelves need.
TEST(AtlasTest, TakesMemoryWithTheFirstImageAndGrowsByHalfItsStartHeight) {
    Atlas atlas(128, 1024, 64);
    EXPECT_EQ(atlas.Height(), 64);
    EXPECT_TRUE(atlas.Empty());
    EXPECT_EQ(atlas.Bytes(), 0u);
    EXPECT_EQ(atlas.At(0, 0).a, 0) << "an empty page reads as transparent";

    ASSERT_TRUE(atlas.Add(Filled(20, 20, 3)));
    EXPECT_EQ(atlas.Bytes(), 128u * 64 * 4) << "the start height, once something is packed";
    const struct {
        int imageHeight;
        int pageHeight;
    } steps[] = {{40, 64}, {30, 96}, {60, 160}, {126, 288}};
    for (const auto& step : steps) {
        const auto rect = atlas.Add(Filled(126, step.imageHeight, 5));
        ASSERT_TRUE(rect) << step.imageHeight;
        EXPECT_EQ(atlas.Height(), step.pageHeight) << "after a shelf " << step.imageHeight;
        EXPECT_EQ(atlas.Bytes(), 128u * step.pageHeight * 4) << "no more memory than rows";
        EXPECT_TRUE(Holds(atlas, *rect, Filled(126, step.imageHeight, 5)));
    }

    atlas.Clear();
    EXPECT_TRUE(atlas.Empty()) << "a cleared page gives its memory back";
    EXPECT_EQ(atlas.Height(), 64);
}

// A layout page (the sprite page: its owner keeps the pictures and uploads them) puts every
// rectangle where a colour page would, grows and starts over the same way, and holds no pixels.
TEST(AtlasTest, LayoutPagePacksLikeAColourPageWithoutPixels) {
    Atlas colour(128, 512, 32, AtlasFormat::Rgba), layout(128, 512, 32, AtlasFormat::Layout);
    EXPECT_EQ(layout.BytesPerPixel(), 0);
    for (int i = 0; i < 30; ++i) {
        const Image image = Filled(5 + i * 4 % 90, 6 + i * 7 % 50, static_cast<std::uint8_t>(i));
        const auto a = colour.Add(image), b = layout.Add(image);
        ASSERT_EQ(a.has_value(), b.has_value()) << i;
        if (!a) break;
        EXPECT_EQ(a->x, b->x);
        EXPECT_EQ(a->y, b->y);
        EXPECT_EQ(layout.Height(), colour.Height()) << i;
        EXPECT_FALSE(layout.Empty());
        EXPECT_EQ(layout.At(b->x, b->y).a, 0) << "no pixels to read";
    }
    EXPECT_GT(layout.Height(), 32) << "it grew";
    EXPECT_EQ(layout.Bytes(), 0u);
    layout.Clear();
    EXPECT_TRUE(layout.Empty());
    EXPECT_EQ(layout.Clears(), 1u);
}
