// The immediate-mode layer headless: frames only when a drawer wants one, a button pressed
// through the input queue, presses on its windows kept from later listeners, the glyph atlas.
#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/core/Screen.h"
#include "engine/immediate/ImmediateLayer.h"
#include "engine/input/Input.h"
#include "support/EngineFixture.h"

namespace {

using engine::immediate::ImmediateLayer;

// Hears what reaches the listeners after the immediate layer (where the UI listens).
struct Behind : engine::InputListener {
    int downs = 0, ups = 0;
    void OnPointerDown(const engine::PointerEvent&) override { ++downs; }
    void OnPointerUp(const engine::PointerEvent&) override { ++ups; }
};

class ImmediateTest : public testing_support::EngineFixture {
protected:
    ImmediateTest() {
        engine::Input::Reset();
        engine::Input::Install(loop);
        engine::Screen::SetResolution(720, 1280);
        engine::Input::AddListener(&behind, -100);
    }
    ~ImmediateTest() override {
        ImmediateLayer::Shutdown();
        engine::Input::Reset();
        engine::Screen::Reset();
    }
    void Tap(engine::Vec2 at) {
        engine::InputQueue::Main().PointerMove(at);
        engine::InputQueue::Main().Tap(at, engine::Time::FrameCount() + 1);
        Step(3);
    }

    Behind behind;
    bool shown = true;
    int clicks = 0;
};

TEST_F(ImmediateTest, NoContextUntilAskedAndNoFrameWhileNothingIsShown) {
    EXPECT_EQ(engine::immediate::ImmediateContext::LiveCount(), 0);
    ImmediateLayer& layer = ImmediateLayer::Acquire();
    EXPECT_EQ(engine::immediate::ImmediateContext::LiveCount(), 1);
    EXPECT_EQ(&ImmediateLayer::Acquire(), &layer);  // one per window
    layer.AddDrawer([this] { return shown; }, [] {
        ImGui::Begin("w");
        ImGui::End();
    });
    shown = false;
    Step(5);
    EXPECT_EQ(layer.FramesBuilt(), 0);
    shown = true;
    Step(5);
    EXPECT_EQ(layer.FramesBuilt(), 5);
    ImmediateLayer::Shutdown();
    EXPECT_EQ(engine::immediate::ImmediateContext::LiveCount(), 0);
}

TEST_F(ImmediateTest, AButtonTappedThroughTheQueueClicksAndThePressStopsThere) {
    ImmediateLayer& layer = ImmediateLayer::Acquire();
    layer.Context().SetScale(2.0f);
    layer.AddDrawer(nullptr, [this, &layer] {
        ImGui::SetNextWindowPos(ImVec2(10, 10));
        ImGui::SetNextWindowSize(ImVec2(200, 100));
        ImGui::Begin("panel");
        if (ImGui::Button("press me", ImVec2(120, 30))) ++clicks;
        layer.Context().NoteItem("press me");
        ImGui::End();
    });
    Step(2);
    const auto at = layer.Context().ItemCentre("press me");
    ASSERT_TRUE(at.has_value());
    // Design units at scale 2, origin bottom-left: inside the window's 20..420 x 1060..1260.
    EXPECT_GT(at->x, 20);
    EXPECT_LT(at->x, 420);
    EXPECT_GT(at->y, 1060);
    EXPECT_TRUE(layer.Context().IsOverWindow(*at));
    Tap(*at);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(behind.downs, 0);
    EXPECT_EQ(behind.ups, 0);
    // Off the window the press goes on to the UI and the park.
    Tap({600, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(behind.downs, 1);
    EXPECT_EQ(behind.ups, 1);
}

TEST_F(ImmediateTest, TheAtlasGainsTheGlyphsOfNewTextsOnly) {
    ImmediateLayer& layer = ImmediateLayer::Acquire();
    const char* text = "显示/隐藏 UI";
    layer.AddDrawer(nullptr, [&] {
        layer.Context().UseGlyphs(text);
        ImGui::Begin("t");
        ImGui::TextUnformatted(text);
        ImGui::End();
    });
    Step(1);
    const int builds = layer.Context().AtlasBuilds();
    Step(3);
    EXPECT_TRUE(layer.Context().HasGlyph(U'隐'));
    EXPECT_FALSE(layer.Context().HasGlyph(U'龍'));
    EXPECT_EQ(layer.Context().AtlasBuilds(), builds + 1);  // the CJK glyphs once, then none
    text = "龍";
    Step(3);
    EXPECT_TRUE(layer.Context().HasGlyph(U'龍'));
    EXPECT_EQ(layer.Context().AtlasBuilds(), builds + 2);
}

}  // namespace
