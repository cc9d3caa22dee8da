// TutorialInfo: the guided swipes of one level (which car, which direction, in order).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "game/model/Level.h"

class TutorialInfo {
public:
    enum class SwipeDirection : int32_t { Left = 0, Top = 1, Right = 2, Down = 3 };

    struct TutorialStep {
        int32_t carId = 0;  // index of the car in the level's movableObjects
        SwipeDirection direction = SwipeDirection::Left;

        int32_t CarId() const { return carId; }
        SwipeDirection Direction() const { return direction; }
    };

    const ::Level* level = nullptr;  // the level this tutorial belongs to (by identity)
    std::vector<TutorialStep> steps;

    const ::Level* Level() const { return level; }
    int StepsCount() const { return static_cast<int>(steps.size()); }
    // Step index; index must be in range.
    const TutorialStep& GetStep(int index) const;

    static std::string_view DirectionName(SwipeDirection direction);
    static std::optional<SwipeDirection> DirectionFromName(std::string_view name);
};
