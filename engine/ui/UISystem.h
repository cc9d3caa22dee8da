// UISystem: puts the UI into a frame loop. Once a frame, after LateUpdate and the
// after-frame tweens (a Render hook of order kDrawListBuildOrder), it lays out every canvas
// and rebuilds the draw list the renderer reads. It owns the event system, fed by the input
// module's events (pointers, text, editing keys) as each frame starts.
#pragma once

#include <cstddef>

#include "engine/core/FrameLoop.h"
#include "engine/ui/CanvasTraversal.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIInputBridge.h"

namespace engine::ui {

class UISystem {
public:
    explicit UISystem(FrameLoop& loop);
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // The most recently created UI system still alive.
    static UISystem* Current();

    // Last frame's list, back to front.
    // Elements and draw items the lists have room for from the start.
    static constexpr std::size_t RESERVED_ELEMENTS = 2048;

    const DrawList& GetDrawList() const { return list_; }
    EventSystem& Events() { return events_; }

    // Lays out and rebuilds the draw list now.
    const DrawList& Build();
    // Rebuild the draw list only in frames whose number is a multiple of n (headless runs that
    // render one frame in n), never while n is 0 (headless runs that only look at the last
    // frame call Build themselves); canvases are still fitted and layout groups laid out every
    // frame. Hit tests walk the UI on their own.
    void SetListEvery(int n) { listEvery_ = n > 0 ? n : 0; }
    // Whether this frame's draw list is (or will be) rebuilt.
    bool ListsThisFrame() const;

private:
    FrameLoop& loop_;
    FrameLoop::HookId hook_ = 0;
    DrawList list_;
    CanvasTraversal traversal_;
    EventSystem events_;
    UIInputBridge input_{events_};
    UISystem* previous_ = nullptr;
    int listEvery_ = 1;
};

}  // namespace engine::ui
