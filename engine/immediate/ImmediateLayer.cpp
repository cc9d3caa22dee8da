/*
 * Keeps one process-wide layer that turns registered drawers into a single ImGui frame per engine
 * frame. A render-phase hook on the frame loop calls Frame, which skips or builds, and Render
 * later draws whatever was built last. The hook holds a raw pointer to the layer, so the layer
 * stays at one address.
 */
#include "engine/immediate/ImmediateLayer.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace engine::immediate {
namespace {

ImmediateLayer::BackendFactory& Factory() {
    static ImmediateLayer::BackendFactory factory;
    return factory;
}

std::unique_ptr<ImmediateLayer>& Instance() {
    static std::unique_ptr<ImmediateLayer> layer;
    return layer;
}

}  // namespace

void ImmediateLayer::SetBackendFactory(BackendFactory factory) {
    Factory() = std::move(factory);
}

ImmediateLayer& ImmediateLayer::Acquire() {
    auto& layer = Instance();
    // The factory is read only here, so one set later takes effect after Shutdown and a new
    // Acquire.
    if (!layer) {
        FrameLoop* loop = FrameLoop::Current();
        UNPARK_ASSERT(loop != nullptr,
                      "ImmediateLayer::Acquire without a frame loop; make the loop first");
        auto backend = Factory() ? Factory()() : CreateNullBackend();
        // The constructor is private, which rules out make_unique.
        layer.reset(new ImmediateLayer(*loop, std::move(backend)));
    }
    return *layer;
}

ImmediateLayer* ImmediateLayer::Current() {
    return Instance().get();
}

void ImmediateLayer::Shutdown() {
    Instance().reset();
}

ImmediateLayer::ImmediateLayer(FrameLoop& loop, std::unique_ptr<ImmediateBackend> backend)
    : loop_(loop), context_(std::make_unique<ImmediateContext>(std::move(backend))) {
    hook_ = loop_.AddHook(FramePhase::Render, [this] { Frame(); }, RENDER_ORDER);
}

ImmediateLayer::~ImmediateLayer() {
    // The loop may be gone first at shutdown only when it was never the current one.
    if (FrameLoop::Current() == &loop_) loop_.RemoveHook(hook_);
}

ImmediateLayer::DrawerId ImmediateLayer::AddDrawer(std::function<bool()> wanted,
                                                   std::function<void()> draw) {
    // Ids start at 1 and are never reused, so a stale id removes nothing.
    drawers_.push_back({nextId_, std::move(wanted), std::move(draw)});
    return nextId_++;
}

void ImmediateLayer::RemoveDrawer(DrawerId id) {
    std::erase_if(drawers_, [id](const Drawer& d) { return d.id == id; });
}

void ImmediateLayer::Frame() {
    // Hidden costs nothing: no drawer wants a frame, no frame is built.
    const bool any = std::any_of(drawers_.begin(), drawers_.end(),
                                 [](const Drawer& d) { return !d.wanted || d.wanted(); });
    if (!any) {
        context_->Skip();
        return;
    }
    context_->BeginFrame(Screen::Width(), Screen::Height(), Time::UnscaledDeltaTime());
    // A drawer may add or remove drawers: walk a copy.
    const std::vector<Drawer> drawers = drawers_;
    for (const Drawer& d : drawers) {
        // Asked again because an earlier drawer may have changed the answer. A drawer removed
        // during this walk is still in the copy and can still draw.
        if (!d.wanted || d.wanted()) d.draw();
    }
    context_->EndFrame();
    ++framesBuilt_;
}

void ImmediateLayer::Render(int width, int height) {
    context_->Render(width, height);
}

}  // namespace engine::immediate
