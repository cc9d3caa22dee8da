#include "engine/text/Atlas.h"

#include <algorithm>

namespace engine::text {

namespace {
constexpr int kGutter = 1;
}

Atlas::Atlas(int width, int maxHeight, int startHeight, AtlasFormat format)
    : format_(format),
      width_(width),
      startHeight_(startHeight > 0 ? startHeight : width),
      maxHeight_(std::max(maxHeight, startHeight > 0 ? startHeight : width)) {
    height_ = startHeight_;
}

void Atlas::Resize(int height) {
    height_ = height;
    // Exactly the rows asked for (resize alone would double the capacity); new rows are
    // transparent and the rows kept stay where they are.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * height_ * BytesPerPixel());
    std::copy(pixels_.begin(), pixels_.begin() + std::min(pixels_.size(), pixels.size()),
              pixels.begin());
    pixels_ = std::move(pixels);
}

Rgba8 Atlas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * BytesPerPixel();
    if (i >= pixels_.size()) return {};  // nothing packed yet
    if (format_ == AtlasFormat::Alpha) return {255, 255, 255, pixels_[i]};
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

std::optional<AtlasRect> Atlas::Add(const Image& image) {
    const int w = image.Width() + 2 * kGutter;
    const int h = image.Height() + 2 * kGutter;
    if (w > width_ || h > maxHeight_) return std::nullopt;
    int x = shelfX_, y = shelfY_;
    if (x + w > width_) {
        y += shelfHeight_;
        x = 0;
    }
    if (y + h > maxHeight_) return std::nullopt;
    if (y + h > height_) {
        // Taller page, same width, in steps of half the start height (doubling would leave up
        // to half of a grown page empty): the rows already packed stay where they are.
        const int step = std::max(startHeight_ / 2, 1);
        int height = height_;
        while (height < y + h) height += step;
        Resize(std::min(height, maxHeight_));
    } else if (Empty()) {
        Resize(height_);  // the first image: the page's memory is taken only now
    }
    if (y != shelfY_) {
        shelfY_ = y;
        shelfHeight_ = 0;
    }
    AtlasRect r{x + kGutter, y + kGutter, image.Width(), image.Height()};
    const std::uint8_t* src = image.Data();
    for (int sy = 0; format_ != AtlasFormat::Layout && sy < image.Height(); ++sy) {
        const std::uint8_t* row = src + static_cast<std::size_t>(sy) * image.Width() * 4;
        std::uint8_t* out = &pixels_[(static_cast<std::size_t>(r.y + sy) * width_ + r.x) *
                                     BytesPerPixel()];
        if (format_ == AtlasFormat::Rgba) {
            std::copy(row, row + image.Width() * 4, out);
        } else {
            for (int sx = 0; sx < image.Width(); ++sx) out[sx] = row[sx * 4 + 3];
        }
    }
    shelfX_ = x + w;
    shelfHeight_ = std::max(shelfHeight_, h);
    ++version_;
    return r;
}

void Atlas::Clear() {
    // The memory goes with the pixels (clearing in place would keep a grown page's); the
    // next add takes a page of the start height again.
    pixels_ = {};
    height_ = startHeight_;
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++version_;
    ++clears_;
}

}  // namespace engine::text
