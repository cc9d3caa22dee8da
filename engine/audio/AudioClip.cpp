/*
 * Keeps a name in at most one of two maps: finished clips, or makers that have yet to run. Adding
 * a clip drops a waiting maker of its name, and deferring a name drops its finished clip. Looking
 * up a deferred name runs the maker and stores the result through the same path as a direct add.
 */
#include "engine/audio/AudioClip.h"

#include <map>

#include "engine/audio/AudioOutput.h"

namespace engine {
namespace {

std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>& Registry() {
    static std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
    return clips;
}

using Maker = std::function<std::unique_ptr<AudioClip>()>;

std::map<std::string, Maker, std::less<>>& Deferred() {
    static std::map<std::string, Maker, std::less<>> makers;
    return makers;
}

}  // namespace

AudioClip::~AudioClip() {
    AudioOutput::Current().ForgetClip(*this);
}

const AudioClip* AudioClips::Add(std::unique_ptr<AudioClip> clip) {
    if (!clip) return nullptr;
    if (auto d = Deferred().find(clip->Name()); d != Deferred().end()) Deferred().erase(d);
    auto& slot = Registry()[clip->Name()];
    slot = std::move(clip);
    return slot.get();
}

void AudioClips::AddDeferred(const std::string& name, Maker make) {
    if (auto it = Registry().find(name); it != Registry().end()) Registry().erase(it);
    Deferred()[name] = std::move(make);
}

const AudioClip* AudioClips::Find(std::string_view name) {
    const auto& clips = Registry();
    if (const auto it = clips.find(name); it != clips.end()) return it->second.get();
    const auto d = Deferred().find(name);
    if (d == Deferred().end()) return nullptr;
    // The maker leaves the map before it runs, so one that looks up its own name gets nullptr
    // instead of calling itself again.
    const Maker make = std::move(d->second);
    Deferred().erase(d);
    std::unique_ptr<AudioClip> clip = make ? make() : nullptr;
    return clip ? Add(std::move(clip)) : nullptr;
}

bool AudioClips::IsMade(std::string_view name) {
    return Registry().find(name) != Registry().end();
}

void AudioClips::Clear() {
    Deferred().clear();
    Registry().clear();
}

}  // namespace engine
