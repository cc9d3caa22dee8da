#include "engine/audio/AudioSource.h"

#include <algorithm>

namespace engine {

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetClip(const AudioClip* clip, std::string name) {
    clip_ = clip;
    clipName_ = std::move(name);
}

void AudioSource::Play() {
    playing_ = true;
}

void AudioSource::Stop() {
    playing_ = false;
}

}  // namespace engine
