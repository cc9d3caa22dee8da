// GlUiPass: draws the UI draw list over the scene: rounded and gradient panels (signed
// distance in the shader), simple, sliced and filled sprites from a sprite atlas, and text
// runs laid out with the glyph cache (colour emoji and inline sprites included).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/text/Atlas.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/DrawList.h"

namespace engine {

class SpriteRegistry;

class GlUiPass {
public:
    GlUiPass(SpriteRegistry& sprites, text::GlyphCache& glyphs);
    ~GlUiPass();
    bool Init();
    // On: a program per quad mode, and a draw call wherever the mode changes (for a software
    // rasteriser, which pays for every branch of the one program in every pixel).
    void SetModePrograms(bool on) { modePrograms_ = on; }
    // Draws into the bound framebuffer of width x height pixels; returns the draw calls made.
    int Draw(const ui::DrawList& list, int width, int height);

private:
    struct Vertex {
        float x, y, u, v, lx, ly;
        std::uint8_t color[4];
        float shape[4];
        float extra[4];
    };
    struct SpriteSlot {
        text::AtlasRect rect;
        std::uint32_t version = 0;
        Vec4 border{0};
        bool ok = false;
    };
    // What of an atlas page the texture holds.
    struct Uploaded {
        std::uint32_t version = 0;
        std::uint32_t clears = 0;
        int width = 0, height = 0;
        int fromRow = 0;  // rows above this are unchanged since
    };
    struct CachedText {
        std::string text;
        float fontSize = 0, boxWidth = 0, boxHeight = 0;
        text::TextLayoutResult layout;
        std::uint32_t frame = 0;
    };

    const SpriteSlot* Sprite(std::string_view name);
    void AddItem(const ui::DrawItem& item);
    void AddQuad(const ui::DrawItem& item, const Vec2& s0, const Vec2& s1, const Vec2& uv0,
                 const Vec2& uv1, int mode, const float* colorTop, const float* colorBottom,
                 float fill = 1.0f);
    void AddText(const ui::DrawItem& item);
    // The size to lay an item's text out at: its own once it has kept it kSettleFrames frames.
    float LayoutSize(const ui::DrawItem& item, float size);
    void UploadAtlas(unsigned texture, const text::Atlas& atlas, Uploaded& uploaded);
    // The sprite page's GPU copy: the sprites packed since the last upload, or all of them
    // into a new texture when the page grew or started over.
    void UploadSprites();
    void BuildVertices(const ui::DrawList& list);

    SpriteRegistry& sprites_;
    text::GlyphCache& glyphs_;
    // A quarter of the page holds a level's sprites; the store's previews make it grow. Only
    // the layout is kept here: the pictures are the registry's, copied to the GPU page as they
    // are packed (a page of pixels here would be a third copy).
    text::Atlas spriteAtlas_{1024, 4096, 256, text::AtlasFormat::Layout};
    std::unordered_map<std::string, SpriteSlot> slots_;
    std::vector<std::string> spritesToUpload_;  // packed since the last upload
    std::unordered_map<std::size_t, CachedText> texts_;
    struct SizeTrack {
        float size = 0;
        std::uint32_t changed = 0;  // frame the size last changed
        std::uint32_t frame = 0;    // last drawn
    };
    static constexpr std::uint32_t kSettleFrames = 3;
    std::unordered_map<std::uint32_t, SizeTrack> sizes_;  // by the UI component that drew it
    std::vector<Vertex> vertices_;
    GlProgram program_;
    static constexpr int kModes = 5;
    GlProgram modeProgram_[kModes];
    bool modeProgramFailed_[kModes] = {};
    bool modePrograms_ = false;
    // The program for a range's mode (-1: the one for every mode).
    GlProgram& ProgramFor(int mode);
    unsigned vao_ = 0, vbo_ = 0, spriteTexture_ = 0, glyphTexture_ = 0, colorGlyphTexture_ = 0;
    Uploaded spriteUploaded_, glyphUploaded_, colorGlyphUploaded_;
    struct Range {
        std::size_t first, count;
        bool clipped;
        ui::ScreenRect clip;
        int mode = -1;  // with mode programs: the one quad mode of the range
    };
    std::vector<Range> ranges_;
    std::size_t vboCapacity_ = 0;
    std::uint32_t frame_ = 0;
    // The item being built (for corners).
    Vec2 origin_{0}, ex_{0}, ey_{0};
    float width_ = 0, height_ = 0;
};

}  // namespace engine
