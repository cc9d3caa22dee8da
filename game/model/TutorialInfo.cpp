#include "game/model/TutorialInfo.h"

#include <array>
#include <cassert>

namespace {
constexpr std::array<std::string_view, 4> DIRECTION_NAMES = {"Left", "Top", "Right", "Down"};
}

const TutorialInfo::TutorialStep& TutorialInfo::GetStep(int index) const {
    assert(index >= 0 && index < StepsCount());
    return steps[static_cast<size_t>(index)];
}

std::string_view TutorialInfo::DirectionName(SwipeDirection direction) {
    const auto i = static_cast<size_t>(direction);
    return i < DIRECTION_NAMES.size() ? DIRECTION_NAMES[i] : std::string_view{};
}

std::optional<TutorialInfo::SwipeDirection> TutorialInfo::DirectionFromName(std::string_view name) {
    for (size_t i = 0; i < DIRECTION_NAMES.size(); ++i) {
        if (DIRECTION_NAMES[i] == name) return static_cast<SwipeDirection>(i);
    }
    return std::nullopt;
}
