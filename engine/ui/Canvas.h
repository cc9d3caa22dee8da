// Canvas: the root of a drawn UI tree. A root canvas fits its rectangle to the screen
// (size = screen / scale factor, world units = screen pixels); a nested canvas draws
// inside its parent's order unless it overrides sorting. Canvases draw by sorting layer,
// then sorting order, then hierarchy order, whatever their render mode: the whole UI is one
// pass over the 3D scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine::ui {

class RectTransform;
class CanvasScaler;

// ScreenSpaceCamera lays out exactly as the overlay does (the UI is drawn after the 3D scene,
// in screen pixels); the camera and plane distance are kept for code that asks for them.
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Component {
public:
    RenderMode GetRenderMode() const;  // a nested canvas follows its root
    void SetRenderMode(RenderMode m) { renderMode_ = m; }
    // The camera of a ScreenSpaceCamera canvas (an engine::Camera; kept as a component so the
    // UI does not depend on the renderer).
    Component* WorldCamera() const { return worldCamera_.Get(); }
    void SetWorldCamera(Component* camera) { worldCamera_ = camera; }
    float PlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d) { planeDistance_ = d; }

    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool v) { overrideSorting_ = v; }
    int SortingLayerId() const { return sortingLayerId_; }
    void SetSortingLayerId(int id);
    const std::string& SortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name);

    // The root canvas's factor (from its CanvasScaler when it has an enabled one).
    float ScaleFactor() const;
    // The factor used without a scaler.
    void SetScaleFactor(float f) { scaleFactor_ = f; }

    // No enabled canvas above it.
    bool IsRootCanvas() const;
    Canvas* RootCanvas() const;
    // The canvas whose sorting applies to this one's contents (itself when it is a root or
    // overrides sorting, else the nearest such canvas above).
    const Canvas* SortingCanvas() const;
    // True when this canvas and every canvas above it are enabled.
    bool IsVisible() const;
    RectTransform* GetRectTransform() const;

    // Fits a root canvas to the current screen (its rectangle, position and scale); does
    // nothing for nested canvases. Called by the UI system every frame and on enable.
    void Refresh();

    // Every enabled canvas whose object is active, in the order they were enabled.
    static const std::vector<Canvas*>& ActiveCanvases();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // What the walk up the parents finds, kept until the scene's structure or any enabled
    // flag changes: the walk was a dynamic_cast per object, several times per canvas and
    // frame, and the UI's shape rarely changes.
    struct Links {
        std::uint64_t structure = 0;
        std::uint64_t enabled = 0;
        Canvas* above = nullptr;  // the nearest enabled canvas above
        Canvas* root = nullptr;
        CanvasScaler* scaler = nullptr;  // on this object, enabled or not
        RectTransform* rect = nullptr;
        bool noneDisabledAbove = true;
    };
    const Links& Linked() const;

    mutable Links links_;
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Component> worldCamera_;
    float planeDistance_ = 100;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    int sortingLayerId_ = 0;
    std::string sortingLayerName_ = "Default";
    float scaleFactor_ = 1;
};

}  // namespace engine::ui
