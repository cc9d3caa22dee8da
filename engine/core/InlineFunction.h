// InlineFunction: a move-only callable wrapper, like std::function, that keeps callables of up
// to `Room` bytes inside itself. std::function keeps only trivially copyable callables of up to
// 16 bytes in place, so a lambda that captures a handle and two values went to the heap every
// time a tween callback or a delayed call was set in play. Larger callables still work: they go
// to the heap, as with std::function.
//
// Empty when default-made, made from nullptr, or made from an empty std::function or a null
// function pointer; calling an empty one is a programmer error.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/Assert.h"

namespace engine {

template <typename Signature, std::size_t Room = 48>
class InlineFunction;

namespace inline_function_detail {
template <typename T>
struct IsStdFunction : std::false_type {};
template <typename S>
struct IsStdFunction<std::function<S>> : std::true_type {};
template <typename T>
struct IsInlineFunction : std::false_type {};
template <typename S, std::size_t R>
struct IsInlineFunction<InlineFunction<S, R>> : std::true_type {};
}  // namespace inline_function_detail

template <typename R, typename... Args, std::size_t Room>
class InlineFunction<R(Args...), Room> {
public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}  // NOLINT: as std::function

    template <typename F, typename D = std::decay_t<F>,
              typename = std::enable_if_t<!inline_function_detail::IsInlineFunction<D>::value &&
                                          std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {  // NOLINT: converts from any callable, as std::function does
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> ||
                      inline_function_detail::IsStdFunction<D>::value) {
            if (!f) return;
        }
        if constexpr (FitsInline<D>()) {
            ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
            ops_ = &InlineOps<D>::ops;
        } else {
            ::new (static_cast<void*>(storage_)) D*(new D(std::forward<F>(f)));
            ops_ = &HeapOps<D>::ops;
        }
    }

    InlineFunction(InlineFunction&& o) noexcept { Take(o); }
    InlineFunction& operator=(InlineFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            Take(o);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    friend bool operator==(const InlineFunction& f, std::nullptr_t) noexcept { return !f; }

    R operator()(Args... args) const {
        if (!UNPARK_ASSERT(ops_ != nullptr, "InlineFunction: an empty callback was called; test "
                                            "it first (it converts to bool)")) {
            if constexpr (std::is_void_v<R>) {
                return;
            } else {
                return R{};
            }
        }
        return ops_->call(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
    }

    // Whether a callable of type F is kept in place (no heap), for tests and callers that care.
    template <typename F>
    static constexpr bool FitsInline() {
        return sizeof(F) <= Room && alignof(F) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<F>;
    }

private:
    struct Ops {
        R (*call)(void* self, Args&&... args);
        void (*move)(void* from, void* to) noexcept;  // move-constructs into `to`, ends `from`
        void (*destroy)(void* self) noexcept;
    };

    template <typename D>
    struct InlineOps {
        static R Call(void* self, Args&&... args) {
            return std::invoke(*static_cast<D*>(self), std::forward<Args>(args)...);
        }
        static void Move(void* from, void* to) noexcept {
            D* source = static_cast<D*>(from);
            ::new (to) D(std::move(*source));
            source->~D();
        }
        static void Destroy(void* self) noexcept { static_cast<D*>(self)->~D(); }
        static constexpr Ops ops{&Call, &Move, &Destroy};
    };

    template <typename D>
    struct HeapOps {
        static D*& Held(void* self) { return *static_cast<D**>(self); }
        static R Call(void* self, Args&&... args) {
            return std::invoke(*Held(self), std::forward<Args>(args)...);
        }
        static void Move(void* from, void* to) noexcept { ::new (to) D*(Held(from)); }
        static void Destroy(void* self) noexcept { delete Held(self); }
        static constexpr Ops ops{&Call, &Move, &Destroy};
    };

    void Take(InlineFunction& o) noexcept {
        if (o.ops_ == nullptr) return;
        o.ops_->move(o.storage_, storage_);
        ops_ = std::exchange(o.ops_, nullptr);
    }
    void Reset() noexcept {
        if (const Ops* ops = std::exchange(ops_, nullptr)) ops->destroy(storage_);
    }

    alignas(std::max_align_t) unsigned char storage_[Room < sizeof(void*) ? sizeof(void*) : Room];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
