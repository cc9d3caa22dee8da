// AudioClip: a sound held in memory as mono 16-bit samples at a sample rate, with its name;
// AudioClips: the named clips of the game, found by name (a clip may be made when first asked for).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate)
        : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate) {}
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    // Tells the audio output, which may hold a device buffer of it.
    ~AudioClip();

    const std::string& Name() const { return name_; }
    const std::vector<int16_t>& Samples() const { return samples_; }
    int SampleRate() const { return sampleRate_; }
    // Seconds at pitch 1.
    float Length() const {
        return sampleRate_ > 0 ? static_cast<float>(samples_.size()) / sampleRate_ : 0.0f;
    }

private:
    std::string name_;
    std::vector<int16_t> samples_;
    int sampleRate_ = 0;
};

class AudioClips {
public:
    // Adds or replaces the clip of its name; the clip lives until Clear.
    static const AudioClip* Add(std::unique_ptr<AudioClip> clip);
    // A clip made by make when it is first asked for (a clip of that name held now goes): for
    // the large ones a run may never play. A make that returns nullptr leaves no clip.
    static void AddDeferred(const std::string& name, std::function<std::unique_ptr<AudioClip>()> make);
    // The clip of this name (made now when it was deferred), or nullptr.
    static const AudioClip* Find(std::string_view name);
    // Whether the clip of this name is in memory (not deferred, nor missing).
    static bool IsMade(std::string_view name);
    static void Clear();
};

}  // namespace engine
