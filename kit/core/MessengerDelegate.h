// MessengerDelegate: a listener of the event bus: a callable that can be compared, so the
// listener added can be removed again. Two delegates are equal when they were made from the
// same free function, from the same object and member function, or are copies of one
// delegate made from any other callable (a lambda is equal only to copies of itself).
//
//   Callback<>, Callback<T1>, ... Callback<T1, T2, T3>     listeners without a return value
//   Func<TReturn>, Func<TReturn, T1>, ... up to three arguments   listeners with one
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace Vantor {

template <typename TReturn, typename... Args>
class MessengerDelegate {
    static_assert(sizeof...(Args) <= 3, "event bus listeners take at most three arguments");

public:
    MessengerDelegate() = default;

    // A free function: equal to every delegate of the same function.
    MessengerDelegate(TReturn (*function)(Args...))
        : function_(function) {  // NOLINT: implicit on purpose
        key_.kind = Kind::Function;
        Store(function);
    }

    // A member function on an object: equal to every delegate of the same pair.
    template <typename C>
    MessengerDelegate(C* object, TReturn (C::*method)(Args...))
        : function_(
              [object, method](Args... args) -> TReturn { return (object->*method)(args...); }) {
        key_.kind = Kind::Method;
        key_.object = object;
        Store(method);
    }
    template <typename C>
    MessengerDelegate(const C* object, TReturn (C::*method)(Args...) const)
        : function_(
              [object, method](Args... args) -> TReturn { return (object->*method)(args...); }) {
        key_.kind = Kind::Method;
        key_.object = object;
        Store(method);
    }

    // Any other callable: a new identity, shared by the copies of this delegate.
    template <typename F>
    requires(!std::same_as<std::remove_cvref_t<F>, MessengerDelegate> &&
             !std::is_pointer_v<std::remove_cvref_t<F>> &&
             std::is_invocable_r_v<TReturn, F&, Args...>)
        MessengerDelegate(F&& callable)  // NOLINT: implicit on purpose, lambdas convert
        : function_(std::forward<F>(callable)) {
        key_.kind = Kind::Callable;
        key_.id = NextId();
    }

    TReturn operator()(Args... args) const { return function_(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(function_); }

    friend bool operator==(const MessengerDelegate& a, const MessengerDelegate& b) {
        return a.key_.kind == b.key_.kind && a.key_.object == b.key_.object &&
               a.key_.id == b.key_.id && a.key_.bytes == b.key_.bytes;
    }

private:
    enum class Kind : std::uint8_t { None, Function, Method, Callable };
    struct Key {
        Kind kind = Kind::None;
        const void* object = nullptr;
        std::uint64_t id = 0;
        std::array<unsigned char, 2 * sizeof(void*)> bytes{};
    };

    template <typename P>
    void Store(const P& pointer) {
        static_assert(sizeof(P) <= sizeof(Key::bytes));
        std::memcpy(key_.bytes.data(), &pointer, sizeof(P));
    }
    static std::uint64_t NextId() {
        static std::uint64_t next = 0;
        return ++next;
    }

    std::function<TReturn(Args...)> function_;
    Key key_;
};

template <typename... Args>
using Callback = MessengerDelegate<void, Args...>;

template <typename TReturn, typename... Args>
using Func = MessengerDelegate<TReturn, Args...>;

}  // namespace Vantor
