// Image: a CPU RGBA8 picture (straight alpha, sRGB colours) used by the glyph and sprite
// atlases, procedural sprite generators and screenshots.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::text {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

class Image {
public:
    Image() = default;
    Image(int width, int height, Rgba8 fill = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    std::uint8_t* Data() { return pixels_.data(); }
    const std::uint8_t* Data() const { return pixels_.data(); }

    Rgba8 At(int x, int y) const;
    void Set(int x, int y, Rgba8 c);
    // Copies src with its top-left corner at (x, y); parts outside are dropped.
    void Blit(const Image& src, int x, int y);
    // Makes the picture height rows tall, the new rows at the bottom transparent (never shrinks).
    void GrowRows(int height);
    // Box-filtered copy of at most maxSide pixels on its longer side (keeps the aspect).
    Image Downscaled(int maxSide) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;  // rows top to bottom, 4 bytes per pixel
};

}  // namespace engine::text
