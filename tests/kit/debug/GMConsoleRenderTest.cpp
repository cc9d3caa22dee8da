// The expanded console drawn over the park in a real GL window (under a display): the window's
// rectangle is covered by the console's dark panel with light text, Chinese labels included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "ConsoleFixture.h"
#include "engine/immediate/gl/GlImmediateBackend.h"
#include "engine/render/Camera.h"
#include "kit/bridge/AdsManager.h"
#include "engine/render/gl/GlRenderer.h"

namespace {

struct Frame {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    // Luma of the pixel at (x, y), screen pixels with the origin bottom-left.
    int Luma(int x, int y) const {
        const std::uint8_t* p = &rgba[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
        return (p[0] * 3 + p[1] * 6 + p[2]) / 10;
    }
};

class ConsoleRender : public console_testing::ConsoleWorld {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display: run under Xvfb";
        engine::WindowOptions o;
        o.fitToDisplay = false;
        o.vsync = false;
        renderer = engine::GlRenderer::Create(o);
        if (!renderer) GTEST_SKIP() << "no OpenGL 3.3 context on this display";
        engine::Screen::SetResolution(renderer->PixelWidth(), renderer->PixelHeight());
        engine::immediate::ImmediateLayer::SetBackendFactory(
            [] { return engine::immediate::CreateGlBackend(); });
        renderer->SetOverlay([](int width, int height) {
            if (auto* layer = engine::immediate::ImmediateLayer::Current())
                layer->Render(width, height);
        });
        loop.AddHook(
            engine::FramePhase::Render,
            [this] {
                if (auto* camera = engine::Camera::Main())
                    renderer->Render(&scene, *camera, &ui->GetDrawList());
            },
            1000);
    }
    void TearDown() override {
        scene.Clear();
        engine::immediate::ImmediateLayer::Shutdown();
        engine::immediate::ImmediateLayer::SetBackendFactory(nullptr);
    }
    Frame Shot() {
        Frame f;
        f.rgba = renderer->ReadPixels(f.w, f.h);
        return f;
    }
    // Mean luma and the count of light pixels in a rectangle (pixels, origin bottom-left).
    static std::pair<double, int> Region(const Frame& f, int x0, int y0, int x1, int y1) {
        long sum = 0;
        int n = 0, light = 0;
        for (int y = std::max(0, y0); y < std::min(f.h, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(f.w, x1); ++x) {
                const int l = f.Luma(x, y);
                sum += l;
                light += l > 170;
                ++n;
            }
        }
        return {n ? static_cast<double>(sum) / n : 0.0, light};
    }

    std::unique_ptr<engine::GlRenderer> renderer;
};

TEST_F(ConsoleRender, TheExpandedConsoleCoversItsRectangleWithChineseLabels) {
    Vantor::GMManager* gm = StartConsole();
    ASSERT_NE(gm, nullptr);
    Vantor::KitServices::AddGMDrawer(Vantor::AdsManager::RegisterGMHelper);
    const float scale = Vantor::GMManager::GuiScaleFor(static_cast<float>(renderer->PixelHeight()));
    const int x0 = static_cast<int>(100 * scale), x1 = static_cast<int>(460 * scale);
    const int top = renderer->PixelHeight() - static_cast<int>(10 * scale);
    const int bottom = renderer->PixelHeight() - static_cast<int>(770 * scale);
    const Frame before = Shot();
    const auto park = Region(before, x0 + 4, bottom + 4, x1 - 4, top - 4);

    gm->OnGMClick();
    Step(2);
    ASSERT_TRUE(Press("FPS:"));
    Step(3);
    ASSERT_TRUE(gm->Expanded());
    const Frame after = Shot();
    const auto console = Region(after, x0 + 4, bottom + 4, x1 - 4, top - 4);
    // The console's dark panel in place of the bright park, with its light text on it.
    EXPECT_LT(console.first, park.first - 40) << "park " << park.first << ", console "
                                              << console.first;
    EXPECT_LT(console.first, 80.0);
    EXPECT_GT(console.second, 500);
    // Outside the window the park still shows (dimmed by the background, not covered).
    const auto outside = Region(after, x1 + 20, bottom, renderer->PixelWidth(), top);
    EXPECT_GT(outside.first, console.first);

    // A Chinese button label: its glyphs are in the atlas and drawn as light strokes.
    for (const char32_t cp : {U'显', U'示', U'隐', U'藏', U'统', U'计', U'广', U'告'})
        EXPECT_TRUE(Context().HasGlyph(cp)) << static_cast<int>(cp);
    const auto label = Context().ItemCentre("开/关 所有广告");
    ASSERT_TRUE(label.has_value());
    const auto strokes = Region(after, static_cast<int>(label->x) - 50, static_cast<int>(label->y) - 8,
                                static_cast<int>(label->x) + 50, static_cast<int>(label->y) + 8);
    EXPECT_GT(strokes.second, 40) << "the label's glyphs are not drawn";
}

}  // namespace
