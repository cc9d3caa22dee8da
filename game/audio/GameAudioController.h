// GameAudioController: the game's named sound and vibration cues (button click, bounce in and
// out of level objects, horn, finish barrier, short and level-finish vibration) with their
// 0.07 s rate limits in game time, and any clip of the audio configuration by its field. The
// component starts the background music when it is created.
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/model/AudioConfig.h"

class GameAudioController : public engine::Component {
public:
    // The shortest gap between two accepted cues of one gated kind, in game seconds.
    static constexpr double CUE_GAP = 0.07;
    // The horn's second half follows the strike by this long (game time).
    static constexpr float HORN_DELAY = 0.1f;

    static GameAudioController* Instance();

    static void VibrateShort();
    static void VibrateLevelFinish();
    static void PlayButtonAudio();
    static void PlayBounceSpawn(float pitch);
    static void PlayBounceHide(float pitch);
    static void PlayHornShortAudio();
    static void PlayFinishAudio();

    // AudioManager::PlaySound with the clip that field of the audio configuration names,
    // e.g. PlaySound(&AudioConfig::coin); without the configuration the clip is missing.
    static engine::AudioSource* PlaySound(std::string AudioConfig::*clip, float volume = 1.0f,
                                          float pitch = 1.0f);
    // The synthesised clip of this name, or nullptr (no such clip, or none made yet).
    static const engine::AudioClip* Clip(const std::string& name);

    // Forgets the instance and the gates' last times (tests, a new game).
    static void Reset();

protected:
    void Awake() override;
    void OnDestroy() override;
};
