// UICanvasAbstract: base of the game's canvases: adapts the canvas scaler to the screen's
// ratio (a screen wider than the reference matches its height) and reads the canvas width a
// frame later, once the layout has run.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"

namespace engine::ui {
class Canvas;
class CanvasScaler;
class RectTransform;
}  // namespace engine::ui

class UICanvasAbstract : public engine::Component {
public:
    engine::ui::Canvas* mainCanvas = nullptr;
    engine::ui::RectTransform* mainPanel = nullptr;
    engine::ui::CanvasScaler* mainCanvasScaler = nullptr;
    float CanvasWidth = 0.0f;

protected:
    // Adapts the scaler; derived canvases call this first from their own Start.
    void Start() override;

private:
    engine::Task ReadWidth();
};
