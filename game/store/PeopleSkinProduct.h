// PeopleSkinProduct: a pedestrian skin; every pedestrian skin shares the pedestrian template
// and shows its model child number id - 19.
#pragma once

#include <string>

#include "game/store/StoreProduct.h"

namespace Brenvale {

class PeopleSkinProduct : public StoreProduct {
public:
    // Pedestrian skin ids start here: the skin's model child is id - FIRST_ID.
    static constexpr int FIRST_ID = 19;

    PeopleSkinProduct() : StoreProduct(StoreProductType::PeopleSkin) {}

    std::string people;  // object template path of the pedestrian

    void Init() override {}
    bool IsUnlocked() const override;
    bool CanBeUnlocked() const override { return true; }
    // Applies the skin on the next frame.
    void Unlock() override;
};

}  // namespace Brenvale
