// Start-up synthesis of every clip (the figure to keep under 20 ms), each clip alone, and a
// frame's worth of play/query calls on sources with the null output.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {

void BM_SynthesiseAllClips(benchmark::State& state) {
    for (auto _ : state) {
        engine::ClipSynth::RegisterAll();
        benchmark::DoNotOptimize(engine::AudioClips::Find("MusicB"));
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
// kit's player pool does).
void BM_SourcesFrame(benchmark::State& state) {
    engine::Scene scene;
    engine::Scene::SetCurrent(&scene);
    engine::ClipSynth::RegisterAll();
    const engine::AudioClip* click = engine::AudioClips::Find("Click");
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < 16; ++i)
        sources.push_back(engine::GameObject::Create("s")->AddComponent<engine::AudioSource>());
    size_t frame = 0;
    for (auto _ : state) {
        for (size_t i = frame % 4; i < sources.size(); i += 4) {
            sources[i]->SetClip(click);
            sources[i]->Play();
        }
        int playing = 0;
        for (auto* s : sources) playing += s->IsPlaying();
        benchmark::DoNotOptimize(playing);
        ++frame;
    }
    scene.Clear();
    engine::AudioClips::Clear();
}
BENCHMARK(BM_SourcesFrame);

}  // namespace

BENCHMARK_MAIN();
