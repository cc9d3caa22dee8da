/*
 * The scaler is adjusted as soon as Start runs, while the width comes from a frame task, so
 * CanvasWidth keeps 0 until a frame has passed.
 */
#include "game/play/UICanvasAbstract.h"

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

void UICanvasAbstract::Start() {
    if (mainCanvasScaler) {
        const engine::Vec2 reference = mainCanvasScaler->ReferenceResolution();
        const float referenceAspect = reference.y > 0 ? reference.x / reference.y : 0.0f;
        const float screenAspect = engine::Screen::Height() > 0
                                       ? static_cast<float>(engine::Screen::Width()) /
                                             static_cast<float>(engine::Screen::Height())
                                       : 0.0f;
        // A 1080x1920 reference gives 0.5625 and a 1200x1600 screen 0.75, so height is matched. An
        // equal or narrower screen keeps the scaler's own setting.
        if (referenceAspect < screenAspect) mainCanvasScaler->SetMatchWidthOrHeight(1.0f);
    }
    StartFrameTask(ReadWidth());
}

engine::Task UICanvasAbstract::ReadWidth() {
    co_await engine::NextFrame{};
    if (mainCanvas) {
        if (engine::ui::RectTransform* rect = mainCanvas->GetRectTransform()) {
            CanvasWidth = rect->GetRect().width;
        }
    }
}
