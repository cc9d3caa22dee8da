// GameSettingsKey: names of the kit preference keys that several kit parts share.
#pragma once

namespace Vantor {

struct GameSettingsKey {
    static constexpr const char* RegisterDay = "RegisterDay";
    static constexpr const char* Today = "Today";
    static constexpr const char* LeaveTime = "LeaveTime";
    static constexpr const char* IsStoreReviewed = "IsStoreReviewed";
};

}  // namespace Vantor
