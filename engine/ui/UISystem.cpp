#include "engine/ui/UISystem.h"

#include "engine/core/Time.h"

namespace engine::ui {
namespace {
UISystem* g_current = nullptr;
}

UISystem::UISystem(FrameLoop& loop) : loop_(loop), previous_(g_current) {
    g_current = this;
    // Room for the busiest screens (a level's end brings up its pages on top of play), so the
    // lists do not grow in play.
    traversal_.Reserve(RESERVED_ELEMENTS);
    list_.items.reserve(RESERVED_ELEMENTS);
    hook_ = loop_.AddHook(
        FramePhase::Render,
        [this] {
            events_.DropLostSelection();
            if (!ListsThisFrame()) {
                CanvasTraversal::Layout();  // positions stay current for scripts
                return;
            }
            Build();
        },
        kDrawListBuildOrder);
}

UISystem::~UISystem() {
    loop_.RemoveHook(hook_);
    if (g_current == this) g_current = previous_;
}

bool UISystem::ListsThisFrame() const {
    if (listEvery_ == 0) return false;
    return listEvery_ == 1 || Time::FrameCount() % static_cast<std::uint64_t>(listEvery_) == 0;
}

UISystem* UISystem::Current() {
    return g_current;
}

const DrawList& UISystem::Build() {
    list_.Clear();
    for (const UIElement& e : traversal_.Collect()) e.graphic->Populate(list_, e.context);
    return list_;
}

}  // namespace engine::ui
