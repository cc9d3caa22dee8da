/*
 * Shows one store product in a cell and turns a press on it into a selection. BuildTemplate
 * assembles the object tree; whoever takes a cell sets ProductRef first and then calls UpdateItem,
 * which works out the pictures and colours from the product and its unlocked state. OnClick
 * changes nothing on the cell itself: it hands the product to StoreController, and the cells are
 * redrawn through the page's UpdatePage.
 */
#include "game/screens/StoreItemUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/model/GameConfig.h"
#include "game/screens/ScreenConfig.h"
#include "game/screens/ScreenWidgets.h"
#include "game/screens/StoreUIController.h"
#include "game/store/StoreController.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using W = ScreenWidgets;

namespace Brenvale {

namespace {

constexpr Vec2 CELL_SIZE{225, 225};

// The picture's place in the cell for each kind of product (the game configuration's).
void PlacePicture(engine::ui::Image* image, StoreProductType type) {
    const GameConfig& c = ScreenConfig::Game();
    // The car layout is the starting value, so CharacterSkin assigns nothing and a type outside
    // the cases below would get the car layout too.
    Vec2 size = c.carSmallImageSize, pos = c.carSmallImagePos;
    switch (type) {
        case StoreProductType::CharacterSkin:
            break;
        case StoreProductType::EnvironmentSkin:
            size = c.environmentSmallImageSize;
            pos = c.environmentSmallImagePos;
            break;
        case StoreProductType::PeopleSkin:
            size = c.peopleSmallImageSize;
            pos = c.peopleSmallImagePos;
            break;
        case StoreProductType::CharacterParticleSkin:
            size = c.particleSmallImageSize;
            pos = c.particleSmallImagePos;
            break;
    }
    auto* rect = engine::ui::RectTransform::Of(image->GetGameObject());
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(pos);
}

}  // namespace

void StoreItemUI::UpdateItem(bool selected) {
    if (!ProductRef) {
        engine::Log::Error("Store Items is not initialized.");
        return;
    }
    SetHighlightState(selected);
    const bool owned = StoreController::IsProductUnlocked(*ProductRef);
    if (auto* image = productImage.Get()) {
        image->SetSprite(owned ? ProductRef->unlockedIcon : ProductRef->lockedIcon);
        image->SetColor(owned ? Color::White() : lockedImageColor);
        PlacePicture(image, ProductRef->type);
    }
    if (auto* back = unlockBackgroundImage.Get()) back->SetEnabled(owned);
}

void StoreItemUI::SetHighlightState(bool on) {
    // The flag is stored before the outline is looked up, so Highlighted() answers correctly even
    // on a cell without an outline image.
    highlighted_ = on;
    if (auto* outline = outlineImage.Get()) {
        outline->SetColor(on ? outlineColorSelected : outlineColorNeutral);
    }
}

void StoreItemUI::OnClick() {
    // A locked product does not react to a press; it becomes selectable once it has been unlocked.
    if (!ProductRef || !StoreController::IsProductUnlocked(*ProductRef)) return;
    // Selection waits while the roulette or a preview fade runs.
    if (!StoreUIController::CanInteract()) return;
    StoreController::TryToSelectProduct(ProductRef);
}

GameObject* StoreItemUI::BuildTemplate() {
    GameObject* cell = W::Rect("StoreItem", nullptr, W::CENTER, {0, 0}, CELL_SIZE);
    auto* item = cell->AddComponent<StoreItemUI>();
    item->outlineColorNeutral = Color(0.85f, 0.87f, 0.92f);
    item->outlineColorSelected = W::GREEN;
    item->lockedImageColor = Color(0.15f, 0.17f, 0.25f, 0.85f);
    item->outlineImage = W::Picture(cell, "ui/rounded", item->outlineColorNeutral, true);
    // The plates are 225 - 20 = 205 units wide and sit centred on the outline, which leaves a
    // 10-unit rim of it visible on each side. That rim is what shows the highlight.
    GameObject* inner = W::Rect("Inner", cell, W::CENTER, {0, 0}, CELL_SIZE - Vec2(20));
    // This plate and the pictures added below are taken out of raycasts, which leaves the press to
    // the outline, the button's target graphic.
    W::Picture(inner, "ui/rounded", Color(0.93f, 0.94f, 0.97f), true)->SetRaycastTarget(false);
    GameObject* back = W::Rect("UnlockBackground", cell, W::CENTER, {0, 0}, CELL_SIZE - Vec2(20));
    item->unlockBackgroundImage = W::Picture(back, "ui/rounded", Color(1, 1, 1), true);
    item->unlockBackgroundImage->SetRaycastTarget(false);
    item->productImage =
        W::Icon("ProductImage", cell, W::CENTER, {0, 0}, CELL_SIZE - Vec2(40), "");
    item->productImage->SetRaycastTarget(false);
    item->button = cell->AddComponent<engine::ui::Button>();
    item->button->SetTargetGraphic(item->outlineImage.Get());
    item->button->onClick.AddListener([item] { item->OnClick(); });
    return cell;
}

}  // namespace Brenvale
