#include "engine/render/procedural/Logo.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Rgba {
    float r, g, b, a;
};

// Signed distance to a rounded box centred at (cx, cy) with half sizes (hx, hy), in logo units
// (the tile spans [-1, 1] on both axes).
float RoundedBox(float x, float y, float cx, float cy, float hx, float hy, float radius) {
    const float qx = std::abs(x - cx) - hx + radius;
    const float qy = std::abs(y - cy) - hy + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Distance to a chevron pointing +x: two thick strokes meeting at (tipX, cy).
float Chevron(float x, float y, float tipX, float cy, float arm, float thickness) {
    auto segment = [](float px, float py, float ax, float ay, float bx, float by) {
        const float dx = bx - ax, dy = by - ay;
        const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f,
                                   1.0f);
        return std::hypot(px - ax - t * dx, py - ay - t * dy);
    };
    const float d = std::min(segment(x, y, tipX - arm, cy - arm, tipX, cy),
                             segment(x, y, tipX - arm, cy + arm, tipX, cy));
    return d - thickness;
}

// Paints `top` over `base` with coverage from a distance (negative inside) and a pixel width.
Rgba Over(Rgba base, Rgba top, float distance, float pixel) {
    // Straight alpha throughout, so the tile's antialiased rim does not darken.
    const float k = std::clamp(0.5f - distance / pixel, 0.0f, 1.0f) * top.a;
    const float a = k + base.a * (1.0f - k);
    if (a <= 0.0f) return base;
    const float b = base.a * (1.0f - k);
    return {(top.r * k + base.r * b) / a, (top.g * k + base.g * b) / a,
            (top.b * k + base.b * b) / a, a};
}

Rgba Shade(float x, float y, float pixel) {
    const Rgba clear{0, 0, 0, 0};
    const Rgba tarmac{0.34f, 0.38f, 0.45f, 1};
    const Rgba line{0.96f, 0.97f, 0.98f, 1};
    const Rgba car{0.22f, 0.55f, 0.95f, 1};
    const Rgba roof{0.16f, 0.42f, 0.80f, 1};
    const Rgba glass{0.80f, 0.91f, 1.0f, 1};
    const Rgba arrow{1.0f, 0.80f, 0.18f, 1};
    Rgba c = Over(clear, tarmac, RoundedBox(x, y, 0, 0, 0.94f, 0.94f, 0.30f), pixel);
    // The bay: two white lines the car has just left.
    c = Over(c, line, RoundedBox(x, y, -0.55f, -0.05f, 0.05f, 0.62f, 0.04f), pixel);
    c = Over(c, line, RoundedBox(x, y, 0.30f, -0.62f, 0.05f, 0.14f, 0.04f), pixel);
    // The car, seen from above, driving right.
    c = Over(c, car, RoundedBox(x, y, -0.02f, 0.0f, 0.44f, 0.26f, 0.14f), pixel);
    c = Over(c, roof, RoundedBox(x, y, -0.08f, 0.0f, 0.20f, 0.20f, 0.08f), pixel);
    c = Over(c, glass, RoundedBox(x, y, 0.18f, 0.0f, 0.06f, 0.18f, 0.04f), pixel);
    // The way out.
    c = Over(c, arrow, Chevron(x, y, 0.80f, 0.0f, 0.16f, 0.055f), pixel);
    return c;
}

}  // namespace

std::vector<std::uint8_t> Logo::Render(int size) {
    if (size < 8) return {};
    std::vector<std::uint8_t> out(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    const float pixel = 2.0f / static_cast<float>(size);
    for (int row = 0; row < size; ++row) {
        for (int col = 0; col < size; ++col) {
            const float x = (static_cast<float>(col) + 0.5f) * pixel - 1.0f;
            const float y = 1.0f - (static_cast<float>(row) + 0.5f) * pixel;
            const Rgba c = Shade(x, y, pixel);
            std::uint8_t* p = &out[(static_cast<size_t>(row) * static_cast<size_t>(size) +
                                    static_cast<size_t>(col)) * 4];
            // Straight (not premultiplied) alpha, as PNG and SDL surfaces expect.
            for (int i = 0; i < 4; ++i) {
                const float v = i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a;
                p[i] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            }
        }
    }
    return out;
}

}  // namespace engine
