// TweenCaseAudioSourceVolume: fades an audio source's volume (VolumeTo).
#pragma once

#include "engine/audio/AudioSource.h"
#include "kit/tween/TweenCaseValue.h"

namespace Vantor {

// Captures the source's volume at construction as the start, then writes every eased value through
// SetVolume; with a null target nothing is read and the start stays 0.
class TweenCaseAudioSourceVolume : public TweenCaseValue<engine::AudioSource, float> {
public:
    TweenCaseAudioSourceVolume(engine::AudioSource* target, float result)
        : TweenCaseValue(target, result) {
        if (target) startValue = target->Volume();
    }

protected:
    void Apply(const float& value) override { Raw()->SetVolume(value); }
};

}  // namespace Vantor
