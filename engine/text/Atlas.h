// Atlas: one page that packs many small images (glyphs, sprites) in shelves, with a change
// counter so a GPU copy knows when and which rows to upload again. The page starts short and
// grows by half its start height when full (packed rectangles keep their place), up to a cap;
// its memory is taken with the first image (a page nothing is packed into costs nothing). A
// page holds colour (RGBA, four bytes a pixel), coverage only (one byte a pixel: the images' alpha,
// what plain glyphs need, at a quarter of the memory here and in the GPU copy), or only the
// layout (no pixels: the images stay with their owner, who copies them to the GPU page).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/text/Image.h"

namespace engine::text {

struct AtlasRect {
    int x = 0, y = 0, width = 0, height = 0;  // pixels, y down from the top row
};

enum class AtlasFormat { Rgba, Alpha, Layout };

class Atlas {
public:
    // width x startHeight pixels, growing to at most width x maxHeight (startHeight 0: square).
    explicit Atlas(int width = 1024, int maxHeight = 4096, int startHeight = 0,
                   AtlasFormat format = AtlasFormat::Rgba);

    // Packs a copy of image (only its alpha on a coverage page) with a one-pixel transparent
    // gutter; nullopt when the page is full at its largest.
    std::optional<AtlasRect> Add(const Image& image);
    // Drops everything and goes back to the start height (the next frame re-adds what it uses).
    void Clear();

    AtlasFormat Format() const { return format_; }
    int BytesPerPixel() const {
        return format_ == AtlasFormat::Rgba ? 4 : format_ == AtlasFormat::Alpha ? 1 : 0;
    }
    // Rows top to bottom, BytesPerPixel() bytes a pixel; none (Bytes() 0) until the first add,
    // nor ever on a layout page.
    const std::uint8_t* Data() const { return pixels_.data(); }
    std::size_t Bytes() const { return pixels_.size(); }
    // Nothing packed since the start or the last clear.
    bool Empty() const { return UsedHeight() == 0; }
    // A pixel as colour; a coverage page's are white with that coverage as alpha; a layout
    // page's are transparent.
    Rgba8 At(int x, int y) const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    int MaxHeight() const { return maxHeight_; }
    // Bumped by every change (add, growth, clear).
    std::uint32_t Version() const { return version_; }
    // Bumped by every clear: rectangles handed out before one are void.
    std::uint32_t Clears() const { return clears_; }
    // Rows above ShelfTop() change only by a clear; rows from UsedHeight() down are empty.
    int ShelfTop() const { return shelfY_; }
    int UsedHeight() const { return shelfY_ + shelfHeight_; }

private:
    void Resize(int height);

    AtlasFormat format_ = AtlasFormat::Rgba;
    std::vector<std::uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    int startHeight_ = 0;
    int maxHeight_ = 0;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    std::uint32_t version_ = 1;
    std::uint32_t clears_ = 0;
};

}  // namespace engine::text
