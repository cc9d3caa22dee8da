// TrafficCues: the sounds, vibrations and reaction bubbles that cars, pedestrians and road
// props ask for. The audio module and the bubble page bind the handlers; a cue whose handler
// is not bound does nothing, so the traffic runs (and is tested) without either.
//
// Sound clips are named by their field in the audio configuration ("obstacleHitAudioClip",
// "drivingAwayAudioClip", "blood").
#pragma once

#include <functional>
#include <string_view>

#include "game/play/EmojiType.h"

namespace engine {
class GameObject;
}

class TrafficCues {
public:
    // AudioManager.PlaySound(AudioConfig.<clip>, volume, pitch).
    static inline std::function<void(std::string_view clip, float volume, float pitch)> playSound;
    // GameAudioController.VibrateShort / PlayHornShortAudio / PlayFinishAudio.
    static inline std::function<void()> vibrateShort;
    static inline std::function<void()> hornShort;
    static inline std::function<void()> finishAudio;
    // EmojiPage.Instance.ShowEmoji(target, type).
    static inline std::function<void(engine::GameObject* target, EmojiType type)> showEmoji;

    static void PlaySound(std::string_view clip, float volume = 1.0f, float pitch = 1.0f) {
        if (playSound) playSound(clip, volume, pitch);
    }
    static void VibrateShort() {
        if (vibrateShort) vibrateShort();
    }
    static void PlayHornShortAudio() {
        if (hornShort) hornShort();
    }
    static void PlayFinishAudio() {
        if (finishAudio) finishAudio();
    }
    static void ShowEmoji(engine::GameObject* target, EmojiType type) {
        if (showEmoji) showEmoji(target, type);
    }

    // Unbinds every handler (tests; a new game scene).
    static void Reset() {
        playSound = nullptr;
        vibrateShort = nullptr;
        hornShort = nullptr;
        finishAudio = nullptr;
        showEmoji = nullptr;
    }
};
