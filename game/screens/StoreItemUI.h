// StoreItemUI: one product cell of a store page: the outline (neutral, selected or lit by the
// roulette), the product's picture (owned) or its locked picture, and the owned background.
// Cells come from the "StoreItem" pool; BuildTemplate makes one.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace Brenvale {

struct StoreProduct;

class StoreItemUI : public engine::Component {
public:
    static constexpr const char* TEMPLATE = "Store/StoreItem";

    engine::Color outlineColorNeutral = engine::Color::White();
    engine::Color outlineColorSelected = engine::Color::White();
    engine::Color lockedImageColor = engine::Color::White();
    engine::Ref<engine::ui::Image> productImage;
    engine::Ref<engine::ui::Image> outlineImage;
    engine::Ref<engine::ui::Image> unlockBackgroundImage;
    engine::Ref<engine::ui::Button> button;
    StoreProduct* ProductRef = nullptr;

    void UpdateItem(bool selected);
    void SetHighlightState(bool on);
    bool Highlighted() const { return highlighted_; }
    void OnClick();

    // A cell with its pictures and button, not showing any product yet.
    static engine::GameObject* BuildTemplate();

private:
    bool highlighted_ = false;
};

}  // namespace Brenvale
