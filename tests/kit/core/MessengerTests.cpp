// The event bus: listener order, return values, signature checks and the exact messages of
// its two exception types.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "kit/core/GameEvent.h"
#include "kit/core/Messenger.h"

using Vantor::Callback;
using Vantor::Func;
using Vantor::GameEvent;
using Vantor::Messenger;
using Vantor::MessengerInternal;
using Vantor::MessengerMode;

namespace {

// The table lives for the whole process: every test uses names of its own.
std::string Name(const char* base) {
    // The counter makes each name different even when the base is the same or a test is repeated
    // in one process. The number depends on which tests ran before, so expected messages are built
    // from the returned name and not written out.
    static int counter = 0;
    return std::string(base) + "#" + std::to_string(++counter);
}

// Runs f and returns the message of the exception E it throws. Without an exception the
// placeholder text is returned, so the failed comparison shows what happened; an exception of
// another type passes through and fails the test. E has to be named by the caller, while F is
// deduced.
template <typename E, typename F>
std::string MessageOf(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

// FreeListener is a plain function and cannot capture anything, so it reaches the test's journal
// through this pointer. It must be set before a broadcast reaches FreeListener, which does not
// check for null.
std::vector<std::string>* g_journal = nullptr;
void FreeListener() {
    g_journal->push_back("free");
}

// Supplies a member function as listener; such a delegate is identified by the object and the
// method together.
struct Page {
    std::vector<std::string>* journal;
    void Refresh() { journal->push_back("page"); }
};

TEST(Messenger, ListenersRunInTheOrderAddedAndATwiceAddedOneRunsTwice) {
    const std::string name = Name("Order");
    std::vector<std::string> journal;
    g_journal = &journal;
    Page page{&journal};
    Messenger::AddListener(name, FreeListener);
    Messenger::AddListener(name, Callback<>(&page, &Page::Refresh));
    Messenger::AddListener(name, FreeListener);
    Messenger::Broadcast(name);
    EXPECT_EQ(journal, (std::vector<std::string>{"free", "page", "free"}));

    // Removal takes the last occurrence; an equal delegate made afresh identifies it.
    Messenger::RemoveListener(name, FreeListener);
    Messenger::RemoveListener(name, Callback<>(&page, &Page::Refresh));
    journal.clear();
    Messenger::Broadcast(name);
    // The list was free, page, free. One removal of each leaves a single free.
    EXPECT_EQ(journal, (std::vector<std::string>{"free"}));
    // The journal is a local of this test, so the pointer must not outlive it. The FreeListener
    // still in the table is not called again, because no other test uses this name.
    g_journal = nullptr;
}

TEST(Messenger, TypedListenersGetTheArguments) {
    const std::string one = Name("One");
    const std::string three = Name("Three");
    int got = 0;
    std::string text;
    Messenger::AddListener<int>(one, [&](int v) { got = v; });
    Messenger::Broadcast<int>(one, 42);
    EXPECT_EQ(got, 42);

    Messenger::AddListener<int, std::string, float>(three, [&](int a, std::string b, float c) {
        // The cast gives "2"; to_string on the float itself would give "2.000000".
        text = std::to_string(a) + b + std::to_string(static_cast<int>(c));
    });
    Messenger::Broadcast<int, std::string, float>(three, 1, "-", 2.0f,
                                                  MessengerMode::REQUIRE_LISTENER);
    EXPECT_EQ(text, "1-2");
}

TEST(Messenger, ReturnValuesReachTheReturnCallInListenerOrder) {
    const std::string name = Name("Returns");
    // For a listener that returns a value, the first type is the return type and the rest are its
    // arguments, so this is a function from int to int.
    Messenger::AddListener<int, int>(name, [](int x) { return x + 1; });
    Messenger::AddListener<int, int>(name, [](int x) { return x * 10; });
    std::vector<int> results;
    Messenger::Broadcast<int, int>(name, 5, [&](int r) { results.push_back(r); });
    // Every listener gets the broadcast argument, not the result of the one before: 5 + 1 is 6 and
    // 5 * 10 is 50.
    EXPECT_EQ(results, (std::vector<int>{6, 50}));

    const std::string none = Name("ReturnsNoArgs");
    Messenger::AddListener<bool>(none, [] { return true; });
    bool seen = false;
    Messenger::Broadcast<bool>(
        none, [&](bool r) { seen = r; }, MessengerMode::REQUIRE_LISTENER);
    EXPECT_TRUE(seen);
}

TEST(Messenger, ANameWithoutListenersIsSilentUnlessAListenerIsRequired) {
    // A real event name can be used here because no test in this file adds a listener to it, and
    // so the message can be compared as a literal.
    const std::string name(GameEvent::ON_COIN_UPDATE);
    EXPECT_NO_THROW(Messenger::Broadcast(name));
    EXPECT_EQ(MessageOf<MessengerInternal::BroadcastException>(
                  [&] { Messenger::Broadcast(name, MessengerMode::REQUIRE_LISTENER); }),
              "Broadcasting message OnCoinUpdate but no listener found.");
}

TEST(Messenger, AddingOrRemovingAnotherSignatureThrowsTheSignatureMessages) {
    const std::string name = Name("Signature");
    Callback<> plain([] {});
    // The first listener fixes the signature for the name; the three calls below are measured
    // against this plain Callback.
    Messenger::AddListener(name, plain);
    Callback<int> typed([](int) {});
    EXPECT_EQ(MessageOf<MessengerInternal::ListenerException>(
                  [&] { Messenger::AddListener<int>(name, typed); }),
              "Attempting to add listener with inconsistent signature for event type " + name +
                  ". Current listeners have type Callback and listener being added has type "
                  "Callback<int>");
    EXPECT_EQ(MessageOf<MessengerInternal::ListenerException>(
                  [&] { Messenger::RemoveListener<int>(name, typed); }),
              "Attempting to remove listener with inconsistent signature for event type " + name +
                  ". Current listeners have type Callback and listener being removed has type "
                  "Callback<int>");
    EXPECT_EQ(MessageOf<MessengerInternal::ListenerException>([&] {
                  // A listener with a return value is a Func and not a Callback, and the message
                  // writes std::string as "string".
                  Messenger::AddListener<bool, std::string>(name, [](std::string) { return true; });
              }),
              "Attempting to add listener with inconsistent signature for event type " + name +
                  ". Current listeners have type Callback and listener being added has type "
                  "Func<bool, string>");
}

TEST(Messenger, RemovingTheLastListenerForgetsTheName) {
    const std::string name = Name("Last");
    Callback<> listener([] {});
    Messenger::AddListener(name, listener);
    Messenger::RemoveListener(name, listener);
    EXPECT_EQ(MessageOf<MessengerInternal::BroadcastException>(
                  [&] { Messenger::Broadcast(name, MessengerMode::REQUIRE_LISTENER); }),
              "Broadcasting message " + name + " but no listener found.");
    // Removing from a name the table does not know throws, whereas removing an absent listener
    // from a known name is silent, as the next test shows.
    EXPECT_EQ(MessageOf<MessengerInternal::ListenerException>(
                  [&] { Messenger::RemoveListener(name, listener); }),
              "Attempting to remove listener for type " + name +
                  " but Messenger doesn't know about this event type.");
    // Another signature may now take the name.
    EXPECT_NO_THROW(Messenger::AddListener<int>(name, [](int) {}));
}

TEST(Messenger, RemovingAListenerThatIsNotThereChangesNothing) {
    const std::string name = Name("Absent");
    int calls = 0;
    Messenger::AddListener(name, [&] { ++calls; });
    // Each lambda expression has a type of its own, so this delegate equals none in the list even
    // though its signature fits.
    Messenger::RemoveListener(name, Callback<>([] {}));  // a different delegate
    Messenger::Broadcast(name);
    EXPECT_EQ(calls, 1);
}

TEST(Messenger, BroadcastingAnotherSignatureThrowsBeforeAnyListenerRuns) {
    const std::string name = Name("Mismatch");
    int calls = 0;
    Messenger::AddListener(name, [&] { ++calls; });
    const std::string expected = "Broadcasting message " + name +
                                 " but listeners have a different signature than the broadcaster.";
    EXPECT_EQ(MessageOf<MessengerInternal::BroadcastException>(
                  [&] { Messenger::Broadcast<int>(name, 1); }),
              expected);
    // This is the form that collects return values: int is the return type asked for, and the
    // plain listener has none. The mismatch gives the same message as a wrong argument.
    EXPECT_EQ(MessageOf<MessengerInternal::BroadcastException>(
                  [&] { Messenger::Broadcast<int>(name, [](int) {}); }),
              expected);
    EXPECT_EQ(calls, 0);
}

TEST(Messenger, ChangesDuringABroadcastCountFromTheNextOne) {
    const std::string name = Name("During");
    std::vector<std::string> journal;
    // The two delegates are kept in variables because removal needs one equal to the delegate that
    // was added.
    Callback<> second([&] { journal.push_back("second"); });
    Callback<> late([&] { journal.push_back("late"); });
    Messenger::AddListener(name, [&] {
        journal.push_back("first");
        // In the first broadcast the list is first, second; the swap made here does not touch the
        // run in progress, so second still runs. The journal is cleared before the second
        // broadcast, so this condition holds again: the removal finds nothing and late is added
        // once more, which that broadcast does not see either.
        if (journal.size() == 1) {
            Messenger::RemoveListener(name, second);
            Messenger::AddListener(name, late);
        }
    });
    Messenger::AddListener(name, second);
    Messenger::Broadcast(name);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
    journal.clear();
    Messenger::Broadcast(name);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "late"}));
}

TEST(Messenger, AThrowingListenerEndsTheBroadcast) {
    const std::string name = Name("Throwing");
    int after = 0;
    Messenger::AddListener(name, [] { throw std::runtime_error("boom"); });
    Messenger::AddListener(name, [&] { ++after; });
    // Broadcast does not swallow the exception: it reaches the caller, and the listeners further
    // down the list are skipped.
    EXPECT_THROW(Messenger::Broadcast(name), std::runtime_error);
    EXPECT_EQ(after, 0);
}

TEST(GameEvent, NamesAreTheBusNames) {
    EXPECT_EQ(GameEvent::ON_LEVEL_UPDATE, "OnLevelUpdate");
    EXPECT_EQ(GameEvent::ON_COIN_UPDATE, "OnCoinUpdate");
    EXPECT_EQ(GameEvent::ON_CASH_UPDATE, "OnCashUpdate");
    // The value says "Rewards" where the constant says REWARD. Listeners and broadcasters meet on
    // the value, so its spelling is what counts.
    EXPECT_EQ(GameEvent::On_REWARD_TIME_UPDATE, "OnRewardsTimeUpdate");
    EXPECT_EQ(GameEvent::On_PRESENT_SLIDER_UPDATE, "OnPresentSliderUpdate");
}

}  // namespace
