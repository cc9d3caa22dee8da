// ImmediateContext: one Dear ImGui context for one window. It hears the engine's input (so
// scripted presses in the input queue reach its widgets as the mouse does), claims presses
// that land on one of its windows (the UI and the park never see them), keeps a font atlas of
// exactly the glyphs its texts use (CJK included), and draws at a uniform scale: widgets are
// laid out in design units and drawn at `scale` pixels per unit.
//
// Index: life - frame - fonts - windows.
#pragma once

#include <imgui.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/immediate/ImmediateBackend.h"
#include "engine/input/InputListener.h"

namespace engine::immediate {

class ImmediateContext : public InputListener {
public:
    // Hears input ahead of the UI (order below the UI bridge's).
    static constexpr int INPUT_ORDER = -200;
    // Design size of the text in units.
    static constexpr float FONT_SIZE = 15.0f;

    // ---- life --------------------------------------------------------------------------------
    explicit ImmediateContext(std::unique_ptr<ImmediateBackend> backend);
    ~ImmediateContext() override;
    ImmediateContext(const ImmediateContext&) = delete;
    ImmediateContext& operator=(const ImmediateContext&) = delete;

    // ImGui contexts alive in the process (a build without the console makes none).
    static int LiveCount();

    // ---- frame -------------------------------------------------------------------------------
    // Starts a frame over a screen of width x height pixels: makes the context current, feeds
    // the input heard since the last frame, rebuilds the atlas when it must.
    void BeginFrame(int width, int height, float deltaSeconds);
    // Ends it: draw data ready, window rectangles kept for the next frame's presses.
    void EndFrame();
    bool InFrame() const { return inFrame_; }
    // Draws the last ended frame into a target of width x height pixels (nothing when no
    // frame was built).
    void Render(int width, int height);
    // Forgets the last frame's draw data and windows (a frame that was skipped).
    void Skip();
    // Pixels per design unit.
    void SetScale(float scale);
    float Scale() const { return scale_; }

    // ---- fonts -------------------------------------------------------------------------------
    // Makes sure the atlas has every glyph of the text (from the next frame on). Cheap when it
    // has them; call it with every text drawn.
    void UseGlyphs(std::string_view utf8);
    bool HasGlyph(char32_t cp) const { return glyphs_.count(cp) > 0; }
    int AtlasBuilds() const { return atlasBuilds_; }

    // ---- windows -----------------------------------------------------------------------------
    // Remembers the last item's rectangle under its label (inside a frame), so scripts and
    // tests can find a button on the screen.
    void NoteItem(std::string_view label);
    // The centre of the item noted under `label` in the last frame (pixels, origin bottom-left).
    std::optional<Vec2> ItemCentre(std::string_view label) const;

    // Whether a screen position (pixels, origin bottom-left) lies on a window drawn last frame.
    bool IsOverWindow(const Vec2& position) const;

    // Input (InputListener).
    void OnPointerDown(const PointerEvent& e) override;
    bool ClaimsPress(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerMove(const PointerEvent& e) override;

    ImGuiContext* Raw() const { return context_; }

private:
    struct Rect {
        float x0, y0, x1, y1;  // pixels, origin top-left
    };
    void BuildAtlas();
    ImVec2 ToImGui(const Vec2& p) const;

    ImGuiContext* context_ = nullptr;
    std::unique_ptr<ImmediateBackend> backend_;
    float scale_ = 1.0f;
    float atlasScale_ = 0.0f;  // the scale the atlas was rasterised for
    int screenHeight_ = 0;
    bool inFrame_ = false;
    bool hasDrawData_ = false;
    std::set<char32_t> glyphs_;
    bool glyphsDirty_ = true;
    std::vector<ImWchar> ranges_;
    std::string fontPath_;
    int atlasBuilds_ = 0;
    std::vector<Rect> windows_;
    std::map<std::string, Rect, std::less<>> items_, itemsBuilding_;
    // Pointer 0 as heard since the last frame.
    Vec2 pointer_{-1.0e6f, -1.0e6f};
    bool held_ = false;
    bool pressedSinceFrame_ = false;
};

}  // namespace engine::immediate
