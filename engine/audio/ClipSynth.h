// ClipSynth: the game's sounds and music, synthesised into AudioClips (no recorded assets; the
// effects at start-up, a tune when it is first asked for): UI clicks and chimes, bounces, the car's thud, horn and whoosh, the exit barrier,
// coins, the defeat buzz and two looping chiptune tunes. Mono 16-bit at SAMPLE_RATE.
#pragma once

#include <memory>
#include <span>
#include <string_view>

namespace engine {

class AudioClip;

class ClipSynth {
public:
    static constexpr int SAMPLE_RATE = 22050;

    // Every clip name it makes, sound effects first, then "MusicA" and "MusicB".
    static std::span<const std::string_view> Names();
    static std::span<const std::string_view> MusicNames();
    // Synthesises one clip of Names(); nullptr for another name.
    static std::unique_ptr<AudioClip> Make(std::string_view name);
    // Adds every clip to AudioClips under its name (replacing clips of the same names): the
    // effects synthesised now, the tunes when AudioClips::Find first asks for them.
    static void RegisterAll();
};

}  // namespace engine
