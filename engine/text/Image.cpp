/*
 * Stores pixels in one row-major byte array and offers bounds-checked access, copying, growing and
 * shrinking. Pixel (x, y) starts at byte (y * width + x) * 4, and the methods rely on the array
 * holding exactly width * height * 4 bytes.
 */
#include "engine/text/Image.h"

#include <algorithm>
#include <cmath>

namespace engine::text {

// Neither side may be negative: the product is computed as size_t, where a negative value would
// turn into a huge allocation.
Image::Image(int width, int height, Rgba8 fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4) {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

// Outside the picture this reads as transparent black.
Rgba8 Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Rgba8 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::GrowRows(int height) {
    if (height <= height_) return;
    height_ = height;
    // The width stays the same, so existing pixels keep their offsets and resize only appends zero
    // bytes. Growing the width this way would scramble the rows.
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
}

void Image::Blit(const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height_; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= height_) continue;
        for (int sx = 0; sx < src.width_; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= width_) continue;
            const std::uint8_t* s = &src.pixels_[(static_cast<size_t>(sy) * src.width_ + sx) * 4];
            // All four bytes are replaced, alpha included; nothing is blended with what was there.
            std::copy(s, s + 4, &pixels_[(static_cast<size_t>(dy) * width_ + dx) * 4]);
        }
    }
}

Image Image::Downscaled(int maxSide) const {
    const int longer = std::max(width_, height_);
    if (longer <= maxSide || longer == 0) return *this;
    const float k = static_cast<float>(longer) / maxSide;
    // One factor serves both sides: 136 x 128 with maxSide 96 gives k = 1.417 and a 96 x 90
    // result. The minimum of 1 keeps a very thin picture from losing a side, as with 200 x 1,
    // where the height would round to 0.
    const int w = std::max(1, static_cast<int>(std::lround(width_ / k)));
    const int h = std::max(1, static_cast<int>(std::lround(height_ / k)));
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Source columns for this pixel, end excluded. With k = 1.417, x = 2 covers columns 2
            // and 3, while x = 1 covers column 1 alone.
            const int x0 = static_cast<int>(x * k),
                      x1 = std::max(x0 + 1, static_cast<int>((x + 1) * k));
            const int y0 = static_cast<int>(y * k),
                      y1 = std::max(y0 + 1, static_cast<int>((y + 1) * k));
            // Average with alpha weighting so transparent pixels do not darken the edges.
            double r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int sy = y0; sy < std::min(y1, height_); ++sy) {
                for (int sx = x0; sx < std::min(x1, width_); ++sx) {
                    const Rgba8 c = At(sx, sy);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                    ++n;
                }
            }
            Rgba8 o;
            if (a > 0) {
                // One opaque red pixel among three transparent ones keeps red 255, since only
                // alpha carries weight, and its alpha becomes 255 / 4 = 63.
                o.r = static_cast<std::uint8_t>(r / a);
                o.g = static_cast<std::uint8_t>(g / a);
                o.b = static_cast<std::uint8_t>(b / a);
            }
            o.a = static_cast<std::uint8_t>(n ? a / n : 0);
            out.Set(x, y, o);
        }
    }
    return out;
}

}  // namespace engine::text
