// Mask: clips everything below it to its rectangle (its screen bounding box), both for
// drawing and for pointer hits.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/DrawList.h"

namespace engine::ui {

class Mask : public Component {
public:
    // The clip rectangle in screen pixels.
    ScreenRect ClipRect() const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine::ui
