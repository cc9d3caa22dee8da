// DrawList: what the UI hands the renderer each frame: quads and text runs in screen
// pixels (origin bottom-left), already sorted back to front. The UI lays out and hit-tests;
// the renderer resolves sprite names and lays out glyphs inside a text run's rectangle.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/MathUtil.h"

namespace engine::ui {

enum class DrawKind : std::uint8_t { Quad, Text };

enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class FontStyle : std::uint8_t { Normal, Bold };

// How a quad uses its sprite. Filled kinds draw the first fillAmount of the quad: from the
// left (horizontal), from the bottom (vertical, added later: treat unknown kinds as Simple),
// or clockwise from the top (radial).
enum class ImageType : std::uint8_t {
    Simple,
    Sliced,
    FilledHorizontal,
    FilledRadial,
    FilledVertical
};

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;  // pixels, (x, y) = bottom-left
    bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
};

// Strings are views into the UI components' own text: valid until the end of the frame,
// so building the list allocates nothing once its capacity has grown.
struct DrawItem {
    DrawKind kind = DrawKind::Quad;
    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right (a rotated or
    // scaled rectangle stays a parallelogram).
    Vec2 corners[4]{};
    Color color = Color::White();  // canvas-group alpha already applied
    // Quad: sprite by name ("" = plain colour), e.g. "ui/panel", "icon/coin", "fa/gear",
    // "emoji/1F602", "product/car_3". The renderer resolves names lazily.
    std::string_view sprite;
    ImageType imageType = ImageType::Simple;
    float fillAmount = 1.0f;    // filled images: 0..1
    float cornerRadius = 0.0f;  // pixels, for plain rounded panels
    // a = 0: no gradient; else blends this colour at the bottom into `color` at the top.
    Color gradientBottom = Color::Clear();
    // Text: the string (UTF-8, inline "<sprite=N>" tags kept), size in pixels, alignment inside
    // the rectangle, wrapping.
    std::string_view text;
    float fontSize = 0;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    FontStyle fontStyle = FontStyle::Normal;
    bool wrap = true;
    std::string_view spriteAsset;  // the sprite sheet that "<sprite=N>" indexes (e.g. "emoji")
    // Clipping (masks, scroll views).
    bool clipped = false;
    ScreenRect clip;
    int canvasOrder = 0;         // sorting order of the canvas the item came from (debug and tests)
    std::uint32_t sourceId = 0;  // instance id of the UI component that made it (debug and tests)
};

struct DrawList {
    std::vector<DrawItem> items;     // back to front
    void Clear() { items.clear(); }  // keeps capacity: no allocation in steady frames
};

// The UI system (engine/ui/UISystem.h) rebuilds its list in a FramePhase::Render hook of this
// order, after LateUpdate and the after-frame tweens; a renderer hook with a higher order sees
// the finished list through UISystem::Current()->GetDrawList().
inline constexpr int kDrawListBuildOrder = -100;

}  // namespace engine::ui
