// FuzzSupport: what every harness needs: quiet logs (a fuzzer runs millions of inputs) and the
// shipped content folder as the data asset root.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace fuzz_support {

inline void Quiet() {
    static const bool once = [] {
        engine::Log::SetConsoleOff();
        engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
        return true;
    }();
    (void)once;
}

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz_support
