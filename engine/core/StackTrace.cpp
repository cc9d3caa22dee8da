/*
 * Collects the thread's return addresses, has glibc turn them into text and rewrites each line
 * into a readable form, joined by newlines without a trailing one.
 */
#include "engine/core/StackTrace.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace engine {
namespace {

// "module(mangled+0x1f) [0x...]" -> "demangled  (module+0x1f)"; other shapes stay as they are.
std::string Describe(std::string_view raw) {
    const size_t open = raw.find('(');
    // Searching from the bracket on skips a plus sign in the module's path, as in
    // "libstdc++.so.6(name+0x1f)".
    const size_t plus = raw.find('+', open == std::string_view::npos ? 0 : open);
    const size_t close = raw.find(')', plus == std::string_view::npos ? 0 : plus);
    // The last test catches "prog(+0x1f)", where there is no function name to demangle.
    if (open == std::string_view::npos || plus == std::string_view::npos ||
        close == std::string_view::npos || plus == open + 1) {
        return std::string(raw);
    }
    const std::string mangled(raw.substr(open + 1, plus - open - 1));
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
    // Plain C names such as "main" fail to demangle and are shown as they stand.
    const std::string function = status == 0 && name ? std::string(name.get()) : mangled;
    std::string module(raw.substr(0, open));
    if (const size_t slash = module.rfind('/'); slash != std::string::npos)
        module = module.substr(slash + 1);
    return function + "  (" + module + std::string(raw.substr(plus, close - plus)) + ")";
}

}  // namespace

std::string StackTrace::Capture(int skip, int depth) {
    constexpr int kMax = 64;
    void* frames[kMax];
    // One extra frame pays for Capture itself: skip 0 and depth 32 request 33 and print at most
    // 32.
    const int wanted = std::min(kMax, depth + skip + 1);
    const int n = ::backtrace(frames, wanted);
    // glibc returns the pointers and their strings in one block, so freeing the array frees both.
    std::unique_ptr<char*, void (*)(void*)> symbols(::backtrace_symbols(frames, n), std::free);
    std::string out;
    // Frame 0 is Capture itself.
    for (int i = 1 + skip; i < n; ++i) {
        if (!out.empty()) out += '\n';
        out += symbols ? Describe(symbols.get()[i]) : std::string("?");
    }
    return out;
}

}  // namespace engine
