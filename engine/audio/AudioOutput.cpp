#include "engine/audio/AudioOutput.h"

namespace engine {
namespace {

// Plain pointers (no static destructors): a clip freed during exit still finds an output.
NullAudioOutput nullOutput;
AudioOutput* installed = nullptr;
std::uint64_t generation = 1;

}  // namespace

AudioOutput& AudioOutput::Current() {
    return installed ? *installed : static_cast<AudioOutput&>(nullOutput);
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
