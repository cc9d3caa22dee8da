// UIPageAnimEventTrigger: the animator-state behaviour page animators carry on their "In"
// and "Out" states. When such a state is left it raises the one shared onDoneAnimation
// event with the state's information; every page waiting for that state name reacts, so
// any animator leaving "In" completes every page that waits for "In".
//
// The event is a list of handlers replaced as a whole: subscribing and unsubscribing swap
// in a new list with a compare-and-exchange loop, and raising it calls a snapshot, so a
// handler that unsubscribes while it runs is still called once in that round. The lists are
// taken from a small set kept for reuse (one no one else holds, keeping its room), so opening
// and closing pages in play does not allocate; like the pages themselves, main thread only.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace engine {
class Animator;
}

namespace Vantor {

class UIPageAnimEventTrigger {
public:
    // The state being left.
    using DoneAnimation = std::function<void(const engine::AnimatorStateInfo&)>;

    // A handler is known by its owner and a slot number (like a bound method), so the same
    // handler can be removed again. Subscribing twice adds it twice.
    static void Subscribe(const void* owner, int slot, DoneAnimation handler);
    // Removes the most recently added matching handler; nothing when there is none.
    static void Unsubscribe(const void* owner, int slot);
    // Removes every handler of an owner (a page being destroyed).
    static void UnsubscribeAll(const void* owner);
    static int SubscriberCount();
    static bool HasSubscribers() { return SubscriberCount() > 0; }

    // What the engine calls when a state carrying this behaviour is left: raises
    // onDoneAnimation with the state, then logs "OnStateExit <length>".
    static void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                            int layer);
    // Puts the behaviour on a state of a controller being built.
    static void AttachTo(engine::AnimatorState& state);

private:
    struct Entry {
        const void* owner;
        int slot;
        DoneAnimation fn;
    };
    using List = std::vector<Entry>;
    template <typename Edit>
    static void Exchange(Edit&& edit);
    // A kept list that nothing else holds (not the event's, not a raise's snapshot), emptied.
    static std::shared_ptr<List> SpareList();

    static inline std::atomic<std::shared_ptr<const List>> onDoneAnimation{};
};

}  // namespace Vantor
