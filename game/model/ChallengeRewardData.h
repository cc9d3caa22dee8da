// ChallengeRewardData: one day of the sign-in calendar (coins or a skin).
#pragma once

#include <cstdint>

enum class RewardType : int32_t { Coin = 0, Skin = 1 };

struct ChallengeRewardData {
    ::RewardType RewardType = ::RewardType::Coin;
    int32_t RewardIndex = 1;  // coins paid on a coin day
};
