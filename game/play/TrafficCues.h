// TrafficCues: the reaction bubbles that cars ask for. The bubble page binds the handler; a
// cue whose handler is not bound does nothing, so the traffic runs (and is tested) without it.
// Sounds and vibrations go straight to GameAudioController.
#pragma once

#include <functional>

#include "game/play/EmojiType.h"

namespace engine {
class GameObject;
}

class TrafficCues {
public:
    // EmojiPage.Instance.ShowEmoji(target, type).
    static inline std::function<void(engine::GameObject* target, EmojiType type)> showEmoji;

    static void ShowEmoji(engine::GameObject* target, EmojiType type) {
        if (showEmoji) showEmoji(target, type);
    }

    // Unbinds the handler (tests; a new game scene).
    static void Reset() { showEmoji = nullptr; }
};
