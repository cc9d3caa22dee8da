// Text: a run of UTF-8 text (Latin, CJK, inline "<sprite=N>" tags indexing a sprite sheet)
// laid out by the renderer inside the rectangle: size, colour, alignment, wrapping, bold.
// Text does not take pointer hits unless asked to, so labels never swallow a press.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Text : public Graphic {
public:
    Text() { raycastTarget_ = false; }

    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // Canvas units; the draw item carries pixels.
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }
    bool Bold() const { return bold_; }
    void SetBold(bool bold) { bold_ = bold; }
    // The sprite sheet "<sprite=N>" tags index.
    const std::string& SpriteAsset() const { return spriteAsset_; }
    void SetSpriteAsset(std::string name) { spriteAsset_ = std::move(name); }

    void Populate(DrawList& list, const DrawContext& context) const override;

private:
    std::string text_;
    float fontSize_ = 36;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    bool wrap_ = true;
    bool bold_ = false;
    std::string spriteAsset_ = "emoji";
};

}  // namespace engine::ui
