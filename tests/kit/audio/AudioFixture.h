// AudioFixture: a fresh scene, preference store and audio manager per test, with two short
// clips registered.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "kit/audio/AudioManager.h"
#include "kit/audio/VibrateManager.h"
#include "kit/core/GameSettingsPrefs.h"
#include "kit/core/Singleton.h"
#include "support/EngineFixture.h"
#include "support/ScratchPrefs.h"

namespace audio_test {

class AudioFixture : public testing_support::EngineFixture {
protected:
    // The clips are registered after the managers are reset. Each holds 100 zero samples, enough
    // for tests that look only at player state.
    AudioFixture() {
        Vantor::SingletonBase::ResetAll();
        Vantor::AudioManager::Reset();
        Vantor::VibrateManager::Reset();
        click = engine::AudioClips::Add(
            std::make_unique<engine::AudioClip>("Click", std::vector<int16_t>(100), 44100));
        music = engine::AudioClips::Add(
            std::make_unique<engine::AudioClip>("MusicA", std::vector<int16_t>(100), 44100));
    }
    ~AudioFixture() override {
        // The listener goes first because it may hold references to locals of the test body, which
        // have already been destroyed by now.
        Vantor::AudioManager::SetPlayListener(nullptr);
        Vantor::VibrateManager::SetDesktopVibrator(nullptr);
        scene.Clear();
        Vantor::AudioManager::Reset();
        Vantor::VibrateManager::Reset();
        Vantor::SingletonBase::ResetAll();
        // The clips go last, after the players that point to them.
        engine::AudioClips::Clear();
    }

    static int Playing() {
        int n = 0;
        for (const auto& p : Vantor::AudioManager::AudioSources()) n += p->IsPlaying() ? 1 : 0;
        return n;
    }

    // Members are built before the constructor body runs, so the scratch preferences are in place
    // before the managers are reset.
    testing_support::ScratchPrefs prefs{[] { Vantor::GameSettingsPrefs::ClearCaches(); }};
    // Borrowed pointers: the clip registry takes ownership of both clips.
    const engine::AudioClip* click = nullptr;
    const engine::AudioClip* music = nullptr;
};

}  // namespace audio_test
