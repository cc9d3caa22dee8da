// NotificationInfo: one scheduled reminder - its texts and when it fires: `day` days after the
// day it is sent on, at hour:minute:second local time.
#pragma once

#include <cstdint>
#include <string>

namespace Vantor {

struct NotificationInfo {
    std::string title;
    std::string text;
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
};

}  // namespace Vantor
