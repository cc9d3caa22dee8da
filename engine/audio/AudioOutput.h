// AudioOutput: where audio sources sound. A backend owns voices (one per audio source, made on
// first play) and the device buffers of clips; the null output has no voices and keeps no
// state, so sources behave the same with or without a sound device. One output is current.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

class AudioClip;

// A backend voice; 0 means none.
using VoiceId = std::uint32_t;

struct VoiceParams {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    virtual std::string_view Name() const = 0;

    // A new voice, or 0 when this output has none (the null output, or the device's are used up).
    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    // Plays the clip on the voice from its start, replacing whatever the voice played.
    virtual void Start(VoiceId voice, const AudioClip& clip, const VoiceParams& params) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    // Whether the device still renders the voice (diagnostics and tests; sources keep their own
    // state so both outputs agree).
    virtual bool IsSounding(VoiceId voice) const = 0;
    // The clip is going away: stop voices that play it and drop its device buffer.
    virtual void ForgetClip(const AudioClip& clip) = 0;

    // The current output; the null output until one is installed.
    static AudioOutput& Current();
    // Makes the output current (nullptr: the null output) and destroys the previous one; voices
    // of the previous output are gone, and sources make new ones on their next play.
    static void Install(std::unique_ptr<AudioOutput> output);
    // Changes on every Install, so a source can tell its voice belongs to a previous output.
    static std::uint64_t Generation();
};

// No device: nothing sounds, nothing is kept.
class NullAudioOutput final : public AudioOutput {
public:
    std::string_view Name() const override { return "null"; }
    VoiceId CreateVoice() override { return 0; }
    void DestroyVoice(VoiceId) override {}
    void Start(VoiceId, const AudioClip&, const VoiceParams&) override {}
    void Stop(VoiceId) override {}
    void SetVolume(VoiceId, float) override {}
    void SetPitch(VoiceId, float) override {}
    void SetLoop(VoiceId, bool) override {}
    bool IsSounding(VoiceId) const override { return false; }
    void ForgetClip(const AudioClip&) override {}
};

}  // namespace engine
