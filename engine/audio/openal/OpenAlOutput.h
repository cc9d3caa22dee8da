// OpenAlOutput: the audio output on OpenAL Soft. One OpenAL source per voice, one buffer per
// clip (made on the clip's first play and kept until the clip goes away). Opens the system's
// device, a named one, or OpenAL Soft's loopback device, which renders the mix into memory on
// request (tests).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class OpenAlOutput final : public AudioOutput {
public:
    ~OpenAlOutput() override;

    // The default device (deviceName empty) or the named one; nullptr, with one warning in the
    // log, when it cannot be opened.
    static std::unique_ptr<OpenAlOutput> Open(const std::string& deviceName = {});
    // A loopback device mixing to stereo float at this rate; nullptr with a warning when the
    // OpenAL library has no loopback extension.
    static std::unique_ptr<OpenAlOutput> OpenLoopback(int sampleRate);
    static bool HasLoopback();

    // Loopback only (asserted): mixes the next frames into out as interleaved stereo floats.
    void Render(std::vector<float>& out, int frames);
    bool IsLoopback() const { return loopback_; }
    // OpenAL sources and buffers held (diagnostics and tests).
    int VoiceCount() const;
    int BufferCount() const;

    std::string_view Name() const override { return name_; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Start(VoiceId voice, const AudioClip& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsSounding(VoiceId voice) const override;
    void ForgetClip(const AudioClip& clip) override;

private:
    struct Impl;
    explicit OpenAlOutput(std::unique_ptr<Impl> impl, std::string name, bool loopback);

    std::unique_ptr<Impl> impl_;
    std::string name_;
    bool loopback_ = false;
};

// Makes an OpenAL output on the device current, or the null output when the device fails (with
// the one warning of Open). True when OpenAL is on.
bool InstallOpenAlOutput(const std::string& deviceName = {});

}  // namespace engine
