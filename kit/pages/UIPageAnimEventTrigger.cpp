#include "kit/pages/UIPageAnimEventTrigger.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

namespace Vantor {

template <typename Edit>
void UIPageAnimEventTrigger::Exchange(Edit&& edit) {
    std::shared_ptr<const List> current = onDoneAnimation.load();
    for (;;) {
        auto next = std::make_shared<List>(current ? *current : List{});
        edit(*next);
        std::shared_ptr<const List> replacement = next->empty() ? nullptr : std::move(next);
        if (onDoneAnimation.compare_exchange_weak(current, replacement)) return;
    }
}

void UIPageAnimEventTrigger::Subscribe(const void* owner, int slot, DoneAnimation handler) {
    Exchange([&](List& list) { list.push_back({owner, slot, handler}); });
}

void UIPageAnimEventTrigger::Unsubscribe(const void* owner, int slot) {
    Exchange([&](List& list) {
        for (size_t i = list.size(); i-- > 0;) {
            if (list[i].owner == owner && list[i].slot == slot) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    });
}

void UIPageAnimEventTrigger::UnsubscribeAll(const void* owner) {
    Exchange([&](List& list) {
        std::erase_if(list, [owner](const Entry& e) { return e.owner == owner; });
    });
}

int UIPageAnimEventTrigger::SubscriberCount() {
    const std::shared_ptr<const List> list = onDoneAnimation.load();
    return list ? static_cast<int>(list->size()) : 0;
}

void UIPageAnimEventTrigger::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo& state,
                                         int) {
    if (const std::shared_ptr<const List> handlers = onDoneAnimation.load()) {
        for (const Entry& e : *handlers) e.fn(state);
    }
    engine::Log::Info("OnStateExit {}", state.length);
}

void UIPageAnimEventTrigger::AttachTo(engine::AnimatorState& state) {
    state.onExit.push_back([](engine::Animator& animator, const engine::AnimatorStateInfo& info) {
        OnStateExit(animator, info, 0);
    });
}

}  // namespace Vantor
