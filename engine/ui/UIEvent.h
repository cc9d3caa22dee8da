// UIEvent: a list of listeners a control calls (a button's onClick, a slider's
// onValueChanged). Listeners may add or remove listeners while it is being invoked.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <typename... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = int;

    ListenerId AddListener(Listener fn) {
        const ListenerId id = nextId_++;
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(ListenerId id) {
        for (auto& l : listeners_) {
            if (l.id == id) l.fn = nullptr;
        }
        if (invoking_ == 0) Compact();
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) l.fn = nullptr;
        if (invoking_ == 0) Compact();
    }
    int ListenerCount() const {
        int n = 0;
        for (const auto& l : listeners_) n += l.fn ? 1 : 0;
        return n;
    }
    // Calls the listeners in the order they were added; ones added during the call wait for
    // the next one.
    void Invoke(Args... args) {
        ++invoking_;
        const size_t count = listeners_.size();
        for (size_t i = 0; i < count; ++i) {
            if (listeners_[i].fn) {
                auto fn = listeners_[i].fn;  // the listener may remove itself
                fn(args...);
            }
        }
        if (--invoking_ == 0) Compact();
    }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
    };
    void Compact() {
        std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
    }
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
    int invoking_ = 0;
};

}  // namespace engine::ui
