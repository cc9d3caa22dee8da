// Image: a sprite or a plain (optionally rounded) colour panel filling its rectangle;
// simple, nine-sliced or filled (horizontal, vertical, radial) by a fill amount.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    // "" draws a plain colour; otherwise a name the renderer resolves ("ui/panel", "icon/coin").
    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }
    Type GetType() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);
    // Rounded corners of plain panels, in canvas units.
    float CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float r) { cornerRadius_ = r; }
    // Bottom colour of a vertical gradient (alpha 0: none).
    Color GradientBottom() const { return gradientBottom_; }
    void SetGradientBottom(Color c) { gradientBottom_ = c; }

    void Populate(DrawList& list, const DrawContext& context) const override;

private:
    std::string sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1;
    float cornerRadius_ = 0;
    Color gradientBottom_ = Color::Clear();
};

}  // namespace engine::ui
