// HintGiver: the solver's next swipe from the live board, shown with the tutorial's hand on
// that car. A hint costs a rewarded video, or HINT_PRICE coins when no video is ready.
#pragma once

#include <optional>

#include "game/model/TutorialInfo.h"

class MovableController;

class HintGiver {
public:
    static constexpr int HINT_PRICE = 60;
    static constexpr const char* HINT_SCENE = "RVHint";
    static constexpr unsigned long long BUDGET = 2'000'000;  // solver states

    struct Hint {
        MovableController* car = nullptr;
        TutorialInfo::SwipeDirection direction = TutorialInfo::SwipeDirection::Left;
    };
    // The next swipe of a shortest way to empty the park from where the cars stand; nullopt
    // when the board cannot be read, is jammed or cannot be decided.
    static std::optional<Hint> Next();
    // Shows Next() with the hand; false when there is none.
    static bool Show();
    // The button: a video when one is ready, else the coin price; nothing while a hint or a
    // tutorial runs or input is off. False when no hint was given or paid.
    static bool Ask();
};
