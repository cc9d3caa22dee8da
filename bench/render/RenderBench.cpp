// Render figures for the largest level (15x15, 40 cars, 20 obstacles, roads, props,
// pedestrians): model building, CPU batching (null backend) and full GL frames (run under
// a display, e.g. xvfb-run, on Mesa llvmpipe), at the render scale the backend picks and at
// full scale. Prints draw calls, triangles, frames a second (and of the slowest 5 % of
// frames), each pass's time, and the process CPU per frame
// (llvmpipe's threads included: `taskset -c 0,1` shows what two cores manage).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "app/render-demo/DemoScene.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlRenderer.h"

namespace {

void BM_BuildAllModels(benchmark::State& state) {
    int meshes = 0;
    for (auto _ : state) {
        engine::ModelLibrary library;
        library.BuildAll();
        meshes = library.MeshCount();
        benchmark::DoNotOptimize(meshes);
    }
    state.counters["meshes"] = meshes;
}
BENCHMARK(BM_BuildAllModels)->Unit(benchmark::kMillisecond);

void Report(benchmark::State& state, const engine::RenderStats& s) {
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["shadow_calls"] = s.shadowDrawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["instances"] = s.instances;
}

void BM_LargestLevelFrame_Null(benchmark::State& state) {
    engine::Scene scene;
    engine::Scene::SetCurrent(&scene);
    engine::FrameLoop loop(scene);
    demo::DemoScene demo;
    demo.Build(demo::DemoOptions{});
    auto renderer = engine::CreateNullRenderer(720, 1280);
    renderer->Render(&scene, *demo.camera, &demo.Ui());
    for (auto _ : state) {
        renderer->Render(&scene, *demo.camera, &demo.Ui());
    }
    Report(state, renderer->Stats());
    scene.Clear();
}
BENCHMARK(BM_LargestLevelFrame_Null)->Unit(benchmark::kMillisecond);

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The slowest 5 % of frames: a frame rate is only reliable if these keep it.
double Percentile95(std::vector<double> ms) {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}

// A GL renderer on an unsynced window for the GL figures; null (the run skipped with the
// reason) without a display or an OpenGL 3.3 context.
std::unique_ptr<engine::GlRenderer> BenchWindowRenderer(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under xvfb-run for the GL figures");
        return nullptr;
    }
    engine::WindowOptions o;
    o.fitToDisplay = false;
    o.vsync = false;
    auto renderer = engine::GlRenderer::Create(o);
    if (!renderer) state.SkipWithError("no OpenGL 3.3 context");
    return renderer;
}

// range(0): the render scale in percent, 0 for the one the backend picks (below 1 on a
// software rasteriser). range(1): 1 to finish and time each pass (shadow, scene, upscale,
// UI), which costs the overlap of the passes, so the frame rate is read from the 0 runs.
// range(2): 0 for the backend's own choice of per-vertex light, 1 to force per-pixel light
// (what the software path drew before), 2 to force per-vertex light. range(3): 0 for the
// backend's hand-over of the scene pass in parts, 1 to hand it over whole (as before).
// range(4): 0 for the backend's upscale (a filtering shader), 1 for glBlitFramebuffer.
void BM_LargestLevelFrame_GL(benchmark::State& state) {
    auto renderer = BenchWindowRenderer(state);
    if (!renderer) return;
    if (state.range(0) > 0) renderer->SetRenderScale(static_cast<float>(state.range(0)) / 100.0f);
    const bool passes = state.range(1) != 0;
    renderer->SetPassTiming(passes);
    if (state.range(2) != 0) renderer->SetVertexLighting(state.range(2) == 2);
    if (state.range(3) != 0) renderer->SetSceneFlushTriangles(0);
    if (state.range(4) != 0) renderer->SetShaderUpscale(false);
    engine::Scene scene;
    engine::Scene::SetCurrent(&scene);
    engine::FrameLoop loop(scene);
    demo::DemoScene demo;
    demo::DemoOptions d;
    d.pixelWidth = renderer->PixelWidth();
    d.pixelHeight = renderer->PixelHeight();
    demo.Build(d);
    renderer->Render(&scene, *demo.camera, &demo.Ui());
    double cpu = 0, shadow = 0, sceneMs = 0, upscale = 0, ui = 0;
    std::vector<double> frameMs;
    frameMs.reserve(4096);
    int frames = 0;
    const double cpuStart = ProcessCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    auto last = wallStart;
    for (auto _ : state) {
        loop.Step(1.0f / 60.0f);
        demo.Animate(1.0f / 60.0f);
        renderer->Render(&scene, *demo.camera, &demo.Ui());
        const engine::RenderStats& s = renderer->Stats();
        cpu += s.cpuMilliseconds;
        shadow += s.shadowMs;
        sceneMs += s.sceneMs;
        upscale += s.upscaleMs;
        ui += s.uiMs;
        const auto now = std::chrono::steady_clock::now();
        frameMs.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        ++frames;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double processCpu = ProcessCpuSeconds() - cpuStart;
    Report(state, renderer->Stats());
    state.counters["render_scale"] = renderer->RenderScale();
    state.counters["vertex_lit"] = renderer->VertexLighting() ? 1 : 0;
    state.counters["flush_triangles"] = renderer->SceneFlushTriangles();
    state.counters["shader_upscale"] = renderer->ShaderUpscale() ? 1 : 0;
    state.counters["fps"] = wall > 0 ? frames / wall : 0;
    const double slow = Percentile95(frameMs);
    state.counters["fps_slowest_5pct"] = slow > 0 ? 1000.0 / slow : 0;
    state.counters["cpu_ms_per_frame"] = frames ? processCpu * 1000.0 / frames : 0;
    state.counters["render_cpu_ms"] = frames ? cpu / frames : 0;
    state.counters["pixels"] = renderer->PixelWidth() * renderer->PixelHeight();
    if (passes && frames) {
        state.counters["shadow_ms"] = shadow / frames;
        state.counters["scene_ms"] = sceneMs / frames;
        state.counters["upscale_ms"] = upscale / frames;
        state.counters["ui_ms"] = ui / frames;
    }
    scene.Clear();
}
BENCHMARK(BM_LargestLevelFrame_GL)
    ->ArgNames({"scale_pct", "passes", "light", "whole", "blit"})
    ->Args({0, 0, 0, 0, 0})
    ->Args({0, 1, 0, 0, 0})
    ->Args({0, 0, 1, 0, 0})
    ->Args({0, 1, 1, 0, 0})
    ->Args({0, 0, 0, 1, 0})
    ->Args({0, 0, 0, 0, 1})
    ->Args({0, 1, 0, 0, 1})
    ->Args({0, 0, 0, 1, 1})
    ->Args({25, 0, 0, 0, 0})
    ->Args({100, 0, 0, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// The UI pass on its own (the camera draws no layer, so the scene pass is a clear), with the
// UI drawn by one program for every quad mode (0) or a program per mode (1): what the mode
// split saves a software rasteriser. range(0): mode programs on or off.
void BM_UiFrame_GL(benchmark::State& state) {
    auto renderer = BenchWindowRenderer(state);
    if (!renderer) return;
    renderer->SetUiModePrograms(state.range(0) != 0);
    engine::Scene scene;
    engine::Scene::SetCurrent(&scene);
    engine::FrameLoop loop(scene);
    demo::DemoScene demo;
    demo::DemoOptions d;
    d.pixelWidth = renderer->PixelWidth();
    d.pixelHeight = renderer->PixelHeight();
    demo.Build(d);
    demo.camera->SetCullingMask(0);
    renderer->Render(&scene, *demo.camera, &demo.Ui());
    int frames = 0;
    const double cpuStart = ProcessCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    for (auto _ : state) {
        renderer->Render(&scene, *demo.camera, &demo.Ui());
        ++frames;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    state.counters["ui_calls"] = renderer->Stats().uiDrawCalls;
    state.counters["fps"] = wall > 0 ? frames / wall : 0;
    state.counters["cpu_ms_per_frame"] =
        frames ? (ProcessCpuSeconds() - cpuStart) * 1000.0 / frames : 0;
    scene.Clear();
}
BENCHMARK(BM_UiFrame_GL)
    ->ArgName("mode_programs")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
