// Assert: the project assert, for programmer errors only (a locked world changed, a scene
// changed while it is walked, a stale or misused handle, a broken invariant). A failed
// UNPARK_ASSERT hands its expression, place and message to the assert handler: fatal in debug
// builds and in test programs; in release builds (NDEBUG) logged once per call site, after
// which the caller's own recovery runs. Bad data and a failing environment are not asserts:
// they go to Log and are skipped.
//
//     if (!UNPARK_ASSERT(locked_ == 0, "Step from a contact callback; step after the delivery"))
//         return;
//
// The message names the sound alternative; it may be a fmt format string with arguments, which
// are evaluated only when the assert fails.
#pragma once

#include <fmt/core.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// One failed assert, as a handler sees it.
struct AssertFailure {
    std::string_view expression;
    std::string_view file;
    int line = 0;
    std::string_view message;
};

// Runs for every failed assert. A handler that returns lets the caller recover.
using AssertHandler = std::function<void(const AssertFailure&)>;

// Installs the handler and returns the one it replaces. An empty handler puts back the build's
// default: FatalAssert without NDEBUG, LogAssertOnce with it.
AssertHandler SetAssertHandler(AssertHandler handler);
// The fatal switch: FatalAssert when true, LogAssertOnce when false (test programs turn it on).
void SetAssertsFatal(bool fatal);

// Logs the failure through Log and aborts.
[[noreturn]] void FatalAssert(const AssertFailure& failure);
// Logs the first failure of each call site through Log; later failures there stay quiet.
void LogAssertOnce(const AssertFailure& failure);
// Forgets which call sites LogAssertOnce has logged.
void ForgetLoggedAsserts();

// The line both handlers log: "Assert failed: <expression> at <file>:<line>: <message>".
std::string FormatAssert(const AssertFailure& failure);

namespace detail {

[[gnu::cold]] void ReportAssert(const char* expression, const char* file, int line,
                                std::string_view message);

template <typename... A>
[[gnu::cold, gnu::noinline]] bool AssertFailed(const char* expression, const char* file, int line,
                                               fmt::format_string<A...> message, A&&... args) {
    ReportAssert(expression, file, line, fmt::format(message, std::forward<A>(args)...));
    return false;
}

}  // namespace detail
}  // namespace engine

// True when `expr` holds; otherwise the assert handler runs (see above) and, if it returns,
// the value is false so that the caller can take its recovery path.
#define UNPARK_ASSERT(expr, ...) \
    (static_cast<bool>(expr) ||  \
     ::engine::detail::AssertFailed(#expr, __FILE__, __LINE__, __VA_ARGS__))
