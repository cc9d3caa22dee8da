/*
 * Turns the component's settings into one draw item; empty text or a non-positive font size adds
 * none.
 */
#include "engine/ui/Text.h"

namespace engine::ui {

void Text::Populate(DrawList& list, const DrawContext& context) const {
    if (text_.empty() || fontSize_ <= 0) return;
    DrawItem* item = AddItem(list, context, DrawKind::Text);
    if (!item) return;
    item->text = text_;
    // A size of 36 at a scale of 2 becomes 72.
    item->fontSize = fontSize_ * PixelScale(context);
    item->alignment = alignment_;
    item->fontStyle = bold_ ? FontStyle::Bold : FontStyle::Normal;
    item->wrap = wrap_;
    item->spriteAsset = spriteAsset_;
}

}  // namespace engine::ui
