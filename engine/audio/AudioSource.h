// AudioSource: a sound player on a scene object: the clip it plays, volume, pitch and looping,
// and whether it is playing. It sounds through the current audio output (AudioOutput) on a
// voice of its own, made on its first play and released with the component.
#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
public:
    // Lowest pitch a voice takes; lower values play at this rate.
    static constexpr float MIN_PITCH = 0.01f;

    AudioSource() = default;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;
    ~AudioSource() override;

    // In [0, 1]; values outside are clamped.
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);

    // The clip to play: the backend's clip object and its name (for logs and tests). A new clip
    // on a playing source plays from its start.
    const AudioClip* Clip() const { return clip_; }
    const std::string& ClipName() const { return clipName_; }
    void SetClip(const AudioClip* clip, std::string name = {});

    void Play();
    void Stop();
    // A started source plays until it is stopped, except that a non-looping source ends once
    // the clip's length over the pitch has passed in unscaled game time (the same with every
    // output, the null one included). A source without a clip sounds nothing and is not
    // playing: whoever waits for it to end (a pool of players) would otherwise wait for ever.
    // Given a clip while started, it plays that clip from its start.
    bool IsPlaying() const;
    // Seconds into the clip at pitch 1 (wrapped for a looping source); 0 when stopped.
    float PlaybackTime() const;

    // The backend voice (0 while none); tests and diagnostics.
    VoiceId Voice() const { return VoiceIsCurrent() ? voice_ : 0; }

protected:
    void OnDisable() override { Stop(); }
    void OnDestroy() override { ReleaseVoice(); }

private:
    float EffectivePitch() const { return pitch_ > MIN_PITCH ? pitch_ : MIN_PITCH; }
    // Clip seconds played since Play, unwrapped.
    double Position() const;
    // Starts the playback clock at a clip position.
    void Rebase(double position);
    bool VoiceIsCurrent() const {
        return voice_ != 0 && voiceGeneration_ == AudioOutput::Generation();
    }
    // The voice on the current output, made when missing (0 if the output has none).
    VoiceId EnsureVoice();
    void ReleaseVoice();
    void StartVoice();

    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool playing_ = false;
    const AudioClip* clip_ = nullptr;
    std::string clipName_;
    double startTime_ = 0;      // unscaled time of the last rebase
    double startPosition_ = 0;  // clip seconds at that time
    VoiceId voice_ = 0;
    std::uint64_t voiceGeneration_ = 0;
};

}  // namespace engine
