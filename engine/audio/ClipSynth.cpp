/*
 * Builds sounds as float mixes and turns them into 16-bit clips. A recipe starts from a silent
 * buffer, adds notes to it and returns the mix; Add converts a note's seconds and hertz into
 * per-sample state, and Run renders that in a loop picked by waveform. ToClip then applies one
 * gain to the whole mix, so amplitudes inside a recipe matter only relative to each other. A table
 * ties names to recipes and peaks, and both making a single clip and registering the full set go
 * through it. The noise seed is fixed, so a recipe gives the same samples each time.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

// Contents: waveforms and notes; the sound effects; the two tunes; RegisterAll.

namespace engine {
namespace {

constexpr int RATE = ClipSynth::SAMPLE_RATE;
constexpr float PI = std::numbers::pi_v<float>;

// ---- Waveforms and notes ----------------------------------------------------------------

// One period of a sine; oscillators read it by phase in [0, 1).
class SineTable {
public:
    // Must stay a power of two, because the lookup wraps its index with a mask of SIZE - 1.
    static constexpr int SIZE = 4096;
    SineTable() {
        for (int i = 0; i < SIZE; ++i) table_[i] = std::sin(2.0f * PI * i / SIZE);
    }
    float operator()(float phase) const {
        // Takes the entry at or just below the phase, without interpolation: 0.25 reads entry
        // 1024, the crest. A phase of exactly 1 gives 4096, which the mask turns into entry 0.
        return table_[static_cast<int>(phase * SIZE) & (SIZE - 1)];
    }

private:
    std::array<float, SIZE> table_{};
};

const SineTable& Sine() {
    static const SineTable table;
    return table;
}

enum class Wave { Sine, Triangle, Square, Pulse, Saw, Noise };

// One sound to mix in, in seconds and hertz. The recipes fill it with designated initialisers,
// which have to follow the order of these fields, so moving a field breaks them. The noise wave
// ignores the frequencies and the wobble.
struct Note {
    double start = 0;  // seconds
    double seconds = 0.1;
    float from = 440;  // Hz at the start, swept exponentially to `to`
    float to = 0;      // 0: no sweep
    Wave wave = Wave::Sine;
    float amp = 1;
    float attack = 0.005f;  // seconds of linear rise
    float decay = 0;        // exponential decay time constant in seconds; 0: sustained
    float lowpass = 1;      // one-pole coefficient in (0, 1]; 1: none
    // A share of the frequency: 0.06 swings it 6% up and down.
    float wobble = 0;       // depth of a frequency wobble (boing)
    float wobbleHz = 0;
};

// Equal temperament around note 69 at 440 Hz. Twelve notes double the frequency, so 81 gives 880
// Hz and 57 gives 220 Hz.
float MidiHz(int note) {
    return 440.0f * std::exp2((note - 69) / 12.0f);
}

// Cheap deterministic noise in [-1, 1].
struct Noise {
    // Must never be zero: shifts and exclusive-ors would keep it there and the noise would turn
    // silent. Every voice begins with this seed, so two noise notes run through the same sequence
    // and differ by their filter and envelope.
    uint32_t state = 0x12345678u;
    float operator()() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(static_cast<int32_t>(state)) * (1.0f / 2147483648.0f);
    }
};

// The running state of one note's oscillator, envelope and filter.
struct Voice {
    // Phases count cycles, not radians, and inc is cycles per sample; sweep multiplies inc after
    // each sample.
    float phase = 0, inc = 0, sweep = 1;
    float wobblePhase = 0, wobbleInc = 0, wobble = 0;
    // level holds the decay and shrinks by the factor fall per sample, while filtered is the
    // low-pass filter's memory of its last output.
    float level = 1, fall = 1, amp = 1, lowpass = 1, filtered = 0;
    float invAttack = 1, invRelease = 1;
    int count = 0;  // samples of the note
    Noise noise;
};

// Mixes samples [first, first + n) of the note into out; one loop per waveform keeps the inner
// loop free of branches.
template <Wave W, bool WOBBLE>
void Run(float* out, int first, int n, Voice& voice) {
    // Locals, not the voice's fields: stores to out could alias them and defeat registers.
    const SineTable& sine = Sine();
    float phase = voice.phase, inc = voice.inc, wobblePhase = voice.wobblePhase;
    float level = voice.level, filtered = voice.filtered;
    const float sweep = voice.sweep, wobble = voice.wobble, wobbleInc = voice.wobbleInc;
    const float fall = voice.fall, amp = voice.amp, lowpass = voice.lowpass;
    const float invAttack = voice.invAttack, invRelease = voice.invRelease;
    const int count = voice.count;
    Noise noise = voice.noise;
    // i counts from the start of the note, while out points at the place in the buffer. The ramps
    // depend on i, so the second part of a wrapped note passes the number of samples already
    // written as first and its envelope carries on unbroken.
    for (int i = first; i < first + n; ++i, ++out) {
        float s;
        if constexpr (W == Wave::Sine) s = sine(phase);
        // Goes from 1 at phase 0 down to -1 at 0.5 and back, so it starts at its crest; the attack
        // ramp, which is 0 at the first sample, hides that jump.
        if constexpr (W == Wave::Triangle) s = 4.0f * std::abs(phase - 0.5f) - 1.0f;
        // At 0.7 either way, the square has about the RMS level of a full sine, 0.707.
        if constexpr (W == Wave::Square) s = phase < 0.5f ? 0.7f : -0.7f;
        if constexpr (W == Wave::Pulse) s = phase < 0.25f ? 0.7f : -0.7f;
        if constexpr (W == Wave::Saw) s = 2.0f * phase - 1.0f;
        if constexpr (W == Wave::Noise) s = noise();
        // Moves the output part of the way to the raw sample. With 0.25, a jump from 0 to 1 comes
        // out as 0.25, then 0.4375 and so on; with 1 the sample passes unchanged.
        filtered += lowpass * (s - filtered);
        // The lower of rise and fade wins, capped at 1. In a 1000-sample note with a 100-sample
        // attack and a 200-sample release, samples 50 and 900 both get 0.5.
        const float ramp = std::min(1.0f, std::min(i * invAttack, (count - i) * invRelease));
        *out += filtered * level * ramp * amp;
        level *= fall;
        float step = inc;
        if constexpr (WOBBLE) {
            // Scales this one step and leaves inc alone, so the wobble swings around the swept
            // pitch without building up in it.
            step *= 1.0f + wobble * sine(wobblePhase);
            wobblePhase += wobbleInc;
            // The comparison gives 0 or 1, so the phase wraps without a branch, here and for the
            // main phase below. At most one cycle comes off per sample, so a step has to stay
            // below 1, which means a frequency below the sample rate.
            wobblePhase -= static_cast<float>(wobblePhase >= 1.0f);
        }
        phase += step;
        phase -= static_cast<float>(phase >= 1.0f);
        inc *= sweep;
    }
    // The state goes back into the voice so that a second call can go on from it, with no jump in
    // phase, level or filter where a looped note crosses the end of the buffer.
    voice.phase = phase;
    voice.inc = inc;
    voice.wobblePhase = wobblePhase;
    voice.level = level;
    voice.filtered = filtered;
    voice.noise = noise;
}

// Turns the waveform, known only at run time, into one of the compiled loops, so the choice is
// made once per call and not once per sample.
template <bool WOBBLE>
void RunWave(Wave wave, float* out, int first, int n, Voice& v) {
    switch (wave) {
        case Wave::Sine:
            return Run<Wave::Sine, WOBBLE>(out, first, n, v);
        case Wave::Triangle:
            return Run<Wave::Triangle, WOBBLE>(out, first, n, v);
        case Wave::Square:
            return Run<Wave::Square, WOBBLE>(out, first, n, v);
        case Wave::Pulse:
            return Run<Wave::Pulse, WOBBLE>(out, first, n, v);
        case Wave::Saw:
            return Run<Wave::Saw, WOBBLE>(out, first, n, v);
        case Wave::Noise:
            return Run<Wave::Noise, WOBBLE>(out, first, n, v);
    }
}

// Adds a note into the buffer; with wrap, samples past the end continue at its start (loops).
void Add(std::vector<float>& out, const Note& n, bool wrap = false) {
    const int count = static_cast<int>(n.seconds * RATE);
    const int total = static_cast<int>(out.size());
    // A note shorter than one sample adds nothing. The test for an empty buffer also guards the
    // modulo below against dividing by zero.
    if (count <= 0 || total == 0) return;
    int pos = static_cast<int>(n.start * RATE);
    if (wrap) pos %= total;
    if (pos >= total) return;
    Voice v;
    v.count = count;
    v.inc = n.from / RATE;
    // The count-th root of the frequency ratio, so that count multiplications take the pitch from
    // one end to the other. A sweep from 100 to 400 Hz passes 200 Hz half way, an even glide to
    // the ear.
    v.sweep = n.to > 0
                  ? static_cast<float>(std::pow(static_cast<double>(n.to) / n.from, 1.0 / count))
                  : 1.0f;
    v.wobble = n.wobble;
    v.wobbleInc = n.wobbleHz / RATE;
    // At least one sample long, so an attack of 0 does not divide by zero.
    v.invAttack = 1.0f / std::max(1.0f, n.attack * RATE);
    // A short note fades over half its length at most, and the lower bound of 1 covers a note of
    // one sample, where count / 2 is 0.
    v.invRelease = 1.0f / std::max(1, std::min(count / 2, RATE / 200));  // 5 ms fade: no click
    // Chosen so that after decay * RATE samples the level is down to 1/e, about 37%.
    v.fall = n.decay > 0 ? std::exp(-1.0f / (n.decay * RATE)) : 1.0f;
    v.amp = n.amp;
    v.lowpass = n.lowpass;
    // Notes without a wobble take the loop that leaves out the second sine lookup.
    const auto run = n.wobble > 0 ? RunWave<true> : RunWave<false>;
    // A 1000-sample note at position 9400 of a 10000-sample buffer puts 600 samples here. The
    // other 400 go to the start when wrap is set and are dropped otherwise.
    const int head = std::min(count, total - pos);
    run(n.wave, out.data() + pos, 0, head, v);
    // The tail goes round once: capping it at the buffer's length keeps the write in bounds, and
    // what is left of a longer note is lost.
    if (wrap && head < count) run(n.wave, out.data(), head, std::min(count - head, total), v);
}

// Cuts to whole samples just as Add does, so a note given the same length as its buffer fills it
// exactly.
std::vector<float> Silence(double seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * RATE), 0.0f);
}

// Brings the loudest sample to peak times full scale. With a peak of 0.5 and a loudest value of 2
// the gain is 8191.75, and that sample ends up as 16384. A silent mix gets a gain of 0, which
// avoids the division by zero.
std::unique_ptr<AudioClip> ToClip(std::string_view name, const std::vector<float>& mix,
                                  float peak) {
    float loudest = 0;
    for (float s : mix) loudest = std::max(loudest, std::abs(s));
    const float gain = loudest > 0 ? peak * 32767.0f / loudest : 0.0f;
    std::vector<int16_t> samples(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        // Rounded to nearest through a positive offset: a plain cast, no library call.
        const float v = std::clamp(mix[i] * gain, -32767.0f, 32767.0f) + 32768.5f;
        // For -1.6 the offset sum is 32766.9, cut to 32766, which gives -2; a bare cast would cut
        // towards zero and give -1.
        samples[i] = static_cast<int16_t>(static_cast<int>(v) - 32768);
    }
    return std::make_unique<AudioClip>(std::string(name), std::move(samples), RATE);
}

// ---- Sound effects ----------------------------------------------------------------------

std::vector<float> Click() {
    auto out = Silence(0.04);
    // The falling tone gives the click its pitch, and the noise, half as long and with half the
    // decay time, sharpens its front.
    Add(out, {.seconds = 0.04,
              .from = 1800,
              .to = 1200,
              .amp = 0.6f,
              .attack = 0.001f,
              .decay = 0.008f});
    Add(out, {.seconds = 0.02,
              .wave = Wave::Noise,
              .amp = 0.3f,
              .attack = 0.0005f,
              .decay = 0.004f,
              .lowpass = 0.3f});
    return out;
}

// The order of the arguments sets the character: 260 to 620 Hz springs up, and the reverse sinks.
// The quieter triangle follows an octave higher without the wobble, so the two drift slightly in
// and out of tune.
std::vector<float> Boing(float from, float to) {
    auto out = Silence(0.22);
    Add(out, {.seconds = 0.22,
              .from = from,
              .to = to,
              .amp = 1,
              .attack = 0.004f,
              .decay = 0.09f,
              .wobble = 0.06f,
              .wobbleHz = 28});
    Add(out, {.seconds = 0.22,
              .from = from * 2,
              .to = to * 2,
              .wave = Wave::Triangle,
              .amp = 0.2f,
              .attack = 0.004f,
              .decay = 0.05f,
              .lowpass = 0.4f});
    return out;
}

// Three layers start together and die at different rates: a low thump that lasts longest, a dull
// noise burst, and a faint knock that is gone after 0.05 s.
std::vector<float> CarHit() {
    auto out = Silence(0.3);
    Add(out, {.seconds = 0.3, .from = 95, .to = 40, .amp = 1, .attack = 0.002f, .decay = 0.07f});
    Add(out, {.seconds = 0.12,
              .wave = Wave::Noise,
              .amp = 0.6f,
              .attack = 0.001f,
              .decay = 0.025f,
              .lowpass = 0.08f});
    Add(out, {.seconds = 0.05,
              .from = 420,
              .to = 300,
              .wave = Wave::Triangle,
              .amp = 0.15f,
              .attack = 0.001f,
              .decay = 0.012f});
    return out;
}

// Two horn pitches a major third apart sounding together, reedy and soft-edged.
std::vector<float> Horn(double seconds) {
    auto out = Silence(seconds);
    // No decay is set, so each pitch holds its level between the ramps and the recipe works for
    // any length. The saw wobbles by 0.4% against a steady square of the same pitch, which keeps
    // the chord from sounding static.
    for (float hz : {392.0f, 494.0f}) {
        Add(out, {.seconds = seconds,
                  .from = hz,
                  .wave = Wave::Saw,
                  .amp = 0.5f,
                  .attack = 0.015f,
                  .lowpass = 0.25f,
                  .wobble = 0.004f,
                  .wobbleHz = 6});
        Add(out, {.seconds = seconds,
                  .from = hz,
                  .wave = Wave::Square,
                  .amp = 0.25f,
                  .attack = 0.015f,
                  .lowpass = 0.15f});
    }
    return out;
}

std::vector<float> DriveAway() {
    constexpr double seconds = 0.9;
    auto out = Silence(seconds);
    // Noise through a band-pass whose centre sweeps down while it swells and fades.
    Noise noise;
    const int count = static_cast<int>(out.size());
    float low = 0, band = 0;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / count;
        const float centre = 2400.0f - 1900.0f * t;
        // The filter coefficient is twice the sine of pi * centre / RATE. The table takes cycles
        // and not radians, so the argument is that angle divided by two pi.
        const float f = 2.0f * Sine()(centre / (2.0 * RATE));
        // The order of these three steps matters: high uses the low and band of the previous
        // sample, then band takes in high, then low takes in the new band. The 0.6 is the damping;
        // a smaller value would make the band ring more sharply.
        const float high = noise() - low - 0.6f * band;
        band += f * high;
        low += f * band;
        // Climbs to 1 at t = 0.3 and falls to 0 at the end. It is squared when applied, so half
        // way up the climb the sound is at a quarter.
        const float swell = t < 0.3f ? t / 0.3f : (1.0f - t) / 0.7f;
        out[i] = band * swell * swell;
    }
    Add(out, {.seconds = seconds,
              .from = 140,
              .to = 70,
              .wave = Wave::Saw,
              .amp = 0.15f,
              .attack = 0.1f,
              .decay = 0.35f,
              .lowpass = 0.1f});
    return out;
}

// The noise and the falling square make a clack within the first 0.05 s. After a pause, a steady
// beep without decay runs from 0.1 to 0.24 s, inside the 0.26 s buffer.
std::vector<float> Barrier() {
    auto out = Silence(0.26);
    Add(out, {.seconds = 0.03,
              .wave = Wave::Noise,
              .amp = 0.7f,
              .attack = 0.0005f,
              .decay = 0.006f,
              .lowpass = 0.5f});
    Add(out, {.seconds = 0.05,
              .from = 1300,
              .to = 900,
              .wave = Wave::Square,
              .amp = 0.3f,
              .attack = 0.0005f,
              .decay = 0.01f,
              .lowpass = 0.4f});
    Add(out, {.start = 0.1,
              .seconds = 0.14,
              .from = 1046,
              .wave = Wave::Square,
              .amp = 0.35f,
              .attack = 0.003f,
              .lowpass = 0.3f});
    return out;
}

// A bell-like note: a sine with a quieter octave and twelfth that die sooner.
void Chime(std::vector<float>& out, double start, double seconds, float hz, float amp) {
    // The decay times are shares of the chime's length, 35%, 15% and 8% from the lowest partial
    // up, so short and long chimes ring with the same shape.
    Add(out, {.start = start,
              .seconds = seconds,
              .from = hz,
              .amp = amp,
              .attack = 0.002f,
              .decay = static_cast<float>(seconds) * 0.35f});
    Add(out, {.start = start,
              .seconds = seconds,
              .from = hz * 2,
              .amp = amp * 0.35f,
              .attack = 0.002f,
              .decay = static_cast<float>(seconds) * 0.15f});
    // Half the length is enough for this partial: by then its level has decayed to about 0.002 of
    // the start.
    Add(out, {.start = start,
              .seconds = seconds * 0.5,
              .from = hz * 3,
              .amp = amp * 0.15f,
              .attack = 0.002f,
              .decay = static_cast<float>(seconds) * 0.08f});
}

std::vector<float> Coin() {
    auto out = Silence(0.42);
    Chime(out, 0, 0.1, MidiHz(83), 0.8f);   // B5
    // Starts 0.03 s before the first chime ends, so there is no gap between them, and finishes
    // with the buffer at 0.42 s.
    Chime(out, 0.07, 0.35, MidiHz(88), 1);  // E6
    return out;
}

std::vector<float> Success() {
    auto out = Silence(0.75);
    const int notes[] = {72, 76, 79, 84};  // C major, rising
    // The last note starts at 0.24 s and rings for 0.5 s, which just fits the 0.75 s buffer. A
    // longer note or wider spacing needs a longer buffer, as Add drops whatever runs past the end.
    for (int i = 0; i < 4; ++i) Chime(out, i * 0.08, i == 3 ? 0.5 : 0.2, MidiHz(notes[i]), 1);
    return out;
}

std::vector<float> Percentage() {
    auto out = Silence(0.05);
    Add(out, {.seconds = 0.05,
              .from = 1500,
              .to = 1700,
              .wave = Wave::Triangle,
              .amp = 1,
              .attack = 0.001f,
              .decay = 0.015f});
    return out;
}

std::vector<float> Blood() {
    auto out = Silence(0.32);
    // A low-pass this strong leaves noise at about a seventh of its level, a dull splash; the gain
    // in ToClip makes up for the loss.
    Add(out, {.seconds = 0.3,
              .wave = Wave::Noise,
              .amp = 1,
              .attack = 0.004f,
              .decay = 0.07f,
              .lowpass = 0.04f});
    Add(out,
        {.seconds = 0.25, .from = 130, .to = 55, .amp = 0.5f, .attack = 0.004f, .decay = 0.06f});
    return out;
}

std::vector<float> Fail() {
    auto out = Silence(0.7);
    // The square and the saw below start 6 Hz apart and end 4 Hz apart, so they beat against each
    // other for a rough, sour sound.
    Add(out, {.seconds = 0.7,
              .from = 110,
              .to = 82,
              .wave = Wave::Square,
              .amp = 0.7f,
              .attack = 0.01f,
              .decay = 0.5f,
              .lowpass = 0.12f,
              .wobble = 0.02f,
              .wobbleHz = 9});
    Add(out, {.seconds = 0.7,
              .from = 116,
              .to = 86,
              .wave = Wave::Saw,
              .amp = 0.4f,
              .attack = 0.01f,
              .decay = 0.45f,
              .lowpass = 0.1f});
    return out;
}

// The second note begins 0.01 s before the first ends, which hides the join. Swapping the
// arguments turns the rising pair for StoreEnter into the falling one for StoreOut.
std::vector<float> TwoNotes(int first, int second) {
    auto out = Silence(0.26);
    Add(out, {.seconds = 0.1,
              .from = MidiHz(first),
              .wave = Wave::Triangle,
              .amp = 0.9f,
              .attack = 0.003f,
              .decay = 0.05f});
    Add(out, {.start = 0.09,
              .seconds = 0.17,
              .from = MidiHz(second),
              .wave = Wave::Triangle,
              .amp = 1,
              .attack = 0.003f,
              .decay = 0.07f});
    return out;
}

std::vector<float> Skin() {
    auto out = Silence(0.4);
    const int notes[] = {79, 83, 86, 91};  // G major sparkle
    for (int i = 0; i < 4; ++i) Chime(out, i * 0.05, 0.22, MidiHz(notes[i]), 0.8f);
    return out;
}

std::vector<float> SkinButton() {
    auto out = Silence(0.08);
    Add(out, {.seconds = 0.08,
              .from = 1000,
              .to = 600,
              .wave = Wave::Triangle,
              .amp = 1,
              .attack = 0.002f,
              .decay = 0.025f});
    return out;
}

std::vector<float> RandomResult() {
    auto out = Silence(0.45);
    const int notes[] = {72, 74, 76, 79, 84};
    // Notes start every 0.055 s but last 0.07 s, so they overlap a little. The last is held for
    // 0.2 s and ends at 0.42 s, inside the buffer.
    for (int i = 0; i < 5; ++i) {
        Add(out, {.start = i * 0.055,
                  .seconds = i == 4 ? 0.2 : 0.07,
                  .from = MidiHz(notes[i]),
                  .wave = Wave::Pulse,
                  .amp = 0.5f,
                  .attack = 0.002f,
                  .decay = 0.06f,
                  .lowpass = 0.35f});
    }
    return out;
}

// ---- Tunes ------------------------------------------------------------------------------

constexpr int H = -1;  // hold the previous note
constexpr int R = 0;   // rest

// The number of bass roots alone sets the length of the tune, so the melody needs eight entries
// for each of them; the extra notes of a longer melody would wrap round and sound over the
// opening.
struct Tune {
    int stepSamples;               // one eighth note
    std::vector<int> melody;       // MIDI notes, H and R; eight per bar
    std::vector<int> bassRoots;    // MIDI root per bar
    std::array<int, 8> bassSteps;  // offsets from the root per eighth; R for none
    Wave lead;
    Wave bass;
};

// Melody over bass with a kick and a hat; the tune's tail wraps onto its head, so it loops
// without a seam.
std::vector<float> Render(const Tune& tune) {
    const int bars = static_cast<int>(tune.bassRoots.size());
    const double step = static_cast<double>(tune.stepSamples) / RATE;
    // Sized in whole samples per step and not in seconds, so the loop length is exact: 12 bars of
    // 8 steps at 5250 samples make 504000.
    std::vector<float> out(static_cast<size_t>(bars) * 8 * tune.stepSamples, 0.0f);
    const int steps = static_cast<int>(tune.melody.size());
    for (int i = 0; i < steps; ++i) {
        const int note = tune.melody[i];
        // Rests and holds are both zero or less. A hold was already counted into the length of the
        // note before it.
        if (note <= 0) continue;
        // Counts the note's own step and the holds after it, so 76, H, H, H lasts four steps. The
        // scan stops at the end of the melody and does not look for holds at its start.
        int length = 1;
        while (i + length < steps && tune.melody[i + length] == H) ++length;
        // Sounding for 95% of its steps leaves a small gap, so a repeated pitch is heard as two
        // notes.
        Add(out,
            {.start = i * step,
             .seconds = length * step * 0.95,
             .from = MidiHz(note),
             .wave = tune.lead,
             .amp = 0.32f,
             .attack = 0.004f,
             .decay = 0.35f,
             .lowpass = 0.35f},
            true);
    }
    for (int bar = 0; bar < bars; ++bar) {
        for (int s = 0; s < 8; ++s) {
            const double at = (bar * 8 + s) * step;
            if (tune.bassSteps[s] != R) {
                Add(out,
                    {.start = at,
                     .seconds = step * 0.9,
                     .from = MidiHz(tune.bassRoots[bar] + tune.bassSteps[s]),
                     .wave = tune.bass,
                     .amp = 0.4f,
                     .attack = 0.003f,
                     .decay = 0.12f,
                     .lowpass = 0.5f},
                    true);
            }
            // The kick falls on steps 0 and 4 and the hat on the odd ones; steps 2 and 6 get
            // neither.
            if (s % 4 == 0) {
                Add(out, {.start = at,
                          .seconds = 0.09,
                          .from = 120,
                          .to = 45,
                          .amp = 0.5f,
                          .attack = 0.001f,
                          .decay = 0.03f});
            } else if (s % 2 == 1) {
                Add(out, {.start = at,
                          .seconds = 0.03,
                          .wave = Wave::Noise,
                          .amp = 0.08f,
                          .attack = 0.001f,
                          .decay = 0.008f,
                          .lowpass = 0.9f});
            }
        }
    }
    return out;
}

// Each row of the melody is one bar, and the twelve rows match the twelve bass roots, so add or
// remove a bar in both.
std::vector<float> MusicA() {
    // C G Am F | C G F G | Am F C G; bright, a pulse lead over a triangle bass.
    return Render({.stepSamples = 5250,
                   .melody = {72, H, 76, H,  79, H,  76, 79,  //
                              79, H, H,  74, 71, H,  74, H,   //
                              72, H, 76, H,  81, H,  79, 76,  //
                              77, H, 76, 74, 72, H,  R,  R,   //
                              76, H, 79, H,  84, H,  83, 81,  //
                              79, H, 74, H,  71, 74, 79, H,   //
                              77, H, 81, H,  84, H,  81, 77,  //
                              79, H, H,  H,  74, H,  R,  R,   //
                              81, H, 79, H,  76, H,  72, H,   //
                              77, H, 76, H,  74, H,  72, 74,  //
                              76, H, 72, H,  79, H,  76, H,   //
                              74, H, 71, H,  67, H,  R,  R},
                   .bassRoots = {36, 43, 45, 41, 36, 43, 41, 43, 45, 41, 36, 43},
                   .bassSteps = {0, R, 12, R, 0, R, 12, 7},
                   .lead = Wave::Pulse,
                   .bass = Wave::Triangle});
}

// The closing 64 and 68 climb towards the 69 that opens the tune, which leads the ear across the
// loop point.
std::vector<float> MusicB() {
    // Am F C G | Dm Am E E | F G Am Am; a square lead, busier bass, a little faster.
    return Render({.stepSamples = 4900,
                   .melody = {69, 72, 76, H,  72, 76, 81, H,   //
                              77, H,  76, 72, 69, H,  72, H,   //
                              72, 76, 79, H,  76, 79, 84, H,   //
                              83, H,  79, H,  74, H,  71, H,   //
                              74, 77, 81, H,  77, 74, 77, H,   //
                              76, H,  72, H,  69, H,  72, 76,  //
                              76, H,  80, H,  83, H,  80, H,   //
                              76, H,  H,  H,  71, H,  R,  R,   //
                              77, H,  81, H,  77, 72, 77, H,   //
                              79, H,  83, H,  79, 74, 71, H,   //
                              81, H,  76, H,  72, H,  76, H,   //
                              69, H,  H,  H,  R,  R,  64, 68},
                   .bassRoots = {45, 41, 36, 43, 38, 45, 40, 40, 41, 43, 45, 45},
                   .bassSteps = {0, R, 12, 0, 7, R, 12, 7},
                   .lead = Wave::Square,
                   .bass = Wave::Saw});
}

// ---- Registry ---------------------------------------------------------------------------

struct Entry {
    std::string_view name;
    // A plain function pointer, so a lambda in the table can fix arguments but cannot capture
    // anything.
    std::vector<float> (*make)();
    // The share of full scale its loudest sample reaches, which sets how loud the sounds are
    // against each other.
    float peak;
};

constexpr Entry ENTRIES[] = {
    {"Click", Click, 0.5f},
    {"BounceIn", [] { return Boing(260, 620); }, 0.6f},
    {"BounceOut", [] { return Boing(620, 260); }, 0.6f},
    {"CarHit", CarHit, 0.8f},
    {"HornShort", [] { return Horn(0.3); }, 0.6f},
    {"HornLong", [] { return Horn(0.9); }, 0.6f},
    {"DriveAway", DriveAway, 0.6f},
    {"Barrier", Barrier, 0.5f},
    {"Coin", Coin, 0.6f},
    {"Success", Success, 0.6f},
    {"Percentage", Percentage, 0.4f},
    {"Blood", Blood, 0.6f},
    {"Fail", Fail, 0.6f},
    {"StoreEnter", [] { return TwoNotes(76, 83); }, 0.5f},
    {"StoreOut", [] { return TwoNotes(83, 76); }, 0.5f},
    {"Skin", Skin, 0.55f},
    {"SkinButton", SkinButton, 0.5f},
    {"RandomResult", RandomResult, 0.5f},
    {"MusicA", MusicA, 0.6f},
    {"MusicB", MusicB, 0.6f},
};

// Tunes are told from effects by position alone, so this has to match the number of tunes at the
// end of the table. An effect added after MusicB would be taken for music, and MusicA for an
// effect.
constexpr size_t MUSIC_COUNT = 2;

const std::array<std::string_view, std::size(ENTRIES)>& AllNames() {
    // Static because the spans returned by Names and MusicNames point into this array and have to
    // stay valid after the call.
    static const auto names = [] {
        std::array<std::string_view, std::size(ENTRIES)> n{};
        for (size_t i = 0; i < n.size(); ++i) n[i] = ENTRIES[i].name;
        return n;
    }();
    return names;
}

}  // namespace

std::span<const std::string_view> ClipSynth::Names() {
    return AllNames();
}

std::span<const std::string_view> ClipSynth::MusicNames() {
    return Names().last(MUSIC_COUNT);
}

// Renders a new clip on each call and hands it to the caller without registering it; an unknown
// name gives nullptr.
std::unique_ptr<AudioClip> ClipSynth::Make(std::string_view name) {
    for (const Entry& e : ENTRIES) {
        if (e.name == name) return ToClip(e.name, e.make(), e.peak);
    }
    return nullptr;
}

void ClipSynth::RegisterAll() {
    // The effects are made now; each tune (a megabyte, 3 ms to make) when it is first asked
    // for, as a game plays one of them.
    for (size_t i = 0; i < std::size(ENTRIES); ++i) {
        const Entry& e = ENTRIES[i];
        // With 20 entries and two tunes, indices 18 and 19 are deferred.
        if (i >= std::size(ENTRIES) - MUSIC_COUNT) {
            // Capturing the entry by reference works because the table has static storage and so
            // outlives the stored maker.
            AudioClips::AddDeferred(std::string(e.name),
                                    [&e] { return ToClip(e.name, e.make(), e.peak); });
        } else {
            AudioClips::Add(ToClip(e.name, e.make(), e.peak));
        }
    }
}

}  // namespace engine
