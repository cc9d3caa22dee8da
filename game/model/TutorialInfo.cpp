/*
 * Looks up a tutorial's steps by position and converts swipe directions to and from their names
 * through one table, whose order must match the enum's numbers.
 */
#include "game/model/TutorialInfo.h"

#include <array>

#include "engine/core/Assert.h"

namespace {
constexpr std::array<std::string_view, 4> DIRECTION_NAMES = {"Left", "Top", "Right", "Down"};
}

const TutorialInfo::TutorialStep& TutorialInfo::GetStep(int index) const {
    // Static, so the reference returned for a bad index stays valid after the call; it reads as
    // car 0, Left.
    static const TutorialStep none{};
    if (!UNPARK_ASSERT(index >= 0 && index < StepsCount(),
                       "GetStep({}) of a tutorial of {} steps; loop to StepsCount()", index,
                       StepsCount())) {
        return none;
    }
    return steps[static_cast<size_t>(index)];
}

std::string_view TutorialInfo::DirectionName(SwipeDirection direction) {
    // A negative number becomes a huge unsigned one, so the single comparison below covers both
    // ends.
    const auto i = static_cast<size_t>(direction);
    return i < DIRECTION_NAMES.size() ? DIRECTION_NAMES[i] : std::string_view{};
}

std::optional<TutorialInfo::SwipeDirection> TutorialInfo::DirectionFromName(std::string_view name) {
    for (size_t i = 0; i < DIRECTION_NAMES.size(); ++i) {
        if (DIRECTION_NAMES[i] == name) return static_cast<SwipeDirection>(i);
    }
    return std::nullopt;
}
