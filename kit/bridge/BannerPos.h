// BannerPos: where a banner ad sits on the screen.
#pragma once

#include <cstdint>
#include <string_view>

namespace Vantor {

enum class BannerPos : std::int32_t { Bottom = 0, Top = 1 };

// The enumeration name ("Bottom", "Top"); the host receives the position as this text.
constexpr std::string_view BannerPosName(BannerPos pos) {
    switch (pos) {
        case BannerPos::Bottom:
            return "Bottom";
        case BannerPos::Top:
            return "Top";
    }
    return "Unknown";
}

}  // namespace Vantor
