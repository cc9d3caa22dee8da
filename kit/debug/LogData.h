// LogData: one log line the debug console captured.
#pragma once

#include <string>

namespace Vantor {

struct LogData {
    std::string time;  // "HH:mm:ss"
    std::string type;  // "Info", "Warning", "Error" or "Fatal"
    std::string message;
    std::string stackTrace;
};

}  // namespace Vantor
