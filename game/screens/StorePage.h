// StorePage: one swipeable page of the store: a grid of cells taken from the "StoreItem" pool.
// The grid lays the cells out when the page is filled and is switched off a moment later, so
// the cells keep their places (and the roulette's highlight does not shift them). Pages come
// from the "StorePage" pool; BuildTemplate makes one.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class GridLayoutGroup;
}
namespace Vantor {
class Pool;
}

namespace Brenvale {

struct StoreProduct;
class StoreItemUI;

class StorePage : public engine::Component {
public:
    static constexpr const char* TEMPLATE = "Store/StorePage";
    // How long the grid stays on after the page is filled.
    static constexpr float GRID_SECONDS = 0.1f;

    engine::ui::GridLayoutGroup* gridLayourGroup = nullptr;
    std::vector<StoreItemUI*> storeItemsList;
    Vantor::Pool* storeItemPool = nullptr;

    // Fills the page with a cell per product, in order; `selectedId` is outlined.
    void Init(const std::vector<StoreProduct*>& products, int selectedId);
    // Every cell again, with the current selection.
    void UpdatePage(int selectedId);

    static engine::GameObject* BuildTemplate();

private:
    engine::Task SwitchGridOffLater();
    engine::TaskHandle gridTask_;
};

}  // namespace Brenvale
