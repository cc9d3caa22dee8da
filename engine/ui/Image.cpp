/*
 * Adds one quad for the image, leaving colour, corners and clipping to AddItem and setting the
 * sprite, fill, rounding and gradient on the result.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine::ui {

void Image::SetFillAmount(float f) {
    fillAmount_ = std::clamp(f, 0.0f, 1.0f);
}

void Image::Populate(DrawList& list, const DrawContext& context) const {
    // An empty fill draws nothing, so no item is added.
    if (type_ == Type::Filled && fillAmount_ <= 0) return;
    DrawItem* item = AddItem(list, context, DrawKind::Quad);
    if (!item) return;
    item->sprite = sprite_;
    switch (type_) {
        case Type::Simple:
            item->imageType = ImageType::Simple;
            break;
        case Type::Sliced:
            item->imageType = ImageType::Sliced;
            break;
        case Type::Filled:
            item->imageType = fillMethod_ == FillMethod::Horizontal ? ImageType::FilledHorizontal
                              : fillMethod_ == FillMethod::Vertical ? ImageType::FilledVertical
                                                                    : ImageType::FilledRadial;
            item->fillAmount = fillAmount_;
            break;
    }
    // Converts canvas units to pixels: a radius of 8 at scale 1.5 becomes 12.
    item->cornerRadius = cornerRadius_ * PixelScale(context);
    if (gradientBottom_.a > 0) {
        Color g = gradientBottom_;
        // AddItem fades only the main colour, so the bottom one needs group and tint alpha here:
        // 0.8 * 0.5 * 0.5 = 0.2.
        g.a *= context.alpha * Tint().a;
        item->gradientBottom = g;
    }
}

}  // namespace engine::ui
