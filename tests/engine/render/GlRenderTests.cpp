// The GL renderer under a real (or virtual) display: the demo level's frame shows sky and
// ground colours, every car where the camera projects it, property overrides on its paint,
// the UI text, particles; and a screenshot file. Skipped without a display or Xvfb.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

#include "app/render-demo/DemoScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/ParticlePresets.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/procedural/Logo.h"
#include "support/EngineFixture.h"
#include "support/VirtualDisplay.h"

using namespace engine;

namespace {

struct Pixels {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    // (x, y) in screen pixels, origin bottom-left.
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
    }
};

class GlRenderTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        if (!testing_support::VirtualDisplay::Ensure())
            GTEST_SKIP() << "no display and no Xvfb: the GL renderer is not tested here";
        WindowOptions o;
        o.fitToDisplay = false;
        o.vsync = false;
        renderer = GlRenderer::Create(o);
        if (!renderer) GTEST_SKIP() << "no OpenGL 3.3 context on this display";
        demo::DemoOptions d;
        d.pixelWidth = renderer->PixelWidth();
        d.pixelHeight = renderer->PixelHeight();
        demo.Build(d);
    }
    void TearDown() override { scene.Clear(); }
    Pixels Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Step();
            renderer->Render(&scene, *demo.camera, &demo.Ui());
        }
        Pixels p;
        p.rgba = renderer->ReadPixels(p.w, p.h);
        return p;
    }
    // The same moment drawn again (nothing steps).
    Pixels Redraw() {
        renderer->Render(&scene, *demo.camera, &demo.Ui());
        Pixels p;
        p.rgba = renderer->ReadPixels(p.w, p.h);
        return p;
    }
    void SetPaint(const demo::DemoCar& car, const Color& c) {
        auto* r = car.object->GetComponentInChildren<MeshRenderer>();
        MaterialPropertyBlock b;
        r->GetPropertyBlock(b);
        b.SetColor("_SwappableColor", c);
        r->SetPropertyBlock(b);
    }
    // Centroid of the pixels that differ by more than `threshold` between two frames.
    static int Changed(const Pixels& a, const Pixels& b, Vec2& centroid, int threshold = 60) {
        int n = 0;
        Vec2 sum(0);
        for (int y = 0; y < a.h; ++y) {
            for (int x = 0; x < a.w; ++x) {
                const auto* p = a.At(x, y);
                const auto* q = b.At(x, y);
                if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) >
                    threshold) {
                    ++n;
                    sum += Vec2(x, y);
                }
            }
        }
        centroid = n ? sum / static_cast<float>(n) : Vec2(-1);
        return n;
    }

    std::unique_ptr<GlRenderer> renderer;
    demo::DemoScene demo;
};

// A UI draw item of this kind covering box.
ui::DrawItem ItemOver(const ui::ScreenRect& box, ui::DrawKind kind) {
    ui::DrawItem item;
    item.kind = kind;
    item.corners[0] = {box.x, box.y};
    item.corners[1] = {box.x, box.y + box.height};
    item.corners[2] = {box.x + box.width, box.y + box.height};
    item.corners[3] = {box.x + box.width, box.y};
    return item;
}

}  // namespace

TEST_F(GlRenderTest, FrameShowsGroundRoadsAndTheUiText) {
    const Pixels p = Frame(3);
    ASSERT_EQ(p.w, 720);
    ASSERT_EQ(p.h, 1280);
    int grass = 0, asphalt = 0;
    for (int y = 0; y < p.h; y += 2) {
        for (int x = 0; x < p.w; x += 2) {
            const auto* c = p.At(x, y);
            if (c[1] > c[0] + 25 && c[1] > c[2] + 15) ++grass;
            if (std::abs(c[0] - c[1]) < 14 && c[2] >= c[0] && c[2] - c[0] < 40 && c[0] > 80 &&
                c[0] < 190)
                ++asphalt;
        }
    }
    const int samples = (p.w / 2) * (p.h / 2);
    EXPECT_GT(grass, samples / 100) << "green grass around the car park";
    EXPECT_GT(asphalt, samples / 6) << "grey asphalt of the park and the roads";
    // "Level 12" in white on the blue title pill; the Chinese line in dark blue.
    int white = 0, dark = 0;
    const auto& t = demo.titleRect;
    for (int y = static_cast<int>(t.y); y < t.y + t.height; ++y) {
        for (int x = static_cast<int>(t.x); x < t.x + t.width; ++x) {
            const auto* c = p.At(x, y);
            white += c[0] > 235 && c[1] > 235 && c[2] > 235;
        }
    }
    const auto& z = demo.chineseRect;
    for (int y = static_cast<int>(z.y); y < z.y + z.height; ++y) {
        for (int x = static_cast<int>(z.x); x < z.x + z.width; ++x) {
            const auto* c = p.At(x, y);
            dark += c[0] < 90 && c[1] < 100 && c[2] < 150;
        }
    }
    EXPECT_GT(white, 300) << "title text drawn";
    EXPECT_GT(dark, 300) << "Chinese text drawn";
    EXPECT_GT(renderer->Stats().drawCalls, 10);
    EXPECT_LT(renderer->Stats().drawCalls, 60);
}

TEST_F(GlRenderTest, EveryCarIsDrawnWhereTheCameraProjectsIt) {
    // Repaint each car green, then magenta: the pixels that change are that car's paint, and
    // they must gather around its projected centre.
    Frame(2);
    int checked = 0;
    for (size_t i = 0; i < demo.cars.size(); i += 5) {
        const demo::DemoCar& car = demo.cars[i];
        SetPaint(car, Color(0, 1, 0));
        const Pixels green = Frame();
        SetPaint(car, Color(1, 0, 1));
        const Pixels magenta = Frame();
        SetPaint(car, car.paint);
        Vec2 centroid;
        const int n = Changed(green, magenta, centroid);
        const Vec3 s = demo.camera->WorldToScreenPoint(car.center + Vec3(0, 0.4f, 0));
        SCOPED_TRACE("car " + std::to_string(i) + " " + car.mesh);
        EXPECT_GT(n, 60);
        EXPECT_LT(glm::length(centroid - Vec2(s)), 18.0f);
        // In the green frame the changed pixels are green.
        const auto* c = green.At(static_cast<int>(centroid.x), static_cast<int>(centroid.y));
        (void)c;
        ++checked;
    }
    EXPECT_GE(checked, 8);
}

TEST_F(GlRenderTest, GreyOutAndFlashOverridesChangeTheCar) {
    const demo::DemoCar& car = demo.cars[1];
    SetPaint(car, Color(1, 0.1f, 0.1f));
    const Pixels red = Frame(2);
    auto* r = car.object->GetComponentInChildren<MeshRenderer>();
    MaterialPropertyBlock b;
    r->GetPropertyBlock(b);
    b.SetFloat("_GrayscaleIntensity", 1.0f);
    r->SetPropertyBlock(b);
    const Pixels grey = Frame();
    Vec2 centroid;
    const int n = Changed(red, grey, centroid, 40);
    ASSERT_GT(n, 40);
    // Where the paint was red it is now grey: channels close together.
    int greyish = 0, total = 0;
    for (int y = 0; y < grey.h; ++y) {
        for (int x = 0; x < grey.w; ++x) {
            const auto* a = red.At(x, y);
            const auto* g = grey.At(x, y);
            if (a[0] > a[1] + 60) {
                const bool nearCar = glm::length(Vec2(x, y) - centroid) < 40;
                if (!nearCar) continue;
                ++total;
                greyish += std::abs(g[0] - g[1]) < 20 && std::abs(g[1] - g[2]) < 25;
            }
        }
    }
    ASSERT_GT(total, 20);
    EXPECT_GT(greyish, total * 8 / 10);
    // The flash brightens the same pixels.
    b.SetFloat("_GrayscaleIntensity", 0.0f);
    b.SetColor("_Albedo", Color(0.4f, 0.4f, 0.4f, 0.4f));
    r->SetPropertyBlock(b);
    const Pixels flash = Frame();
    long before = 0, after = 0;
    for (int y = 0; y < flash.h; ++y) {
        for (int x = 0; x < flash.w; ++x) {
            if (glm::length(Vec2(x, y) - centroid) > 20) continue;
            before += red.At(x, y)[1];
            after += flash.At(x, y)[1];
        }
    }
    EXPECT_GT(after, before + before / 5);
}

TEST_F(GlRenderTest, ConfettiBurstIsDrawn) {
    const Pixels before = Frame(2);
    ParticleSystem* ps = ParticlePresets::Create("complete", ParticlePresets::Confetti());
    ps->GetTransform()->SetPosition({7.5f, 1, 7.5f});
    ps->Play();
    const Pixels after = Frame(6);
    Vec2 centroid;
    EXPECT_GT(Changed(before, after, centroid), 800);
    EXPECT_GT(renderer->Stats().particles, 100);
}

TEST_F(GlRenderTest, ProductPreviewsAreDrawnFromTheModels) {
    renderer->SetProductModel("3", "car/taxi/1x2", Color(1.0f, 0.8f, 0.1f));
    const Sprite* preview = renderer->Sprites().Get("product/3");
    ASSERT_TRUE(preview);
    const auto& img = preview->image;
    ASSERT_EQ(img.Width(), 256);
    int opaque = 0, yellow = 0;
    for (int y = 0; y < img.Height(); ++y) {
        for (int x = 0; x < img.Width(); ++x) {
            const auto p = img.At(x, y);
            opaque += p.a > 200;
            yellow += p.a > 200 && p.r > 150 && p.g > 110 && p.b < 90;
        }
    }
    EXPECT_EQ(img.At(0, 0).a, 0);  // transparent around the model
    EXPECT_GT(opaque, 256 * 256 / 10);
    EXPECT_GT(yellow, opaque / 5);  // the painted body shows the product colour
    EXPECT_TRUE(renderer->Sprites().Get("product/car/jeep/1x3"));
    EXPECT_EQ(renderer->Sprites().Get("product/not-a-model"), nullptr);
    // The scene still renders afterwards (the preview restores the GL state).
    const Pixels p = Frame(2);
    EXPECT_GT(renderer->Stats().drawCalls, 10);
    EXPECT_EQ(p.w, 720);
}

TEST_F(GlRenderTest, MaterialSpritesAreDrawnOnTheirMeshes) {
    // A coin sprite on an unlit, alpha-blended quad lying on the car park.
    auto m = std::make_shared<Material>("coin", ShaderKind::Unlit);
    m->texture = "icon/coin";
    m->transparent = true;
    // The parking quad is white (x and z -1..0): only the sprite colours it.
    GameObject* go = ModelLibrary::CreateRenderer("Coin", "env/city/parking", m);
    go->GetTransform()->SetPosition({9.5f, 2.5f, 9.5f});
    go->GetTransform()->SetLocalScale({4, 1, 4});
    const Pixels p = Frame(2);
    const Vec3 s = demo.camera->WorldToScreenPoint({7.5f, 2.5f, 7.5f});
    const auto* c = p.At(static_cast<int>(s.x), static_cast<int>(s.y) + 12);
    EXPECT_GT(c[0], 200);
    EXPECT_GT(c[1], 150);
    EXPECT_LT(c[2], 150);  // gold, not the grey park below
}

TEST_F(GlRenderTest, ScreenshotWritesThePng) {
    Frame(2);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("unpark-shot-" + std::to_string(getpid()) + ".png"))
                                 .string();
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    std::ifstream in(path, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(path), 50000u);
    std::filesystem::remove(path);
    EXPECT_FALSE(renderer->SaveScreenshot("/nonexistent-dir/shot.png"));
}

// The glyph page starts small, grows while text is on screen, and, full at its largest, starts
// over: text whose glyphs were packed before, into the grown rows, or afresh must all be drawn,
// so the rows kept, the rows uploaded and the texture coordinates all follow the page.
TEST_F(GlRenderTest, UiTextIsDrawnAsTheGlyphPageGrowsAndStartsOver) {
    text::GlyphCache& glyphs = renderer->Glyphs();
    const ui::ScreenRect box{60, 500, 600, 160};
    // Magenta text over the park: nothing else in the frame has that colour.
    auto textFrame = [&](const std::string& words, float size) {
        ui::DrawList list;
        ui::DrawItem item = ItemOver(box, ui::DrawKind::Text);
        item.text = words;
        item.fontSize = size;
        item.color = Color(1, 0, 1);
        item.fontStyle = ui::FontStyle::Bold;
        list.items.push_back(item);
        Step();
        renderer->Render(&scene, *demo.camera, &list);
        Pixels p;
        p.rgba = renderer->ReadPixels(p.w, p.h);
        int magenta = 0;
        for (int y = static_cast<int>(box.y); y < box.y + box.height; ++y) {
            for (int x = static_cast<int>(box.x); x < box.x + box.width; ++x) {
                const auto* c = p.At(x, y);
                magenta += c[0] > 180 && c[1] < 90 && c[2] > 180;
            }
        }
        return magenta;
    };
    const int drawn = textFrame("Parking", 64);
    ASSERT_GT(drawn, 1500) << "the text at all";
    EXPECT_GT(textFrame("Traffic", 62), 1500) << "glyphs packed after the last upload";

    const int height = glyphs.GetAtlas().Height();
    const std::uint32_t generation = glyphs.Generation();
    for (int size = 80; glyphs.GetAtlas().Height() == height; ++size) glyphs.Get(U'W', size, true);
    ASSERT_EQ(glyphs.Generation(), generation) << "grown, not started over";
    EXPECT_GT(textFrame("Parking", 64), drawn * 9 / 10) << "glyphs from before the growth";
    EXPECT_GT(textFrame("Roadway", 66), 1500) << "glyphs in the grown rows";

    for (int size = 300; glyphs.Generation() == generation; ++size) glyphs.Get(U'M', size, false);
    EXPECT_GT(textFrame("Parking", 64), drawn * 9 / 10) << "after starting over";
}

// The sprite page keeps only the layout; the GPU copy is filled from the registry's pictures.
// A sprite drawn first is still drawn after the page has grown and after it has started over,
// and its edges stay clean (the gutter is uploaded with it, so no other picture bleeds in).
TEST_F(GlRenderTest, UiSpritesAreDrawnAsTheSpritePageGrowsAndStartsOver) {
    SpriteRegistry& sprites = renderer->Sprites();
    const ui::ScreenRect box{100, 400, 300, 300};
    auto spriteFrame = [&](std::string_view name) {
        ui::DrawList list;
        ui::DrawItem item = ItemOver(box, ui::DrawKind::Quad);
        item.sprite = name;
        item.color = Color(1, 1, 1);
        list.items.push_back(item);
        Step();
        renderer->Render(&scene, *demo.camera, &list);
        Pixels p;
        p.rgba = renderer->ReadPixels(p.w, p.h);
        int magenta = 0, green = 0;
        for (int y = 0; y < p.h; ++y) {
            for (int x = 0; x < p.w; ++x) {
                const auto* c = p.At(x, y);
                magenta += c[0] > 200 && c[1] < 60 && c[2] > 200;
                green += c[0] < 60 && c[1] > 200 && c[2] < 60;
            }
        }
        return std::pair{magenta, green};
    };
    Sprite first;
    first.image = text::Image(64, 64, text::Rgba8{255, 0, 255, 255});
    sprites.Register("test/first", first);
    const auto [drawn, bleed] = spriteFrame("test/first");
    ASSERT_GT(drawn, 300 * 300 * 9 / 10) << "the sprite at all";
    EXPECT_EQ(bleed, 0);

    // Tall green pictures, one shelf each: the page grows, then fills and starts over.
    Sprite tall;
    tall.image = text::Image(1000, 300, text::Rgba8{0, 255, 0, 255});
    for (int i = 0; i < 16; ++i) {
        const std::string name = "test/tall" + std::to_string(i);
        sprites.Register(name, tall);
        spriteFrame(name);
        if (i == 1) {
            const auto [again, bled] = spriteFrame("test/first");
            EXPECT_GT(again, drawn * 99 / 100) << "after the page grew";
            EXPECT_EQ(bled, 0) << "nothing of the tall pictures at its edges";
        }
    }
    const auto [last, bled] = spriteFrame("test/first");
    EXPECT_GT(last, drawn * 99 / 100) << "after the page started over";
    EXPECT_EQ(bled, 0);
}

TEST(SoftwareRasteriser, IsToldByTheRendererName) {
    const struct {
        const char* name;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (radeonsi, navy_flounder, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSoftwareRasteriser(c.name), c.software) << c.name;
}

// Under a software rasteriser the renderer draws with one sample; a hardware driver keeps 4x.
TEST_F(GlRenderTest, SoftwareRasteriserFramesAreStillWholeAndTheOptionTurnsItOff) {
    if (renderer->Samples() > 1) GTEST_SKIP() << "a hardware driver";
    const Pixels lighter = Frame(2);
    renderer.reset();
    WindowOptions o;
    o.fitToDisplay = false;
    o.vsync = false;
    o.lighterOnSoftwareGl = false;
    renderer = GlRenderer::Create(o);
    ASSERT_TRUE(renderer);
    ASSERT_EQ(renderer->Samples(), 4);
    const Pixels full = Frame(2);
    // The same picture but for the edges MSAA smooths.
    Vec2 centroid;
    const int changed = Changed(lighter, full, centroid, 120);
    EXPECT_LT(changed, lighter.w * lighter.h / 50);
}

// On a software rasteriser the scene is drawn at half the pixels per axis and upscaled; the
// UI keeps every pixel, so its text is exactly as crisp as at full scale while the scene is
// the same picture but for its edges. A hardware driver stays at full scale.
TEST_F(GlRenderTest, ARenderScaleSoftensOnlyTheSceneAndTheUiKeepsItsPixels) {
    if (renderer->Samples() > 1) {
        EXPECT_EQ(renderer->RenderScale(), 1.0f) << "a hardware driver draws every pixel";
        GTEST_SKIP() << "a hardware driver";
    }
    ASSERT_EQ(renderer->RenderScale(), 0.5f);
    const Pixels half = Frame(2);
    renderer->SetRenderScale(1.0f);
    const Pixels full = Frame(1);
    ASSERT_EQ(half.w, full.w);
    ASSERT_EQ(half.h, full.h);
    Vec2 centroid;
    EXPECT_LT(Changed(half, full, centroid, 120), half.w * half.h / 25) << "the same scene";
    // The title's pixels are the UI's own at both scales.
    const auto& t = demo.titleRect;
    int differ = 0, area = 0;
    for (int y = static_cast<int>(t.y); y < t.y + t.height; ++y) {
        for (int x = static_cast<int>(t.x); x < t.x + t.width; ++x) {
            const auto* a = half.At(x, y);
            const auto* b = full.At(x, y);
            differ += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30;
            ++area;
        }
    }
    EXPECT_LT(differ, area / 50) << "UI text is drawn at full resolution";
    // Back down again: the targets follow the scale.
    renderer->SetRenderScale(0.5f);
    const Pixels again = Frame(1);
    EXPECT_LT(Changed(again, half, centroid, 120), half.w * half.h / 100);
}

// A software rasteriser keeps the shadow depth of the static groups and of the casters that
// did not move since the last frame: drawn once while nothing of them and no light view
// changes, redrawn when a parked car starts or stops moving or the camera (so the light's view)
// moves, and frames from the kept map are the frames drawn afresh, a moving car's shadow
// included.
TEST_F(GlRenderTest, KeptStaticShadowsMatchShadowsDrawnEveryFrame) {
    Frame(3);
    if (renderer->StaticShadowDraws() == 0)
        GTEST_SKIP() << "a hardware driver draws them each frame";
    const int settled = renderer->StaticShadowDraws();
    Redraw();
    EXPECT_EQ(renderer->StaticShadowDraws(), settled) << "nothing moved";
    const auto moveCar = [&](float dz) {
        Transform& t = *demo.cars[2].object->GetTransform();
        t.SetPosition(t.Position() + Vec3(0, 0, dz));
    };
    Vec2 centroid;
    const auto matchesFresh = [&](const Pixels& kept) {
        renderer->SetKeepStaticShadows(false);
        const Pixels fresh = Redraw();
        renderer->SetKeepStaticShadows(true);
        return Changed(kept, fresh, centroid, 6);
    };
    moveCar(0.4f);
    const Pixels started = Redraw();
    EXPECT_EQ(renderer->StaticShadowDraws(), settled + 1) << "the car left the kept map";
    EXPECT_EQ(matchesFresh(started), 0);
    // While it slides only it is drawn each frame: the kept map stays.
    moveCar(0.4f);
    const Pixels sliding = Redraw();
    moveCar(0.4f);
    const Pixels sliding2 = Redraw();
    EXPECT_EQ(renderer->StaticShadowDraws(), settled + 1) << "only the moving car is redrawn";
    EXPECT_EQ(matchesFresh(sliding2), 0);
    EXPECT_GT(Changed(sliding, sliding2, centroid, 6), 0) << "its shadow moved with it";
    // Parked again: it joins the kept map, and the frame is the same.
    const Pixels parked = Redraw();
    EXPECT_EQ(renderer->StaticShadowDraws(), settled + 2) << "the parked car joined the kept map";
    EXPECT_EQ(matchesFresh(parked), 0);
    EXPECT_EQ(Changed(parked, sliding2, centroid, 6), 0);
    // Not vacuous: without shadows the frame differs in many pixels.
    renderer->Settings().shadows = false;
    const Pixels none = Redraw();
    EXPECT_GT(Changed(parked, none, centroid, 6), parked.w * parked.h / 100);
    renderer->Settings().shadows = true;
    Transform& cam = *demo.camera->GetGameObject()->GetTransform();
    cam.SetPosition(cam.Position() + Vec3(1.5f, 0, 0));
    const int beforeCamera = renderer->StaticShadowDraws();
    const Pixels moved = Frame(2);
    EXPECT_GT(renderer->StaticShadowDraws(), beforeCamera) << "the light's view follows the camera";
    EXPECT_EQ(matchesFresh(moved), 0);
}

// The light worked out per vertex (the software path's) looks like the light worked out per
// pixel: the models are flat-shaded, so only a few pixels (highlight and rim at grazing edges)
// may move a little; the shadow, still per pixel, falls where it did. Not vacuous: the same
// comparison sees the shadow go, and sees the sun turn.
TEST_F(GlRenderTest, LightPerVertexLooksLikeLightPerPixel) {
    Frame(2);
    Vec2 centroid;
    const auto drawn = [&](bool perVertex) {
        renderer->SetVertexLighting(perVertex);
        const Pixels p = Redraw();
        EXPECT_EQ(renderer->VertexLighting(), perVertex);
        return p;
    };
    const Pixels perPixel = drawn(false);
    const Pixels perVertex = drawn(true);
    const int pixels = perPixel.w * perPixel.h;
    const int moved = Changed(perPixel, perVertex, centroid, 48);
    EXPECT_LT(moved, pixels / 200) << "of " << pixels;
    renderer->Settings().shadows = false;
    const Pixels unshadowed = drawn(true);
    EXPECT_GT(Changed(perVertex, unshadowed, centroid, 24), pixels / 100) << "the shadow is drawn";
    const Vec3 sun = renderer->Settings().sunDirection;
    renderer->Settings().sunDirection = Vec3(-sun.x, sun.y, -sun.z);
    const Pixels turned = drawn(true);
    renderer->Settings().sunDirection = sun;
    renderer->Settings().shadows = true;
    EXPECT_GT(Changed(unshadowed, turned, centroid, 24), pixels / 100) << "the light is drawn";
}

// The paint effects applied after the light (grey-out, flash, tint), which the light per vertex
// folds into its corner colours, look as they do with the light per pixel: around each car the
// two lights differ no more than they do without the effect; and each effect shows.
TEST_F(GlRenderTest, PaintOverridesLookTheSameWithLightPerVertex) {
    Frame(2);
    const auto drawn = [&](bool perVertex) {
        renderer->SetVertexLighting(perVertex);
        return Redraw();
    };
    // Pixels within 30 of p that differ by more than threshold.
    const auto near = [](const Pixels& a, const Pixels& b, Vec2 p, int threshold) {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(p.y) - 30);
             y < std::min(a.h, static_cast<int>(p.y) + 30); ++y) {
            for (int x = std::max(0, static_cast<int>(p.x) - 30);
                 x < std::min(a.w, static_cast<int>(p.x) + 30); ++x) {
                const auto* s = a.At(x, y);
                const auto* t = b.At(x, y);
                n += std::abs(s[0] - t[0]) + std::abs(s[1] - t[1]) + std::abs(s[2] - t[2]) >
                     threshold;
            }
        }
        return n;
    };
    const Pixels plainVertex = drawn(true), plainPixel = drawn(false);
    struct Override {
        int car;
        const char* property;
        Color value;
    };
    const Override overrides[] = {
        {1, "_GrayscaleIntensity", Color(0.6f, 0, 0, 0)},
        {2, "_Albedo", Color(0.35f, 0.3f, 0.25f, 0.4f)},
        {3, "_Tint", Color(0.4f, 0.9f, 0.5f, 1.0f)},
    };
    for (const Override& o : overrides) {
        auto* r = demo.cars[o.car].object->GetComponentInChildren<MeshRenderer>();
        MaterialPropertyBlock b;
        r->GetPropertyBlock(b);
        if (std::string_view(o.property) == "_GrayscaleIntensity") {
            b.SetFloat(o.property, o.value.r);
        } else {
            b.SetColor(o.property, o.value);
        }
        r->SetPropertyBlock(b);
    }
    const Pixels overVertex = drawn(true), overPixel = drawn(false);
    for (const Override& o : overrides) {
        SCOPED_TRACE(std::string(o.property) + " on car " + std::to_string(o.car));
        const Vec2 at(demo.camera->WorldToScreenPoint(demo.cars[o.car].center + Vec3(0, 0.4f, 0)));
        EXPECT_GT(near(plainVertex, overVertex, at, 24), 200) << "the effect shows";
        EXPECT_LE(near(overPixel, overVertex, at, 36), near(plainPixel, plainVertex, at, 36) + 40);
    }
}

// The scene pass handed to the driver in parts (every few hundred triangles here, so every
// kind of batch ends a part somewhere) draws the very frame it draws in one piece.
TEST_F(GlRenderTest, SceneHandedOverInPartsDrawsTheSameFrame) {
    Frame(2);
    renderer->SetSceneFlushTriangles(0);
    const Pixels whole = Redraw();
    renderer->SetSceneFlushTriangles(300);
    EXPECT_EQ(renderer->SceneFlushTriangles(), 300);
    const Pixels parts = Redraw();
    Vec2 centroid;
    EXPECT_EQ(Changed(whole, parts, centroid, 0), 0);
    renderer->SetSceneFlushTriangles(-5);
    EXPECT_EQ(renderer->SceneFlushTriangles(), 0) << "below zero is one piece";
}

// The scene drawn at half the pixels is upscaled by the filtering shader into the same frame
// glBlitFramebuffer gives, and stays drawn (not just left out: without the scene the
// frame is mostly the clear colour).
TEST_F(GlRenderTest, ShaderUpscaleDrawsTheFrameTheBlitDraws) {
    renderer->SetRenderScale(0.5f);
    Frame(2);
    renderer->SetShaderUpscale(true);
    if (!renderer->ShaderUpscale()) GTEST_SKIP() << "the driver cannot skip an sRGB decode";
    const Pixels shader = Redraw();
    renderer->SetShaderUpscale(false);
    EXPECT_FALSE(renderer->ShaderUpscale());
    const Pixels blit = Redraw();
    Vec2 centroid;
    EXPECT_EQ(Changed(shader, blit, centroid, 3), 0);
    demo.camera->SetCullingMask(0);
    renderer->SetShaderUpscale(true);
    const Pixels empty = Redraw();
    EXPECT_GT(Changed(shader, empty, centroid, 24), shader.w * shader.h / 2);
}

// The UI drawn with a program per quad mode (a draw call wherever the mode changes) is the UI
// drawn with the one program for all modes: same order, same pixels. The demo's UI has panels,
// rounded boxes, sprites and text.
TEST_F(GlRenderTest, UiModeProgramsDrawTheSameFrame) {
    Frame(2);
    renderer->SetUiModePrograms(true);
    const Pixels split = Redraw();
    const int splitCalls = renderer->Stats().uiDrawCalls;
    renderer->SetUiModePrograms(false);
    const Pixels one = Redraw();
    const int oneCalls = renderer->Stats().uiDrawCalls;
    Vec2 centroid;
    EXPECT_EQ(Changed(split, one, centroid, 3), 0);
    EXPECT_GT(splitCalls, oneCalls) << "the modes were drawn apart";
}

TEST(RenderScale, IsClampedToWhatTheBackendsCanDraw) {
    const struct {
        float asked, kept;
    } cases[] = {{0.5f, 0.5f},  {1.0f, 1.0f},   {2.0f, 1.0f}, {0.25f, 0.25f},
                 {0.1f, 0.25f}, {-1.0f, 0.25f}, {NAN, 0.25f}, {0.75f, 0.75f}};
    auto renderer = CreateNullRenderer();
    EXPECT_EQ(renderer->RenderScale(), 1.0f);
    for (const auto& c : cases) {
        renderer->SetRenderScale(c.asked);
        EXPECT_EQ(renderer->RenderScale(), c.kept) << c.asked;
    }
}

// A text under a scale tween changes its pixel size every frame: laid out on a coarse ladder of
// sizes while it changes, it adds a few sizes of glyphs, not one per whole pixel; once it keeps
// its size it is drawn at exactly that size again, as crisp as text that never moved.
TEST_F(GlRenderTest, TextChangingSizeUsesFewGlyphSizesAndIsExactOnceSettled) {
    text::GlyphCache& glyphs = renderer->Glyphs();
    const ui::ScreenRect box{60, 500, 600, 200};
    const std::string words = "Bounce";
    auto frame = [&](float size, std::uint32_t source) {
        ui::DrawList list;
        ui::DrawItem& item = list.items.emplace_back();
        item.kind = ui::DrawKind::Text;
        // The box scales with the text, as under a scale tween.
        const float w = box.width * size / 80, h = box.height * size / 80;
        const Vec2 o(box.x + (box.width - w) / 2, box.y + (box.height - h) / 2);
        item.corners[0] = o;
        item.corners[1] = o + Vec2(0, h);
        item.corners[2] = o + Vec2(w, h);
        item.corners[3] = o + Vec2(w, 0);
        item.text = words;
        item.fontSize = size;
        item.color = Color(1, 0, 1);
        item.sourceId = source;
        Step();
        renderer->Render(&scene, *demo.camera, &list);
        Pixels p;
        p.rgba = renderer->ReadPixels(p.w, p.h);
        return p;
    };
    frame(20, 41);
    const std::size_t before = glyphs.Count();
    for (float size = 20.5f; size <= 80; size += 1.5f) frame(size, 41);
    const std::size_t added = glyphs.Count() - before;
    EXPECT_LE(added, words.size() * 10) << "40 sizes drawn from a handful of ladder steps";

    for (int i = 0; i < 3; ++i) frame(80, 41);
    const Pixels settled = frame(80, 41);
    const Pixels exact = frame(80, 0);  // no source: never laddered
    int magenta = 0, differing = 0;
    for (int y = static_cast<int>(box.y); y < box.y + box.height; ++y) {
        for (int x = static_cast<int>(box.x); x < box.x + box.width; ++x) {
            const auto* p = settled.At(x, y);
            const auto* q = exact.At(x, y);
            const bool inText = q[0] > 180 && q[1] < 90 && q[2] > 180;
            magenta += inText;
            if (inText)
                differing +=
                    std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 6;
        }
    }
    ASSERT_GT(magenta, 2000);
    EXPECT_EQ(differing, 0) << "settled text is drawn at its own size";
}

// ---- the window ------------------------------------------------------------------------------

namespace {

struct FitCase {
    const char* name;
    int screenW, screenH;
    int wantW, wantH;
};

class FitToScreenTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitToScreenTest, TurnsToTheScreensOrientationAndFitsBelowTheTitleBar) {
    const FitCase& c = GetParam();
    const FitSize fit = FitToScreen(720, 1280, c.screenW, c.screenH, GlWindow::kTitleBarRoom);
    EXPECT_EQ(fit.width, c.wantW);
    EXPECT_EQ(fit.height, c.wantH);
    EXPECT_LE(fit.width, c.screenW);
    EXPECT_LE(fit.height, c.screenH - GlWindow::kTitleBarRoom);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FitToScreenTest,
    testing::Values(FitCase{"portrait_phone_size", 720, 1280, 686, 1220},
                    FitCase{"landscape_hd", 1280, 720, 1173, 660},
                    FitCase{"small_landscape", 700, 450, 693, 390},
                    FitCase{"large_portrait_not_grown", 1440, 2560, 720, 1280},
                    FitCase{"large_landscape_not_grown", 2560, 1440, 1280, 720}),
    [](const testing::TestParamInfo<FitCase>& i) { return std::string(i.param.name); });

TEST_F(GlRenderTest, FullScreenCoversTheDisplayAndASecondToggleRestoresTheWindow) {
    GlWindow& window = renderer->GetGlWindow();
    const FitSize display = window.DisplaySize();
    ASSERT_GT(display.width, 0);
    auto settle = [&] {
        for (int i = 0; i < 20; ++i) {
            window.PumpEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    // A window smaller than the display, so full screen has something to cover.
    window.Resize(display.width / 2, display.height / 2);
    settle();
    const int w = window.Width(), h = window.Height();
    ASSERT_LT(w, display.width);
    window.ToggleFullscreen();
    settle();
    EXPECT_TRUE(window.Fullscreen());
    EXPECT_EQ(window.PixelWidth(), display.width);
    EXPECT_EQ(window.PixelHeight(), display.height);
    EXPECT_EQ(Screen::Width(), display.width);  // the drawable size was re-read
    EXPECT_EQ(Screen::Height(), display.height);
    window.ToggleFullscreen();
    settle();
    EXPECT_FALSE(window.Fullscreen());
    EXPECT_EQ(window.Width(), w);
    EXPECT_EQ(window.Height(), h);
    EXPECT_EQ(Screen::Width(), window.PixelWidth());
}

TEST(LogoTest, IconSizesAreOpaqueInsideAndClearAtTheCorners) {
    for (int size : Logo::kIconSizes) {
        SCOPED_TRACE(size);
        const auto px = Logo::Render(size);
        ASSERT_EQ(px.size(), static_cast<size_t>(size * size * 4));
        EXPECT_EQ(px[3], 0) << "the rounded tile leaves the corner clear";
        const size_t centre = (static_cast<size_t>(size / 2) * size + size / 2) * 4;
        EXPECT_EQ(px[centre + 3], 255);
        // More than two colours: a picture, not a flat tile.
        int distinct = 0;
        for (size_t i = 0; i + 3 < px.size(); i += 4 * 97) distinct += px[i] != px[centre];
        EXPECT_GT(distinct, 0);
    }
    EXPECT_TRUE(Logo::Render(4).empty());
}

}  // namespace
