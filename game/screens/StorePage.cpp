/*
 * Fills one page with product cells and keeps them in step with the selection. Init takes a cell
 * per product from the pool, binds it and lets the grid place it; UpdatePage later redraws the
 * same cells in place. The grid is on only around Init, with a frame task switching it off.
 */
#include "game/screens/StorePage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PoolManager.h"
#include "game/screens/ScreenWidgets.h"
#include "game/screens/StoreItemUI.h"
#include "game/screens/StoreUIController.h"
#include "game/store/StoreProduct.h"

using engine::GameObject;
using W = ScreenWidgets;

namespace Brenvale {

void StorePage::Init(const std::vector<StoreProduct*>& products, int selectedId) {
    storeItemPool = PoolManager::GetPoolByName(StoreUIController::STORE_ITEM_POOL_NAME);
    // This only forgets the old cells. Returning them to the pool is the caller's job and has to
    // happen before Init runs again, as StoreUIController::ClearPages does.
    storeItemsList.clear();
    if (!storeItemPool) {
        engine::Log::Error("StorePage: there is no \"{}\" pool; the page stays empty",
                           StoreUIController::STORE_ITEM_POOL_NAME);
        return;
    }
    if (gridLayourGroup) gridLayourGroup->SetEnabled(true);
    for (StoreProduct* product : products) {
        GameObject* cell = storeItemPool->GetPooledObject(true);
        // A pool that gives no cell ends the filling here, and the page keeps the cells it already
        // has.
        if (!cell) break;
        cell->SetParent(GetGameObject(), false);
        cell->GetTransform()->SetLocalScale(engine::Vec3(1));
        auto* item = cell->GetComponent<StoreItemUI>();
        item->ProductRef = product;
        item->UpdateItem(product->id == selectedId);
        storeItemsList.push_back(item);
    }
    if (gridLayourGroup) {
        // Laid out once, then left alone.
        gridLayourGroup->Apply();
        // A page filled again within 0.1 seconds still has the earlier switch-off pending.
        // Stopping it gives the new layout its full time.
        StopFrameTask(gridTask_);
        gridTask_ = StartFrameTask(SwitchGridOffLater());
    }
}

void StorePage::UpdatePage(int selectedId) {
    for (StoreItemUI* cell : storeItemsList) {
        if (cell->ProductRef) cell->UpdateItem(cell->ProductRef->id == selectedId);
    }
}

engine::Task StorePage::SwitchGridOffLater() {
    co_await engine::Seconds{GRID_SECONDS};
    if (gridLayourGroup) gridLayourGroup->SetEnabled(false);
}

GameObject* StorePage::BuildTemplate() {
    // Three columns of cells, two rows, centred under the page's top edge.
    GameObject* page = W::Rect("StorePage", nullptr, W::CENTER, {0, 0}, {1000, 560});
    auto* grid = page->AddComponent<engine::ui::GridLayoutGroup>();
    grid->SetCellSize({225, 225});
    grid->SetSpacing({45, 30});
    grid->SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    grid->SetChildAlignment(engine::ui::TextAnchor::UpperCenter);
    grid->SetPadding({0, 0, 40, 0});
    auto* storePage = page->AddComponent<StorePage>();
    storePage->gridLayourGroup = grid;
    return page;
}

}  // namespace Brenvale
