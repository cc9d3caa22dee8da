// AudioRecorder: a short clip registered under every clip name of the shipped audio
// configuration, and a record of every sound and music the kit's audio manager starts (by clip
// name) and of every vibration (its length, through the desktop vibrator).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"
#include "kit/audio/AudioManager.h"
#include "kit/audio/VibrateManager.h"

namespace testing_support {

class AudioRecorder {
public:
    struct Played {
        Vantor::AudioManager::AudioType type;
        std::string clip;
        float volume = 0;
        float pitch = 0;
    };

    AudioRecorder() {
        const auto& config = engine::Resources::RequireJson("AudioConfig");
        for (const auto& [key, value] : config.items()) {
            if (value.is_string()) Register(value.get<std::string>());
            if (value.is_array()) {
                for (const auto& name : value) Register(name.get<std::string>());
            }
        }
        Vantor::AudioManager::SetPlayListener(
            [this](Vantor::AudioManager::AudioType type, const engine::AudioSource& player) {
                played.push_back({type, player.ClipName(), player.Volume(), player.Pitch()});
            });
        Vantor::VibrateManager::SetDesktopVibrator(
            [this](std::int64_t ms) { vibrations.push_back(ms); });
    }
    ~AudioRecorder() {
        Vantor::AudioManager::SetPlayListener(nullptr);
        Vantor::VibrateManager::SetDesktopVibrator(nullptr);
        engine::AudioClips::Clear();
    }
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    // How many sounds of this clip name were started.
    int Sounds(std::string_view clip) const {
        return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const Played& p) {
            return p.type == Vantor::AudioManager::AudioType::Sound && p.clip == clip;
        }));
    }
    // The sounds of this clip name, in order.
    std::vector<Played> SoundsOf(std::string_view clip) const {
        std::vector<Played> out;
        for (const Played& p : played) {
            if (p.type == Vantor::AudioManager::AudioType::Sound && p.clip == clip)
                out.push_back(p);
        }
        return out;
    }
    int Music() const {
        return static_cast<int>(std::count_if(played.begin(), played.end(), [](const Played& p) {
            return p.type == Vantor::AudioManager::AudioType::Music;
        }));
    }

    std::vector<Played> played;
    std::vector<std::int64_t> vibrations;

private:
    static void Register(const std::string& name) {
        if (name.empty() || engine::AudioClips::Find(name)) return;
        engine::AudioClips::Add(
            std::make_unique<engine::AudioClip>(name, std::vector<int16_t>(64), 22050));
    }
};

}  // namespace testing_support
