// CanvasScaler: how a root canvas's scale factor follows the screen: a constant factor, or
// scaling with the screen against a reference resolution, matching width, height or a
// blend of both (in log space, so 0.5 between 2x wider and 2x taller gives 1).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Component {
public:
    ScaleMode UiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode m) { mode_ = m; }
    // The factor in ConstantPixelSize mode.
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f) { scaleFactor_ = f; }
    Vec2 ReferenceResolution() const { return reference_; }
    void SetReferenceResolution(Vec2 r) { reference_ = r; }
    ScreenMatchMode GetScreenMatchMode() const { return matchMode_; }
    void SetScreenMatchMode(ScreenMatchMode m) { matchMode_ = m; }
    // 0 matches the width, 1 the height.
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = m; }

    // A second reference for screens wider than tall (zero: none). A portrait layout keeps its
    // width there but needs less height than a phone's, so it can grow into a landscape
    // window instead of shrinking to a strip in its middle.
    Vec2 LandscapeReferenceResolution() const { return landscapeReference_; }
    void SetLandscapeReferenceResolution(Vec2 r) { landscapeReference_ = r; }
    // The reference that applies to a screen of this size.
    Vec2 ReferenceFor(Vec2 screenSize) const;

    // The canvas scale factor for a screen of this size in pixels.
    float ComputeScaleFactor(Vec2 screenSize) const;

private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    float scaleFactor_ = 1;
    Vec2 reference_{1080, 1920};
    Vec2 landscapeReference_{0, 0};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0;
};

}  // namespace engine::ui
