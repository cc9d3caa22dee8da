#include "kit/pages/UIPageAnimEventTrigger.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

namespace Vantor {

namespace {
// Lists made at once, and the handlers each has room for: the event's list, the one being
// built, and a snapshot or two held by raises in progress.
constexpr std::size_t kKeptLists = 4;
constexpr std::size_t kListRoom = 16;
}  // namespace

std::shared_ptr<UIPageAnimEventTrigger::List> UIPageAnimEventTrigger::SpareList() {
    // Never destroyed: a page may unsubscribe while the program exits.
    static auto* kept = new std::vector<std::shared_ptr<List>>();
    if (kept->empty()) {
        kept->reserve(kKeptLists * 2);
        for (std::size_t i = 0; i < kKeptLists; ++i) {
            kept->push_back(std::make_shared<List>());
            kept->back()->reserve(kListRoom);
        }
    }
    for (const std::shared_ptr<List>& list : *kept) {
        if (list.use_count() == 1) {
            list->clear();
            return list;
        }
    }
    // Every kept list is in use (raises nested deeper than usual): one more, kept from now on.
    kept->push_back(std::make_shared<List>());
    kept->back()->reserve(kListRoom);
    return kept->back();
}

template <typename Edit>
void UIPageAnimEventTrigger::Exchange(Edit&& edit) {
    std::shared_ptr<const List> current = onDoneAnimation.load();
    const std::shared_ptr<List> next = SpareList();
    for (;;) {
        if (current) {
            next->assign(current->begin(), current->end());
        } else {
            next->clear();
        }
        edit(*next);
        std::shared_ptr<const List> replacement = next->empty() ? nullptr : next;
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
