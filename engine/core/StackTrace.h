// StackTrace: the calling thread's stack as text, one frame a line with demangled function
// names (glibc backtrace; the programs export their symbols so their own frames are named).
#pragma once

#include <string>

namespace engine {

class StackTrace {
public:
    // The frames above the caller's `skip` innermost ones, innermost first; at most `depth`.
    static std::string Capture(int skip = 0, int depth = 32);
};

}  // namespace engine
