// ImmediateLayer: the engine's immediate-mode drawing over the game window. Made on first
// Acquire (a game that never asks makes no ImGui context), it runs one ImGui frame per engine
// frame in the render phase, after LateUpdate and before the renderer, calling its drawers in
// the order they were added; the renderer draws the frame after the UI pass (the app binds
// Renderer::SetOverlay to Render). A frame in which no drawer wants to draw is skipped whole.
//
//   auto& layer = engine::immediate::ImmediateLayer::Acquire();
//   layer.AddDrawer([] { return visible; }, [] { ImGui::Begin("..."); ...; ImGui::End(); });
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/immediate/ImmediateContext.h"

namespace engine::immediate {

class ImmediateLayer {
public:
    // Before the renderer's hook (1000), after the UI's draw list.
    static constexpr int RENDER_ORDER = 990;

    using BackendFactory = std::function<std::unique_ptr<ImmediateBackend>()>;
    // What Acquire gives the context (the app binds the GL backend); the null backend by default.
    static void SetBackendFactory(BackendFactory factory);

    // The layer of the current frame loop, made on first call.
    static ImmediateLayer& Acquire();
    // The layer, or nullptr when none was made.
    static ImmediateLayer* Current();
    // Drops the layer and its context (tests, shutdown).
    static void Shutdown();

    ~ImmediateLayer();
    ImmediateLayer(const ImmediateLayer&) = delete;
    ImmediateLayer& operator=(const ImmediateLayer&) = delete;

    using DrawerId = int;
    // wanted: whether the drawer has anything to show this frame; draw: its ImGui calls.
    DrawerId AddDrawer(std::function<bool()> wanted, std::function<void()> draw);
    void RemoveDrawer(DrawerId id);

    // Builds this frame now (what the render hook runs).
    void Frame();
    // Draws the last built frame with the backend into the renderer's image (its overlay).
    void Render(int width, int height);

    ImmediateContext& Context() { return *context_; }
    // Frames built and frames skipped so far.
    long FramesBuilt() const { return framesBuilt_; }

private:
    ImmediateLayer(FrameLoop& loop, std::unique_ptr<ImmediateBackend> backend);

    struct Drawer {
        DrawerId id;
        std::function<bool()> wanted;
        std::function<void()> draw;
    };
    FrameLoop& loop_;
    FrameLoop::HookId hook_ = 0;
    std::unique_ptr<ImmediateContext> context_;
    std::vector<Drawer> drawers_;
    DrawerId nextId_ = 1;
    long framesBuilt_ = 0;
};

}  // namespace engine::immediate
