// UI frame costs with a page-sized tree: ten panels of twenty buttons (image + label) under
// a scaled root canvas, two of them pop-ups with their own canvas and a canvas group.
// Prints microseconds per draw-list build and per raycast, and heap allocations per
// steady frame (the build must not allocate once its capacity has grown).
#include <benchmark/benchmark.h>

#include <string>

#include "../support/AllocationCounter.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/FrameTaskScheduler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace {

using engine::GameObject;
using namespace engine::ui;

// Takes no scene, so World makes its own scene current before calling this. The tree comes to 411
// objects: one root, 10 pages, 200 buttons and 200 labels.
void BuildTree() {
    GameObject* root = GameObject::CreateWith<RectTransform>("RootCanvas");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>()->SetReferenceResolution({1080, 1920});
    for (int p = 0; p < 10; ++p) {
        GameObject* page = GameObject::CreateWith<RectTransform>("Page" + std::to_string(p), root);
        // Anchors at opposite corners with a zero size delta make the page fill its parent, so all
        // ten pages cover the same area. The labels fill their buttons the same way.
        RectTransform::Of(page)->SetAnchors({0, 0}, {1, 1});
        RectTransform::Of(page)->SetSizeDelta({0, 0});
        page->AddComponent<Image>()->SetColor({0, 0, 0, 0.3f});
        // Pages 8 and 9 are the pop-ups; using the page index as sorting order puts 9 over 8.
        if (p >= 8) {
            auto* c = page->AddComponent<Canvas>();
            c->SetOverrideSorting(true);
            c->SetSortingOrder(p);
            page->AddComponent<CanvasGroup>()->SetAlpha(0.9f);
        }
        for (int b = 0; b < 20; ++b) {
            GameObject* button = GameObject::CreateWith<RectTransform>("Button", page);
            auto* rt = RectTransform::Of(button);
            rt->SetSizeDelta({200, 80});
            // Button 0 sits at (-400, -800) and button 19 at (360, 720). The y step equals the
            // button height of 80, so neighbours on a page touch without overlapping, while the
            // same button on every page shares one spot.
            rt->SetAnchoredPosition({-400.0f + 40 * b, -800.0f + 80 * b});
            button->AddComponent<Image>()->SetSprite("ui/button");
            button->AddComponent<Button>();
            GameObject* label = GameObject::CreateWith<RectTransform>("Text", button);
            RectTransform::Of(label)->SetAnchors({0, 0}, {1, 1});
            RectTransform::Of(label)->SetSizeDelta({0, 0});
            label->AddComponent<Text>()->SetText("Button " + std::to_string(b));
        }
    }
}

// Member order matters: ui takes loop and loop takes scene, so each must be declared after the one
// it uses. The constructor body runs once all three exist, so the tree is built with the UI system
// already in place.
struct World {
    World() : loop(scene) {
        engine::Scene::SetCurrent(&scene);
        BuildTree();
        for (int i = 0; i < 10; ++i) loop.Step(1.0f / 60.0f);
    }
    // The body runs before the members are destroyed, so the objects go while loop and ui still
    // exist. The scheduler is shared through Get() and outlives this World, so it is cleared to
    // keep leftover tasks out of the next benchmark.
    ~World() {
        scene.Clear();
        engine::FrameTaskScheduler::Get().Clear();
    }
    engine::Scene scene;
    engine::FrameLoop loop;
    UISystem ui{loop};
};

void BM_DrawListBuild(benchmark::State& state) {
    World w;
    // This build comes before the allocation count is read, so growing the draw list for the first
    // time is not charged to the timed builds.
    w.ui.Build();
    const long long before = bench_support::Allocations();
    long long builds = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.ui.Build().items.data());
        ++builds;
    }
    state.counters["items"] = static_cast<double>(w.ui.GetDrawList().items.size());
    state.counters["allocs_per_build"] =
        static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(builds);
}
BENCHMARK(BM_DrawListBuild)->Unit(benchmark::kMicrosecond);

void BM_SteadyUiFrame(benchmark::State& state) {
    World w;
    const long long before = bench_support::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        w.loop.Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_SteadyUiFrame)->Unit(benchmark::kMicrosecond);

// The x position sweeps 0, 37, 74 and so on up to 1110, the first value past 1080, then returns to
// 0. That gives 31 different points along one row instead of one repeated hit.
void BM_Raycast(benchmark::State& state) {
    World w;
    float x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.ui.Events().Raycast({x, 960}));
        x = x > 1080 ? 0 : x + 37;
    }
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

void BM_Tap(benchmark::State& state) {
    World w;
    const long long before = bench_support::Allocations();
    long long taps = 0;
    for (auto _ : state) {
        // Down and up use the same pointer id and position, so each pass is a complete press and
        // the next one starts with the pointer released.
        w.ui.Events().PointerDown(0, {540, 960});
        w.ui.Events().PointerUp(0, {540, 960});
        ++taps;
    }
    state.counters["allocs_per_tap"] =
        static_cast<double>(bench_support::Allocations() - before) / static_cast<double>(taps);
}
BENCHMARK(BM_Tap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
