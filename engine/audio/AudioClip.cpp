#include "engine/audio/AudioClip.h"

#include <map>

#include "engine/audio/AudioOutput.h"

namespace engine {
namespace {

std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>& Registry() {
    static std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
    return clips;
}

}  // namespace

AudioClip::~AudioClip() {
    AudioOutput::Current().ForgetClip(*this);
}

const AudioClip* AudioClips::Add(std::unique_ptr<AudioClip> clip) {
    if (!clip) return nullptr;
    auto& slot = Registry()[clip->Name()];
    slot = std::move(clip);
    return slot.get();
}

const AudioClip* AudioClips::Find(std::string_view name) {
    const auto& clips = Registry();
    const auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second.get();
}

void AudioClips::Clear() {
    Registry().clear();
}

}  // namespace engine
