// AudioSource: a sound player on a scene object: the clip it plays, volume, pitch and looping,
// and whether it is playing.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
public:
    // In [0, 1]; values outside are clamped.
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch) { pitch_ = pitch; }
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    // The clip to play: the backend's clip object and its name (for logs and tests).
    const AudioClip* Clip() const { return clip_; }
    const std::string& ClipName() const { return clipName_; }
    void SetClip(const AudioClip* clip, std::string name = {});

    void Play();
    void Stop();
    // Without a backend a started source plays until it is stopped.
    bool IsPlaying() const { return playing_; }

protected:
    void OnDisable() override { Stop(); }

private:
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool playing_ = false;
    const AudioClip* clip_ = nullptr;
    std::string clipName_;
};

}  // namespace engine
