// Messenger: the kit's process-wide event bus. Listeners are added under an event name and
// called by a broadcast of that name with zero to three arguments; all listeners of one name
// share one signature. Listeners with a return value hand each result to the broadcaster's
// returnCall. Mistakes throw MessengerInternal::ListenerException / BroadcastException.
//
//   Messenger::AddListener(GameEvent::ON_COIN_UPDATE, onCoins);          // Callback<>
//   Messenger::AddListener<int>("OnScore", [](int s) { ... });           // Callback<int>
//   Messenger::AddListener<bool, int>("CanBuy", [](int p) { return p < 5; });  // Func<bool, int>
//   Messenger::Broadcast<int>("OnScore", 12);
//   Messenger::Broadcast<bool, int>("CanBuy", 3, [](bool ok) { ... },
//   MessengerMode::REQUIRE_LISTENER);
//
// The argument types are named on the call (Messenger::Broadcast<T1, T2>), the way the typed
// forms Messenger<T1, T2> name them; listeners of the form without arguments need none. For a
// form with a return value TReturn comes first. The listener list is taken before the first
// call, so listeners added or removed during a broadcast count from the next one.
#pragma once

#include <functional>
#include <string_view>
#include <type_traits>

#include "kit/core/MessengerDelegate.h"
#include "kit/core/MessengerInternal.h"
#include "kit/core/MessengerMode.h"

namespace Vantor {

class Messenger {
public:
    template <typename T>
    using Exactly = std::type_identity_t<T>;  // the types come from the call's template arguments

    // ---- listeners without a return value --------------------------------------------------
    template <typename... Args>
    static void AddListener(std::string_view eventType, Exactly<Callback<Args...>> handler) {
        MessengerInternal::AddListener(eventType, handler);
    }
    template <typename... Args>
    static void RemoveListener(std::string_view eventType, Exactly<Callback<Args...>> handler) {
        MessengerInternal::RemoveListener(eventType, handler);
    }
    template <typename... Args>
    static void Broadcast(std::string_view eventType, Exactly<Args>... args) {
        Broadcast<Args...>(eventType, args..., MessengerInternal::DEFAULT_MODE);
    }
    template <typename... Args>
    static void Broadcast(std::string_view eventType, Exactly<Args>... args, MessengerMode mode) {
        MessengerInternal::OnBroadcasting(eventType, mode);
        for (const auto& listener :
             MessengerInternal::GetInvocationList<Callback<Args...>>(eventType)) {
            listener(args...);
        }
    }

    // ---- listeners with a return value -----------------------------------------------------
    template <typename TReturn, typename... Args>
    static void AddListener(std::string_view eventType, Exactly<Func<TReturn, Args...>> handler) {
        MessengerInternal::AddListener(eventType, handler);
    }
    template <typename TReturn, typename... Args>
    static void RemoveListener(std::string_view eventType,
                               Exactly<Func<TReturn, Args...>> handler) {
        MessengerInternal::RemoveListener(eventType, handler);
    }
    template <typename TReturn, typename... Args>
    static void Broadcast(std::string_view eventType, Exactly<Args>... args,
                          Exactly<std::function<void(TReturn)>> returnCall) {
        Broadcast<TReturn, Args...>(eventType, args..., std::move(returnCall),
                                    MessengerInternal::DEFAULT_MODE);
    }
    template <typename TReturn, typename... Args>
    static void Broadcast(std::string_view eventType, Exactly<Args>... args,
                          Exactly<std::function<void(TReturn)>> returnCall, MessengerMode mode) {
        MessengerInternal::OnBroadcasting(eventType, mode);
        for (const auto& listener :
             MessengerInternal::GetInvocationList<Func<TReturn, Args...>>(eventType)) {
            TReturn result = listener(args...);
            if (returnCall) returnCall(result);
        }
    }
};

}  // namespace Vantor
