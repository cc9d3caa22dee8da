// StoreEvent: the store's product-selected event (StoreCallBack listeners); listeners may come
// and go while it is being raised.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Brenvale {

class StoreProduct;

using StoreCallBack = std::function<void(StoreProduct&)>;

class StoreEvent {
public:
    using ListenerId = int;

    ListenerId Subscribe(StoreCallBack callback) {
        const ListenerId id = nextId_++;
        listeners_.push_back({id, std::move(callback)});
        return id;
    }
    void Unsubscribe(ListenerId id) {
        for (auto& l : listeners_) {
            if (l.id == id) l.callback = nullptr;
        }
        if (raising_ == 0) Compact();
    }
    bool HasListeners() const {
        for (const auto& l : listeners_) {
            if (l.callback) return true;
        }
        return false;
    }
    // Calls every listener present when the raise began, in subscription order.
    void Invoke(StoreProduct& product) {
        ++raising_;
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (auto callback = listeners_[i].callback) callback(product);
        }
        if (--raising_ == 0) Compact();
    }
    void Clear() {
        for (auto& l : listeners_) l.callback = nullptr;
        if (raising_ == 0) Compact();
    }

private:
    struct Listener {
        ListenerId id;
        StoreCallBack callback;
    };
    void Compact() {
        std::erase_if(listeners_, [](const Listener& l) { return !l.callback; });
    }
    std::vector<Listener> listeners_;
    ListenerId nextId_ = 1;
    int raising_ = 0;
};

}  // namespace Brenvale
