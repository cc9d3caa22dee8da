// TweenPtr: the owning handle of a tween case. Cases are shared between the engine (while the
// case sits in a phase list) and whoever keeps the handle, so a handle kept after completion
// still points at a live, finished case instead of freed memory.
#pragma once

#include <cstddef>
#include <utility>

namespace Vantor {

template <typename T>
class TweenPtr {
public:
    TweenPtr() = default;
    TweenPtr(std::nullptr_t) {}
    // Takes a share of a case made with MakeTween (or already held by a handle or the engine).
    explicit TweenPtr(T* tween) : ptr_(tween) {
        if (ptr_) ptr_->AddRef();
    }
    TweenPtr(const TweenPtr& o) : TweenPtr(o.ptr_) {}
    TweenPtr(TweenPtr&& o) noexcept : ptr_(std::exchange(o.ptr_, nullptr)) {}
    template <typename U>
    TweenPtr(const TweenPtr<U>& o) : TweenPtr(static_cast<T*>(o.Get())) {}
    template <typename U>
    TweenPtr(TweenPtr<U>&& o) noexcept : ptr_(static_cast<T*>(o.Detach())) {}
    ~TweenPtr() { Reset(); }

    TweenPtr& operator=(TweenPtr o) noexcept {
        std::swap(ptr_, o.ptr_);
        return *this;
    }

    void Reset() {
        if (T* p = std::exchange(ptr_, nullptr)) p->Release();
    }

    T* Get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }

    // Hands the share to the caller without releasing it (used by the converting move).
    T* Detach() { return std::exchange(ptr_, nullptr); }

    friend bool operator==(const TweenPtr& a, const TweenPtr& b) { return a.ptr_ == b.ptr_; }
    friend bool operator==(const TweenPtr& a, std::nullptr_t) { return a.ptr_ == nullptr; }

private:
    T* ptr_ = nullptr;
};

// Creates a case; the returned handle is its first owner.
template <typename T, typename... Args>
TweenPtr<T> MakeTween(Args&&... args) {
    return TweenPtr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace Vantor
