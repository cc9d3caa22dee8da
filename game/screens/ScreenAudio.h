// ScreenAudio: how the pages play their sound cues until the audio manager exists: each cue
// names a clip of the audio configuration and goes to the bound player; with no player bound
// the cue is dropped (the game stays silent, nothing fails).
#pragma once

#include <functional>
#include <string_view>

class ScreenAudio {
public:
    // Clip names of the audio configuration.
    static constexpr std::string_view BUTTON = "buttonSound";
    static constexpr std::string_view STORE_ENTER = "storeEnter";
    static constexpr std::string_view COIN = "coin";
    static constexpr std::string_view PERCENTAGE = "percentage";
    static constexpr std::string_view SUCCESS = "success";
    static constexpr std::string_view FAIL = "fail";

    // Plays a clip at a volume and pitch (the audio manager's PlaySound).
    using Player = std::function<void(std::string_view clip, float volume, float pitch)>;

    // Binds the player (the audio module at start-up, tests); an empty one unbinds.
    static void SetPlayer(Player player);
    static bool HasPlayer();

    static void PlaySound(std::string_view clip, float volume = 1.0f, float pitch = 1.0f);
    // The button sound at volume 1 and pitch 1.
    static void PlayButtonSound() { PlaySound(BUTTON); }
};
