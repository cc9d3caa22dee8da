// TweenCallbacks: the completion callbacks of a tween case, in the order added. The first one
// lives in the case itself (almost every case has at most one, a delayed call exactly one),
// so starting a timer in play does not allocate; further ones go to a list. A callback keeps
// its captures in place up to 48 bytes (a handle and a few values), where std::function
// would have put them on the heap.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/InlineFunction.h"

namespace Vantor {

class TweenCallbacks {
public:
    using Callback = engine::InlineFunction<void()>;

    void push_back(Callback callback) {
        if (!first_) {
            first_ = std::move(callback);
        } else {
            rest_.push_back(std::move(callback));
        }
    }
    void clear() {
        first_ = nullptr;
        rest_.clear();
    }
    bool empty() const { return !first_; }
    std::size_t size() const { return first_ ? 1 + rest_.size() : 0; }
    Callback& operator[](std::size_t i) { return i == 0 ? first_ : rest_[i - 1]; }
    const Callback& operator[](std::size_t i) const { return i == 0 ? first_ : rest_[i - 1]; }

    // Moves the callbacks out, leaving this list empty.
    TweenCallbacks Take() {
        TweenCallbacks taken;
        taken.first_ = std::exchange(first_, nullptr);
        taken.rest_.swap(rest_);
        return taken;
    }

private:
    Callback first_;  // set whenever the list is not empty
    std::vector<Callback> rest_;
};

}  // namespace Vantor
