// UiFixture: an engine fixture with a UI system, a known screen size and helpers that build
// canvases and rectangles the way page templates do.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/UISystem.h"
#include "support/EngineFixture.h"

namespace ui_testing {

using engine::GameObject;
using engine::Vec2;
using namespace engine::ui;

class UiFixture : public testing_support::EngineFixture {
protected:
    UiFixture() { engine::Screen::SetResolution(1080, 1920); }
    ~UiFixture() override {
        engine::Screen::Reset();
        SortingLayer::Reset();
    }

    // A root canvas at scale 1 (rectangle = screen).
    Canvas* MakeCanvas(const std::string& name, int order = 0, GameObject* parent = nullptr) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
        auto* canvas = go->AddComponent<Canvas>();
        canvas->SetSortingOrder(order);
        return canvas;
    }

    static RectTransform* RT(GameObject* go) { return RectTransform::Of(go); }

    // A rectangle under parent: anchors, pivot, anchored position, size delta.
    GameObject* MakeRect(GameObject* parent, const std::string& name, Vec2 anchorMin,
                         Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
        RectTransform* rt = RT(go);
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return go;
    }

    // A full-parent image.
    Image* MakeFullImage(GameObject* parent, const std::string& name) {
        GameObject* go = MakeRect(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        return go->AddComponent<Image>();
    }

    // A centred image of a given size at a screen-space offset from the parent's centre.
    Image* MakeImage(GameObject* parent, const std::string& name, Vec2 position, Vec2 size) {
        GameObject* go =
            MakeRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        return go->AddComponent<Image>();
    }

    engine::ui::UISystem ui{loop};
};

inline void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
    constexpr float kTol = 1e-3f;
    EXPECT_NEAR(actual.x, expected.x, kTol) << what;
    EXPECT_NEAR(actual.y, expected.y, kTol) << what;
    EXPECT_NEAR(actual.width, expected.width, kTol) << what;
    EXPECT_NEAR(actual.height, expected.height, kTol) << what;
}

}  // namespace ui_testing
