// GameEvent: the names the game broadcasts on the kit's event bus (Messenger). The listeners
// of these names take no arguments and return nothing.
#pragma once

#include <string_view>

namespace Vantor {

struct GameEvent {
    static constexpr std::string_view ON_LEVEL_UPDATE = "OnLevelUpdate";
    static constexpr std::string_view ON_COIN_UPDATE = "OnCoinUpdate";
    static constexpr std::string_view ON_CASH_UPDATE = "OnCashUpdate";
    // Sign-in reward count changed: the main page refreshes its sign-in button.
    static constexpr std::string_view On_REWARD_TIME_UPDATE = "OnRewardsTimeUpdate";
    // Present obtained through a rewarded video: the level-complete page refreshes its slider.
    static constexpr std::string_view On_PRESENT_SLIDER_UPDATE = "OnPresentSliderUpdate";
};

}  // namespace Vantor
