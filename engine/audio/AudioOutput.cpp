#include "engine/audio/AudioOutput.h"

namespace engine {
namespace {

// Never destroyed: a clip freed during exit still finds an output.
AudioOutput* installed = nullptr;
std::uint64_t generation = 1;

}  // namespace

AudioOutput& AudioOutput::Current() {
    static AudioOutput* const none = new NullAudioOutput;
    return installed ? *installed : *none;
}

void AudioOutput::Install(std::unique_ptr<AudioOutput> output) {
    AudioOutput* previous = installed;
    installed = output.release();
    ++generation;
    delete previous;
}

std::uint64_t AudioOutput::Generation() {
    return generation;
}

}  // namespace engine
