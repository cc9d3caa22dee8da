/*
 * Flips the music or sound switch when its key goes down; the checks are independent, so both can
 * flip in one update.
 */
#include "game/audio/AudioSwitchKeys.h"

#include "engine/input/Input.h"
#include "kit/audio/AudioManager.h"

void AudioSwitchKeys::Update() {
    using Vantor::AudioManager;
    if (engine::Input::GetKeyDown(MUSIC_KEY)) {
        AudioManager::SetIsMusicEnabled(!AudioManager::IsMusicEnabled());
    }
    if (engine::Input::GetKeyDown(SOUND_KEY)) {
        AudioManager::SetIsAudioEnabled(!AudioManager::IsAudioEnabled());
    }
}
