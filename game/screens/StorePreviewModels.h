// StorePreviewModels: which procedural model draws each product's store picture
// ("product/<id>"): a car skin its first car model in the skin's tint, an environment skin its
// planter, a pedestrian skin that pedestrian's body. Trails keep their own picture names. The
// renderer that draws models into UI pictures takes these (GlRenderer::SetProductModel).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace Brenvale {
class StoreDatabase;
}

class StorePreviewModels {
public:
    struct Entry {
        std::string id;  // the part after "product/"
        std::string mesh;
        engine::Color paint;
    };
    static std::vector<Entry> Of(const Brenvale::StoreDatabase& catalogue);
};
