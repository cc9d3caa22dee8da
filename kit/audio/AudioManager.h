// AudioManager: one-shot sounds and looping music on a small set of audio players that grows
// when every player is busy and never shrinks. The players live on the manager's own object.
// The player's switches "IsAudioEnabled", "IsMusicEnabled" and the base "Volume" are kit
// preferences.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "kit/core/Singleton.h"

namespace Vantor {

class AudioManager : public Singleton<AudioManager> {
public:
    enum class AudioType { Music = 0, Sound = 1 };

    static constexpr std::string_view AUDIO_ENABLED_KEY = "IsAudioEnabled";
    static constexpr std::string_view MUSIC_ENABLED_KEY = "IsMusicEnabled";
    static constexpr std::string_view VOLUME_KEY = "Volume";
    static constexpr int INITIAL_PLAYERS = 4;

    using Player = engine::Ref<engine::AudioSource>;

    // Creates the first four players, prepared for sounds (once; later calls do nothing).
    static void Init();

    // Plays clip once at "Volume" x volumePercentage; the player used, or nullptr when sound
    // is switched off. A missing clip is reported and the player is still taken.
    static engine::AudioSource* PlaySound(const engine::AudioClip* clip,
                                          float volumePercentage = 1.0f, float pitch = 1.0f);
    // Loops clip at "Volume" x volumePercentage and remembers both, so that switching music
    // on again can replay it; nothing starts while sound is switched off.
    static void PlayMusic(const engine::AudioClip* clip, float volumePercentage);
    // Stops every music player and clears its clip.
    static void ReleaseMusic();

    static bool IsAudioEnabled();
    // Only stores the switch: playing sounds go on, new ones are refused.
    static void SetIsAudioEnabled(bool enabled);
    static bool IsMusicEnabled();
    // On replays the last music at factor 1; off releases the music.
    static void SetIsMusicEnabled(bool enabled);
    static float Volume();

    // Every player created so far, in creation order.
    static const std::vector<Player>& AudioSources();
    static const std::vector<Player>& ActiveSounds();
    static const std::vector<Player>& ActiveMusic();
    static const engine::AudioClip* CurMusicClip();
    static float MusicVolumePercentage();

    // Told of every sound and music start, after the player has started (debug console,
    // tests).
    using PlayListener = std::function<void(AudioType type, const engine::AudioSource& player)>;
    static void SetPlayListener(PlayListener listener);

    // Forgets the players, the lists and the last music, as a new run would start (tests, a
    // fresh game over the same process).
    static void Reset();

private:
    static engine::AudioSource* GetAudioSource();
    static engine::AudioSource* CreateAudioSource();
    static void SetSourceDefaultSettings(engine::AudioSource& source, AudioType type);
};

}  // namespace Vantor
