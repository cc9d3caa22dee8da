// Start-up synthesis of every clip (the figure to keep under 20 ms), each clip alone, and a
// frame's worth of play and query calls on sources, on the null and the OpenAL output.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/AllocationCounter.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/openal/OpenAlOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {

void BM_SynthesiseAllClips(benchmark::State& state) {
    // Registering defers the making to the first Find: ask for every clip.
    for (auto _ : state) {
        engine::ClipSynth::RegisterAll();
        for (std::string_view name : engine::ClipSynth::Names())
            benchmark::DoNotOptimize(engine::AudioClips::Find(name));
    }
    size_t samples = 0;
    for (std::string_view name : engine::ClipSynth::Names()) {
        if (const auto* clip = engine::AudioClips::Find(name)) samples += clip->Samples().size();
    }
    state.counters["samples"] = static_cast<double>(samples);
    engine::AudioClips::Clear();
}
BENCHMARK(BM_SynthesiseAllClips)->Unit(benchmark::kMillisecond);

void BM_SynthesiseClip(benchmark::State& state) {
    const std::string_view name = engine::ClipSynth::Names()[state.range(0)];
    state.SetLabel(std::string(name));
    for (auto _ : state) benchmark::DoNotOptimize(engine::ClipSynth::Make(name));
}
BENCHMARK(BM_SynthesiseClip)
    ->DenseRange(0, static_cast<int>(engine::ClipSynth::Names().size()) - 1)
    ->Unit(benchmark::kMicrosecond);

// Sixteen sources: a quarter start a clip each frame, all are asked whether they play (what the
// kit's player pool does). Arg 0: the null output; 1: OpenAL on the loopback device (mixing
// left out: the device's own thread does that in the game).
void BM_SourcesFrame(benchmark::State& state) {
    const bool openAl = state.range(0) == 1;
    if (openAl) {
        auto output = engine::OpenAlOutput::OpenLoopback(44100);
        if (!output) {
            state.SkipWithError("no OpenAL loopback device");
            return;
        }
        engine::AudioOutput::Install(std::move(output));
    }
    state.SetLabel(std::string(engine::AudioOutput::Current().Name()));
    engine::Scene scene;
    engine::Scene::SetCurrent(&scene);
    engine::ClipSynth::RegisterAll();
    const engine::AudioClip* click = engine::AudioClips::Find("Click");
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < 16; ++i) {
        auto* s = engine::GameObject::Create("s")->AddComponent<engine::AudioSource>();
        s->SetClip(click);
        s->Play();  // voices and the clip's buffer exist before the measured frames
        sources.push_back(s);
    }
    size_t frame = 0;
    const long long allocationsBefore = bench_support::Allocations();
    for (auto _ : state) {
        for (size_t i = frame % 4; i < sources.size(); i += 4) {
            sources[i]->SetVolume(0.8f);
            sources[i]->Play();
        }
        int playing = 0;
        for (auto* s : sources) playing += s->IsPlaying();
        benchmark::DoNotOptimize(playing);
        ++frame;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench_support::Allocations() - allocationsBefore) /
        static_cast<double>(std::max<size_t>(frame, 1));
    scene.Clear();
    engine::AudioOutput::Install(nullptr);
    engine::AudioClips::Clear();
}
BENCHMARK(BM_SourcesFrame)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
