/*
 * Turns a screen size into a canvas scale factor: picks a reference resolution, takes the width
 * and height ratios against it and combines them by the match mode, or returns the fixed factor in
 * ConstantPixelSize mode.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

Vec2 CanvasScaler::ReferenceFor(Vec2 screen) const {
    const bool landscape = screen.x > screen.y;
    return landscape && landscapeReference_.x > 0 && landscapeReference_.y > 0 ? landscapeReference_
                                                                               : reference_;
}

float CanvasScaler::ComputeScaleFactor(Vec2 screen) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
    const Vec2 reference = ReferenceFor(screen);
    // Keeps zero and negative sizes out of the divisions and log2 below.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float w = screen.x / reference.x;
    const float h = screen.y / reference.y;
    switch (matchMode_) {
        case ScreenMatchMode::Expand:
            return std::min(w, h);
        case ScreenMatchMode::Shrink:
            return std::max(w, h);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            const float m = std::clamp(match_, 0.0f, 1.0f);
            // w = 4, h = 1, m = 0.5 gives exp2(2 * 0.5 + 0) = 2, where a plain average would give
            // 2.5.
            return std::exp2(std::log2(w) * (1 - m) + std::log2(h) * m);
        }
    }
}

}  // namespace engine::ui
