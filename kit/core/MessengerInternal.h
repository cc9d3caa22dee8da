// MessengerInternal: the event table behind Messenger - event name to the listeners of that
// name, all of one listener type - and the checks that throw the bus's two exception types.
// Lives for the whole process; there is no per-scene reset.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "kit/core/MessengerDelegate.h"
#include "kit/core/MessengerMode.h"
#include "kit/core/Singleton.h"

namespace Vantor {

class MessengerInternal {
public:
    static constexpr MessengerMode DEFAULT_MODE = MessengerMode::DONT_REQUIRE_LISTENER;

    // Adding or removing a listener of the wrong signature, or removing from an unknown name.
    class ListenerException : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
    // Broadcasting without a required listener, or with another signature than the listeners'.
    class BroadcastException : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    template <typename D>
    static void AddListener(std::string_view eventType, const D& callback);
    template <typename D>
    static void RemoveListener(std::string_view eventType, const D& handler);
    // The listeners of a name in the order added, as broadcaster type D; empty when the name is
    // unknown. Throws the broadcast-signature exception when they were added as another type.
    template <typename D>
    static std::vector<D> GetInvocationList(std::string_view eventType);

    static void OnListenerAdding(std::string_view eventType, std::type_index type,
                                 const std::string& typeName);
    static void OnListenerRemoving(std::string_view eventType, std::type_index type,
                                   const std::string& typeName);
    static void OnListenerRemoved(std::string_view eventType);
    static void OnBroadcasting(std::string_view eventType, MessengerMode mode);
    static BroadcastException CreateBroadcastSignatureException(std::string_view eventType);

    // The short name of a listener type, as the messages show it: "Callback<int>", "Func<bool>".
    template <typename D>
    static std::string ListenerTypeName();

private:
    struct ListenerList {
        virtual ~ListenerList() = default;
        virtual bool Empty() const = 0;
    };
    template <typename D>
    struct TypedList final : ListenerList {
        std::vector<D> listeners;
        bool Empty() const override { return listeners.empty(); }
    };
    struct Entry {
        std::type_index type = typeid(void);
        std::string typeName;
        std::unique_ptr<ListenerList> list;  // null or empty: the name holds no listener
        bool HasListener() const { return list && !list->Empty(); }
    };
    using Table = std::map<std::string, Entry, std::less<>>;

    static Table& EventTable();
    static Entry* Find(std::string_view eventType);

    template <typename R, typename... Args>
    static std::string NameOf(const MessengerDelegate<R, Args...>*);
};

// ---- templates ----------------------------------------------------------------------------

template <typename R, typename... Args>
std::string MessengerInternal::NameOf(const MessengerDelegate<R, Args...>*) {
    std::string name = std::is_void_v<R> ? "Callback" : "Func";
    std::vector<std::string> parts;
    if constexpr (!std::is_void_v<R>) parts.push_back(ShortTypeName<R>());
    (parts.push_back(ShortTypeName<Args>()), ...);
    if (parts.empty()) return name;
    name += '<';
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) name += ", ";
        name += parts[i];
    }
    name += '>';
    return name;
}

template <typename D>
std::string MessengerInternal::ListenerTypeName() {
    return NameOf(static_cast<const D*>(nullptr));
}

template <typename D>
void MessengerInternal::AddListener(std::string_view eventType, const D& callback) {
    OnListenerAdding(eventType, typeid(D), ListenerTypeName<D>());
    Entry& entry = *Find(eventType);
    // A new name, or an entry left empty by another signature, takes this listener type.
    if (!entry.list || entry.type != std::type_index(typeid(D)))
        entry.list = std::make_unique<TypedList<D>>();
    entry.type = typeid(D);
    entry.typeName = ListenerTypeName<D>();
    static_cast<TypedList<D>&>(*entry.list).listeners.push_back(callback);
}

template <typename D>
void MessengerInternal::RemoveListener(std::string_view eventType, const D& handler) {
    OnListenerRemoving(eventType, typeid(D), ListenerTypeName<D>());
    auto& listeners = static_cast<TypedList<D>&>(*Find(eventType)->list).listeners;
    for (size_t i = listeners.size(); i-- > 0;) {
        if (listeners[i] == handler) {
            listeners.erase(listeners.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    OnListenerRemoved(eventType);
}

template <typename D>
std::vector<D> MessengerInternal::GetInvocationList(std::string_view eventType) {
    const Entry* entry = Find(eventType);
    if (!entry || !entry->HasListener()) return {};
    if (entry->type != std::type_index(typeid(D)))
        throw CreateBroadcastSignatureException(eventType);
    return static_cast<const TypedList<D>&>(*entry->list).listeners;
}

}  // namespace Vantor
