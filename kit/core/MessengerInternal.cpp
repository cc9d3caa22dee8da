/*
 * Holds the event table and the checks that the header's templates run around each change or
 * broadcast. AddListener calls OnListenerAdding before it stores a listener; RemoveListener calls
 * OnListenerRemoving before the erase and OnListenerRemoved after it. The checks must come first,
 * because the templates then cast the list to the caller's listener type without testing it again.
 */
#include "kit/core/MessengerInternal.h"

#include <fmt/format.h>

namespace Vantor {

MessengerInternal::Table& MessengerInternal::EventTable() {
    // Built on the first call, so its use does not depend on the order in which static objects are
    // initialised.
    static Table table;
    return table;
}

// The pointer survives changes to other names, since std::map does not move its nodes, but not the
// erase of this name.
MessengerInternal::Entry* MessengerInternal::Find(std::string_view eventType) {
    auto& table = EventTable();
    auto it = table.find(eventType);
    return it == table.end() ? nullptr : &it->second;
}

void MessengerInternal::OnListenerAdding(std::string_view eventType, std::type_index type,
                                         const std::string& typeName) {
    Entry* entry = Find(eventType);
    if (!entry) {
        // AddListener dereferences Find right after this check, so the entry must exist by then;
        // it fills in the type and list itself.
        EventTable().emplace(std::string(eventType), Entry{});
        return;
    }
    if (entry->HasListener() && entry->type != type) {
        throw ListenerException(
            fmt::format("Attempting to add listener with inconsistent signature for event type "
                        "{0}. Current listeners have "
                        "type {1} and listener being added has type {2}",
                        eventType, entry->typeName, typeName));
    }
}

void MessengerInternal::OnListenerRemoving(std::string_view eventType, std::type_index type,
                                           const std::string& typeName) {
    Entry* entry = Find(eventType);
    if (!entry) {
        throw ListenerException(
            fmt::format("Attempting to remove listener for type {0} but Messenger doesn't know "
                        "about this event type.",
                        eventType));
    }
    if (!entry->HasListener()) {
        throw ListenerException(fmt::format(
            "Attempting to remove listener with for event type {0} but current listener is null.",
            eventType));
    }
    if (entry->type != type) {
        throw ListenerException(
            fmt::format("Attempting to remove listener with inconsistent signature for event type "
                        "{0}. Current listeners have "
                        "type {1} and listener being removed has type {2}",
                        eventType, entry->typeName, typeName));
    }
}

void MessengerInternal::OnListenerRemoved(std::string_view eventType) {
    auto& table = EventTable();
    auto it = table.find(eventType);
    // The name goes with its last listener, which is why OnBroadcasting need only test whether the
    // entry exists.
    if (it != table.end() && !it->second.HasListener()) table.erase(it);
}

void MessengerInternal::OnBroadcasting(std::string_view eventType, MessengerMode mode) {
    if (mode == MessengerMode::REQUIRE_LISTENER && !Find(eventType)) {
        throw BroadcastException(
            fmt::format("Broadcasting message {0} but no listener found.", eventType));
    }
}

MessengerInternal::BroadcastException MessengerInternal::CreateBroadcastSignatureException(
    std::string_view eventType) {
    return BroadcastException(fmt::format(
        "Broadcasting message {0} but listeners have a different signature than the broadcaster.",
        eventType));
}

}  // namespace Vantor
