// unpark-render-demo: builds a large dressed level from the procedural models, renders a few
// frames (in a window, or headless with --headless) and saves a screenshot.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/render-demo/DemoScene.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlBackend.h"

// Returns 0 on success, 1 when no window opens or the screenshot cannot be saved, and 2 for a bad
// option. An option that lacks its value fails the i + 1 < argc test, so a trailing "--frames" is
// reported as unknown.
int main(int argc, char** argv) {
    std::string out = "render-demo.png";
    std::string env = "city";
    int frames = 30;
    bool headless = false;
    float zoom = 1.0f;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--screenshot" || a == "-o") && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--frames" && i + 1 < argc) {
            // At least one frame is drawn; text that is not a number reads as 0 and becomes 1.
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--environment" && i + 1 < argc) {
            env = argv[++i];
        } else if (a == "--zoom" && i + 1 < argc) {
            zoom = static_cast<float>(std::atof(argv[++i]));
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--help") {
            std::printf(
                "usage: unpark-render-demo [--screenshot FILE] [--frames N] [--environment "
                "city|park|snow] [--zoom K] [--headless]\n");
            return 0;
        } else {
            std::fprintf(stderr, "unpark-render-demo: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    engine::WindowOptions wo;
    wo.title = "Unpark render demo";
    wo.fitToDisplay = false;
    std::unique_ptr<engine::Renderer> renderer =
        headless ? engine::CreateNullRenderer() : engine::CreateGLRenderer(wo);
    if (!renderer) {
        std::fprintf(stderr, "unpark-render-demo: no window could be opened (is a display set?)\n");
        return 1;
    }
    engine::Scene scene;
    // DemoScene builds into the current scene, so this has to come before Build.
    engine::Scene::SetCurrent(&scene);
    engine::FrameLoop loop(scene);
    demo::DemoScene demo;
    demo::DemoOptions options;
    options.environment = env;
    options.zoom = zoom;
    // The size comes from the renderer, so the camera and UI match the surface that is drawn.
    options.pixelWidth = renderer->PixelWidth();
    options.pixelHeight = renderer->PixelHeight();
    demo.Build(options);
    double cpu = 0;
    for (int f = 0; f < frames; ++f) {
        // Without a window there are no events to pump. Otherwise a false result ends the loop
        // early.
        if (renderer->GetWindow() && !renderer->GetWindow()->PumpEvents()) break;
        // A fixed step makes the picture after N frames independent of the machine's speed.
        loop.Step(1.0f / 60.0f);
        demo.Animate(1.0f / 60.0f);
        renderer->Render(&scene, *demo.camera, &demo.Ui());
        // The first frame is left out of the timing, so 30 frames are averaged over 29; a single
        // frame falls back to its own time.
        if (f > 0) cpu += renderer->Stats().cpuMilliseconds;
    }
    const engine::RenderStats& s = renderer->Stats();
    std::printf(
        "unpark-render-demo: %dx%d, %d draw calls (%d shadow, %d UI), %lld triangles, %d "
        "instances, %d particles, "
        "%.2f ms CPU per frame\n",
        renderer->PixelWidth(), renderer->PixelHeight(), s.drawCalls, s.shadowDrawCalls,
        s.uiDrawCalls, s.triangles, s.instances, s.particles,
        frames > 1 ? cpu / (frames - 1) : s.cpuMilliseconds);
    int rc = 0;
    // A headless run prints its figures and skips the screenshot.
    if (!headless) {
        if (renderer->SaveScreenshot(out)) {
            std::printf("unpark-render-demo: saved %s\n", out.c_str());
        } else {
            rc = 1;
        }
    }
    scene.Clear();
    return rc;
}
