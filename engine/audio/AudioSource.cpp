/*
 * Runs playback on a clock of its own and passes each change on to a voice when the current output
 * gave it one. The position is a base plus the unscaled time since the last rebase times the
 * pitch, so whatever would bend that line rebases first. Being started and being audible are
 * separate: the flag can be set with no clip or no voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace engine {

AudioSource::~AudioSource() {
    ReleaseVoice();
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (VoiceIsCurrent()) AudioOutput::Current().SetVolume(voice_, volume_);
}

void AudioSource::SetPitch(float pitch) {
    // Time already played is banked at the old pitch: after 2 s at pitch 1, one second at pitch 2
    // gives 4 s, where the bare formula would give 6.
    if (playing_) Rebase(Position());
    pitch_ = pitch;
    if (VoiceIsCurrent()) AudioOutput::Current().SetPitch(voice_, EffectivePitch());
}

void AudioSource::SetLoop(bool loop) {
    // A source 7 s into a 3 s loop goes back to 1 s and ends 2 s later at pitch 1; unwrapped, it
    // would count as ended at once.
    if (playing_ && loop_ && !loop && clip_ && clip_->Length() > 0) {
        // The voice finishes the pass it is in; so does the clock.
        Rebase(std::fmod(Position(), static_cast<double>(clip_->Length())));
    }
    loop_ = loop;
    if (VoiceIsCurrent()) AudioOutput::Current().SetLoop(voice_, loop_);
}

void AudioSource::SetClip(const AudioClip* clip, std::string name) {
    const bool changed = clip != clip_;
    clip_ = clip;
    clipName_ = std::move(name);
    if (!changed || !playing_) return;
    Rebase(0);
    if (clip_) {
        StartVoice();
    } else if (VoiceIsCurrent()) {
        AudioOutput::Current().Stop(voice_);
    }
}

void AudioSource::Play() {
    playing_ = true;
    Rebase(0);
    if (clip_) StartVoice();
}

void AudioSource::Stop() {
    playing_ = false;
    if (VoiceIsCurrent()) AudioOutput::Current().Stop(voice_);
}

bool AudioSource::IsPlaying() const {
    if (!playing_ || !clip_) return false;
    if (loop_) return true;
    return Position() < clip_->Length();
}

float AudioSource::PlaybackTime() const {
    if (!IsPlaying() || !clip_) return 0;
    const double position = Position();
    const double length = clip_->Length();
    if (loop_ && length > 0) return static_cast<float>(std::fmod(position, length));
    return static_cast<float>(position);
}

double AudioSource::Position() const {
    return startPosition_ + (Time::UnscaledTime() - startTime_) * EffectivePitch();
}

void AudioSource::Rebase(double position) {
    startTime_ = Time::UnscaledTime();
    startPosition_ = position;
}

VoiceId AudioSource::EnsureVoice() {
    if (VoiceIsCurrent()) return voice_;
    voice_ = AudioOutput::Current().CreateVoice();
    voiceGeneration_ = AudioOutput::Generation();
    return voice_;
}

void AudioSource::ReleaseVoice() {
    if (VoiceIsCurrent()) AudioOutput::Current().DestroyVoice(voice_);
    voice_ = 0;
}

void AudioSource::StartVoice() {
    const VoiceId voice = EnsureVoice();
    if (voice == 0) return;
    AudioOutput::Current().Start(voice, *clip_, VoiceParams{volume_, EffectivePitch(), loop_});
}

}  // namespace engine
