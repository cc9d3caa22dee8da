/*
 * Routes a failed assert to the installed handler, which either aborts or logs once per call site.
 * The handler and the logged sites live in one shared state behind a mutex, and both handlers
 * write the same formatted line.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

AssertHandler DefaultHandler() {
#ifdef NDEBUG
    return LogAssertOnce;
#else
    return FatalAssert;
#endif
}

struct AssertState {
    std::mutex mutex;
    AssertHandler handler = DefaultHandler();
    std::set<std::pair<std::string, int>, std::less<>> logged;  // call sites: file, line
};

AssertState& State() {
    // Built on first use, so an assert during static initialisation already finds a working
    // handler.
    static AssertState state;
    return state;
}

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return std::exchange(s.handler, handler ? std::move(handler) : DefaultHandler());
}

void SetAssertsFatal(bool fatal) {
    SetAssertHandler(fatal ? AssertHandler(FatalAssert) : AssertHandler(LogAssertOnce));
}

std::string FormatAssert(const AssertFailure& failure) {
    return fmt::format("Assert failed: {} at {}:{}: {}", failure.expression, failure.file,
                       failure.line, failure.message);
}

void FatalAssert(const AssertFailure& failure) {
    Log::Write(LogType::Assert, FormatAssert(failure));
    // abort does not flush stdio buffers, so pending output is pushed out first.
    std::fflush(stderr);
    std::abort();
}

void LogAssertOnce(const AssertFailure& failure) {
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        // The insert fails for a file and line already present: a failure repeated 60 times at one
        // line logs once, while another line logs separately.
        if (!s.logged.emplace(std::string(failure.file), failure.line).second) return;
    }
    Log::Write(LogType::Assert, FormatAssert(failure));
}

void ForgetLoggedAsserts() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.logged.clear();
}

namespace detail {

void ReportAssert(const char* expression, const char* file, int line, std::string_view message) {
    AssertHandler handler;
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        handler = s.handler;  // a copy: the handler may install another one
    }
    // Called after the lock is released: LogAssertOnce and SetAssertHandler take the same
    // non-recursive mutex and would deadlock under it.
    handler(AssertFailure{expression, file, line, message});
}

}  // namespace detail
}  // namespace engine
