/*
 * Turns a list of UI draw items into textured triangles and draws them in list order. Draw builds
 * the vertices first, then uploads what the sprite and glyph atlases gained during the build, and
 * last issues one call per run of quads that can share state. AddItem sets the item's frame
 * (origin_, ex_, ey_, width_, height_), and AddQuad reads it to place each quad. Slots and cached
 * layouts hold atlas rectangles, so an atlas that starts over makes them stale and Draw builds a
 * second time. Init must have succeeded before Draw is called.
 */
#include "engine/render/gl/GlUiPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <fmt/format.h>

#include "engine/render/SpriteRegistry.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/ui/DrawList.h"

namespace engine {

namespace {

// The UI fragment shader tests these same numbers, and ProgramFor uses them as array indices, so a
// change here has to be made there too.
constexpr int kModeSolid = 0, kModeSprite = 1, kModeGlyph = 2, kModeColorGlyph = 3, kModeRadial = 4;

// Alignment counts row by row through a 3 x 3 grid: 5 gives column 5 % 3 = 2 and row 5 / 3 = 1. A
// size of zero or less becomes 24, which also keeps AddText from dividing by zero.
text::TextStyle StyleOf(const ui::DrawItem& item) {
    text::TextStyle s;
    s.fontSize = item.fontSize > 0 ? item.fontSize : 24;
    s.bold = item.fontStyle == ui::FontStyle::Bold;
    s.wrap = item.wrap;
    const int a = static_cast<int>(item.alignment);
    s.hAlign = static_cast<text::HAlign>(a % 3);
    s.vAlign = static_cast<text::VAlign>(a / 3);
    return s;
}

}  // namespace

GlUiPass::GlUiPass(SpriteRegistry& sprites, text::GlyphCache& glyphs)
    : sprites_(sprites), glyphs_(glyphs) {}

// Needs the GL context current. glDeleteTextures skips names that are 0, so the textures need no
// test of their own.
GlUiPass::~GlUiPass() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    GLuint t[3] = {spriteTexture_, glyphTexture_, colorGlyphTexture_};
    glDeleteTextures(3, t);
}

// Builds the program that handles every mode first and returns false before creating GL objects if
// that fails. This program is also the fallback for modes whose own program does not build.
bool GlUiPass::Init() {
    if (!program_.Build("ui", gl_shaders::kUiVertex, gl_shaders::kUiFragment)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // Each glVertexAttribPointer call records the buffer bound at that moment, so vbo_ has to be
    // bound before them. Draw may later resize the storage without repeating this, because the
    // buffer name stays the same.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, lx)));
    glEnableVertexAttribArray(3);
    // Four bytes normalised to 0..1, so 255 arrives in the shader as 1.0.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, shape)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, extra)));
    glBindVertexArray(0);
    GLuint t[3];
    glGenTextures(3, t);
    spriteTexture_ = t[0];
    glyphTexture_ = t[1];
    colorGlyphTexture_ = t[2];
    for (GLuint tex : t) {
        glBindTexture(GL_TEXTURE_2D, tex);
        // The default minifying filter expects mipmaps. Only level 0 is ever filled here, so
        // without this the textures would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return true;
}

// Brings one glyph page on the GPU up to date with its CPU copy, sending as few rows as it can.
// The uploaded record describes what the texture holds and is written only after an upload, so an
// empty page is looked at again on the next call.
void GlUiPass::UploadAtlas(unsigned texture, const text::Atlas& atlas, Uploaded& uploaded) {
    if (uploaded.version == atlas.Version()) return;
    // A page nothing is packed into yet gets no GPU copy either (nothing samples it).
    if (atlas.Empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are packed without padding. The default alignment of 4 would skew a one-byte page whose
    // width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::uint8_t* pixels = atlas.Data();
    // A coverage page stays one byte a pixel on the GPU too (the shader reads its red).
    const bool alpha = atlas.Format() == text::AtlasFormat::Alpha;
    const GLenum format = alpha ? GL_RED : GL_RGBA;
    // A changed clear count needs the full upload even at the same size, since the rows above
    // fromRow then hold new glyphs as well.
    if (uploaded.width != atlas.Width() || uploaded.height != atlas.Height() ||
        uploaded.clears != atlas.Clears()) {
        glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, atlas.Width(), atlas.Height(), 0,
                     format, GL_UNSIGNED_BYTE, pixels);
    } else if (atlas.UsedHeight() > uploaded.fromRow) {
        // Only the shelves packed since the last upload (packing goes down the page).
        const int rows = atlas.UsedHeight() - uploaded.fromRow;
        // With fromRow 128, a used height of 160, a width of 1024 and 4 bytes a pixel, this sends
        // 32 rows starting 128 * 1024 * 4 = 524288 bytes into the page.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, uploaded.fromRow, atlas.Width(), rows, format,
                        GL_UNSIGNED_BYTE,
                        pixels + static_cast<std::size_t>(uploaded.fromRow) * atlas.Width() *
                                     atlas.BytesPerPixel());
    }
    uploaded.version = atlas.Version();
    uploaded.clears = atlas.Clears();
    uploaded.width = atlas.Width();
    uploaded.height = atlas.Height();
    // Taken from ShelfTop and not from UsedHeight, so the rows of the last shelf are sent again
    // next time: later glyphs may still land beside those already on it.
    uploaded.fromRow = atlas.ShelfTop();
}

// Sends the sprites that Sprite() queued, reading their pixels from the registry's images and
// using the atlas only for the places.
void GlUiPass::UploadSprites() {
    if (spriteUploaded_.version == spriteAtlas_.Version() || spriteAtlas_.Empty()) return;
    glBindTexture(GL_TEXTURE_2D, spriteTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (spriteUploaded_.width != spriteAtlas_.Width() ||
        spriteUploaded_.height != spriteAtlas_.Height() ||
        spriteUploaded_.clears != spriteAtlas_.Clears()) {
        // A new texture holds none of the old one's pixels: every sprite packed goes in again.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, spriteAtlas_.Width(), spriteAtlas_.Height(), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        spritesToUpload_.clear();
        for (const auto& [name, slot] : slots_) spritesToUpload_.push_back(name);
    }
    // Each picture with its transparent one-pixel gutter, which the linear filter reads at
    // the edges (the rest of a new texture is never sampled).
    std::vector<std::uint8_t> framed;
    for (const std::string& name : spritesToUpload_) {
        const auto slot = slots_.find(name);
        const engine::Sprite* sprite = sprites_.Get(name);
        // A queued name can be out of date by now: its slot dropped, its sprite gone or its
        // version replaced. Copying then would read an image that may not match the rectangle.
        if (slot == slots_.end() || !sprite || sprite->version != slot->second.version) continue;
        const text::Image& image = sprite->image;
        const text::AtlasRect& r = slot->second.rect;
        // A 30 x 20 sprite gets a 32 x 22 frame, 2816 bytes. The zero fill makes the outer ring
        // transparent, and source row 0 starts at byte (32 + 1) * 4 = 132.
        const int w = r.width + 2, h = r.height + 2;
        framed.assign(static_cast<std::size_t>(w) * h * 4, 0);
        for (int y = 0; y < r.height; ++y) {
            const std::uint8_t* row = image.Data() + static_cast<std::size_t>(y) * r.width * 4;
            std::copy(row, row + r.width * 4,
                      framed.begin() + (static_cast<std::ptrdiff_t>(y + 1) * w + 1) * 4);
        }
        // Starts one pixel left of and above the rectangle, so it relies on the atlas leaving that
        // ring free around each sprite.
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.x - 1, r.y - 1, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                        framed.data());
    }
    spritesToUpload_.clear();
    spriteUploaded_.version = spriteAtlas_.Version();
    spriteUploaded_.clears = spriteAtlas_.Clears();
    spriteUploaded_.width = spriteAtlas_.Width();
    spriteUploaded_.height = spriteAtlas_.Height();
}

// Finds the sprite's place in the atlas, packing it on first use or when its version has changed.
// The result points into slots_, and a full atlas empties that table, so use it before the next
// call. Returns null when the registry has no such sprite or the image does not fit even an empty
// atlas.
const GlUiPass::SpriteSlot* GlUiPass::Sprite(std::string_view name) {
    const engine::Sprite* s = sprites_.Get(name);
    auto it = slots_.find(std::string(name));
    if (!s) return nullptr;
    if (it != slots_.end() && it->second.version == s->version) return &it->second;
    auto rect = spriteAtlas_.Add(s->image);
    if (!rect) {
        // Full: start over; the sprites still in use come back this frame.
        spriteAtlas_.Clear();
        // Both lists refer to rectangles the cleared atlas has given up. The raised clear count
        // tells Draw to build again and UploadSprites to make a fresh texture.
        slots_.clear();
        spritesToUpload_.clear();
        rect = spriteAtlas_.Add(s->image);
        if (!rect) return nullptr;
    }
    SpriteSlot slot;
    slot.rect = *rect;
    slot.version = s->version;
    slot.border = s->border;
    slot.ok = true;
    spritesToUpload_.emplace_back(name);
    return &(slots_[std::string(name)] = slot);
}

// Appends two triangles for a rectangle of the item. Positions go through ex_ and ey_, so rotated
// and skewed items work without extra code. Mode, shape and fill are repeated on all six vertices
// because the shader reads them flat.
void GlUiPass::AddQuad(const ui::DrawItem& item, const Vec2& s0, const Vec2& s1, const Vec2& uv0,
                       const Vec2& uv1, int mode, const float* top, const float* bottom,
                       float fill) {
    // s0/s1: bottom-left and top-right in the item's own pixel frame (0..width, 0..height).
    const Vec2 local[4] = {{s0.x, s0.y}, {s0.x, s1.y}, {s1.x, s1.y}, {s1.x, s0.y}};
    const Vec2 uvs[4] = {{uv0.x, uv0.y}, {uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}};
    // The corners run bottom left, top left, top right, bottom right, and both triangles share the
    // diagonal from 0 to 2. BuildVertices counts on exactly six vertices per quad.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    const float hw = width_ * 0.5f, hh = height_ * 0.5f;
    for (int k : order) {
        Vertex v{};
        const Vec2 l = local[k];
        const Vec2 p = origin_ + ex_ * (width_ > 0 ? l.x / width_ : 0.0f) +
                       ey_ * (height_ > 0 ? l.y / height_ : 0.0f);
        v.x = p.x;
        v.y = p.y;
        v.u = uvs[k].x;
        v.v = uvs[k].y;
        // Measured from the item's centre, not the quad's, as the rounded corners and the radial
        // fill in the shader expect.
        v.lx = l.x - hw;
        v.ly = l.y - hh;
        const float* c = (height_ > 0 && l.y / height_ < 0.5f) ? bottom : top;
        // Compares the pointers, not the colours: a caller without a gradient passes the same
        // array twice. Height is taken within the whole item, so the patches of a sliced picture
        // continue one gradient.
        if (bottom != top && height_ > 0) {
            // Gradients blend by height.
            const float t = std::clamp(l.y / height_, 0.0f, 1.0f);
            for (int i = 0; i < 4; ++i)
                v.color[i] = static_cast<std::uint8_t>(
                    std::lround((bottom[i] + (top[i] - bottom[i]) * t) * 255));
        } else {
            for (int i = 0; i < 4; ++i)
                v.color[i] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255));
        }
        v.shape[0] = static_cast<float>(mode);
        v.shape[1] = item.cornerRadius;
        v.shape[2] = hw;
        v.shape[3] = hh;
        v.extra[0] = fill;
        vertices_.push_back(v);
    }
}

// Picks the size to lay text out at. While an item's size keeps changing, it gets a step of the
// ladder; once the size has held for kSettleFrames frames, it gets its exact size. Sizes 23 to 26
// all give 27, and 27 to 32 give 32. The small 1e-3 keeps a size on a step, such as 32, from
// rounding up to the next one. Source id 0 has no history to follow and keeps its size.
float GlUiPass::LayoutSize(const ui::DrawItem& item, float size) {
    if (item.sourceId == 0) return size;
    auto [track, fresh] = sizes_.try_emplace(item.sourceId);
    SizeTrack& t = track->second;
    t.frame = frame_;
    if (fresh) {
        t.size = size;
        // Dated back so that a newly seen text counts as settled and is sharp from its first
        // frame.
        t.changed = frame_ - kSettleFrames;
    } else if (t.size != size) {
        t.size = size;
        t.changed = frame_;
    }
    if (frame_ - t.changed >= kSettleFrames) return size;
    // The ladder step at or above the size: four steps per octave, drawn at most 19% smaller.
    return std::ceil(std::exp2(std::ceil(std::log2(std::max(size, 1.0f)) * 4.0f - 1e-3f) / 4.0f));
}

// Lays the text out, or reuses the cached layout, and adds one quad per glyph scaled back to the
// drawn size.
void GlUiPass::AddText(const ui::DrawItem& item) {
    text::TextStyle style = StyleOf(item);
    // A text changing size (a scale tween) is laid out at a step of a coarse ladder of sizes
    // and drawn scaled, so the animation does not put every whole pixel size between its ends
    // into the glyph page; a text that keeps its size is laid out at that size.
    const float drawnSize = style.fontSize;
    style.fontSize = LayoutSize(item, drawnSize);
    // Text drawn at 24 but laid out at 27 has k = 1.125: a box 200 wide is laid out as 225, and a
    // glyph at x 45 is drawn at 45 / 1.125 = 40.
    const float k = style.fontSize / drawnSize;
    // Rounded to quarter pixels, so that tiny float differences in the box from frame to frame do
    // not force a new layout.
    const float boxWidth = std::round(width_ * k * 4.0f) / 4.0f;
    const float boxHeight = std::round(height_ * k * 4.0f) / 4.0f;
    std::size_t h = std::hash<std::string_view>{}(item.text);
    h ^= std::hash<float>{}(style.fontSize) * 31 + std::hash<float>{}(boxWidth)*131 +
         std::hash<float>{}(boxHeight)*7 + static_cast<std::size_t>(item.alignment) * 1009 +
         (style.bold ? 17 : 0) + (style.wrap ? 3 : 0);
    auto it = texts_.find(h);
    // The hash alone does not prove a match, so text, size and box are compared as well. A changed
    // atlas generation also drops the layout, since its glyph rectangles belong to the earlier
    // page.
    if (it == texts_.end() || it->second.text != item.text ||
        it->second.fontSize != style.fontSize || it->second.boxWidth != boxWidth ||
        it->second.boxHeight != boxHeight ||
        it->second.layout.atlasGeneration != glyphs_.Generation()) {
        CachedText c;
        c.text = std::string(item.text);
        c.fontSize = style.fontSize;
        c.boxWidth = boxWidth;
        c.boxHeight = boxHeight;
        c.layout = text::TextLayout::Layout(glyphs_, item.text, style, boxWidth, boxHeight);
        it = texts_.insert_or_assign(h, std::move(c)).first;
    }
    const float unscale = 1.0f / k;
    it->second.frame = frame_;
    // Texture coordinates are in atlas pixels (the shader divides by the page size, which may
    // still grow this frame).
    const float color[4] = {item.color.r, item.color.g, item.color.b, item.color.a};
    // Emoji and inline sprites keep their own colours and follow only the opacity of the text.
    const float white[4] = {1, 1, 1, item.color.a};
    for (const auto& g : it->second.layout.glyphs) {
        if (g.sprite >= 0) {
            const std::string_view sheet =
                item.spriteAsset.empty() ? std::string_view("emoji") : item.spriteAsset;
            const std::string_view name = sprites_.SheetEntry(sheet, g.sprite);
            const SpriteSlot* slot = name.empty() ? nullptr : Sprite(name);
            // A missing inline sprite leaves a gap; the glyphs after it keep their places.
            if (!slot) continue;
            const text::AtlasRect& r = slot->rect;
            // Atlas rows count downwards while the item's y runs up, so the bottom edge takes the
            // larger v. The other textured quads here do the same.
            AddQuad(item, Vec2(g.x, g.y) * unscale, Vec2(g.x + g.width, g.y + g.height) * unscale,
                    {static_cast<float>(r.x), static_cast<float>(r.y + r.height)},
                    {static_cast<float>(r.x + r.width), static_cast<float>(r.y)}, kModeSprite,
                    white, white);
            continue;
        }
        AddQuad(item, Vec2(g.x, g.y) * unscale, Vec2(g.x + g.width, g.y + g.height) * unscale,
                {static_cast<float>(g.rect.x), static_cast<float>(g.rect.y + g.rect.height)},
                {static_cast<float>(g.rect.x + g.rect.width), static_cast<float>(g.rect.y)},
                g.color ? kModeColorGlyph : kModeGlyph, g.color ? white : color,
                g.color ? white : color);
    }
}

// Sets the frame for AddQuad from three corners: 0 is the origin, 3 gives the width direction and
// 1 the height direction. Items without area add no vertices, which BuildVertices allows for.
void GlUiPass::AddItem(const ui::DrawItem& item) {
    origin_ = item.corners[0];
    ex_ = item.corners[3] - item.corners[0];
    ey_ = item.corners[1] - item.corners[0];
    width_ = glm::length(ex_);
    height_ = glm::length(ey_);
    if (width_ <= 0 || height_ <= 0) return;
    if (item.kind == ui::DrawKind::Text) {
        if (!item.text.empty()) AddText(item);
        return;
    }
    const float top[4] = {item.color.r, item.color.g, item.color.b, item.color.a};
    // The lower colour is faded by the item's own opacity too: gradient alpha 0.5 on an item at
    // 0.4 gives 0.2. A gradient alpha of 0 means no gradient.
    float bottomStore[4] = {item.gradientBottom.r, item.gradientBottom.g, item.gradientBottom.b,
                            item.gradientBottom.a * item.color.a};
    const float* bottom = item.gradientBottom.a > 0 ? bottomStore : top;
    const SpriteSlot* slot = item.sprite.empty() ? nullptr : Sprite(item.sprite);
    // A picture whose sprite is missing draws nothing rather than a blank square (the name is
    // logged once by the registry).
    if (!slot && !item.sprite.empty()) return;
    if (!slot) {
        AddQuad(item, {0, 0}, {width_, height_}, {0, 0}, {0, 0}, kModeSolid, top, bottom);
        return;
    }
    const text::AtlasRect& rect = slot->rect;
    const float u0 = static_cast<float>(rect.x), u1 = static_cast<float>(rect.x + rect.width);
    const float vTop = static_cast<float>(rect.y);
    const float vBottom = static_cast<float>(rect.y + rect.height);
    const float fill = std::clamp(item.fillAmount, 0.0f, 1.0f);
    switch (item.imageType) {
        // Quad and texture range are cut by the same share, so the picture is cropped and not
        // squeezed: fill 0.25 on a width of 200 draws 50 pixels with the left quarter of the
        // sprite.
        case ui::ImageType::FilledHorizontal:
            AddQuad(item, {0, 0}, {width_ * fill, height_}, {u0, vBottom},
                    {u0 + (u1 - u0) * fill, vTop}, kModeSprite, top, bottom);
            return;
        case ui::ImageType::FilledRadial:
            AddQuad(item, {0, 0}, {width_, height_}, {u0, vBottom}, {u1, vTop}, kModeRadial, top,
                    bottom, fill);
            return;
        case ui::ImageType::Sliced: {
            if (glm::length(slot->border) > 0) {
                // Nine patches; borders shrink when the quad is smaller than both of them.
                float l = slot->border.x, b = slot->border.y, r = slot->border.z,
                      t = slot->border.w;
                // With left and right borders of 20 on a quad 30 wide, kx is 30 / 40 = 0.75: both
                // shrink to 15 and the middle column has no width. The lower bound of 1 avoids
                // dividing by zero.
                const float kx = std::min(1.0f, width_ / std::max(1.0f, l + r));
                const float ky = std::min(1.0f, height_ / std::max(1.0f, b + t));
                const float xs[4] = {0, l * kx, width_ - r * kx, width_};
                const float ys[4] = {0, b * ky, height_ - t * ky, height_};
                // Texture cuts keep the full border size, so shrunken borders still show their
                // whole picture, only smaller.
                const float us[4] = {u0, u0 + l, u1 - r, u1};
                const float vs[4] = {vBottom, vBottom - b, vTop + t, vTop};
                for (int j = 0; j < 3; ++j) {
                    for (int i = 0; i < 3; ++i) {
                        AddQuad(item, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                                {us[i + 1], vs[j + 1]}, kModeSprite, top, bottom);
                    }
                }
                return;
            }
            break;
        }
        default:
            break;
    }
    if (static_cast<int>(item.imageType) == 4) {  // filled from the bottom
        // For a sprite at row 100 with height 50 and a fill of 0.3, v runs from 150 to 150 - 50 *
        // 0.3 = 135, the lowest 30 percent of the picture.
        AddQuad(item, {0, 0}, {width_, height_ * fill}, {u0, vBottom},
                {u1, vBottom + (vTop - vBottom) * fill}, kModeSprite, top, bottom);
        return;
    }
    AddQuad(item, {0, 0}, {width_, height_}, {u0, vBottom}, {u1, vTop}, kModeSprite, top, bottom);
}

// Returns the program built for one mode, compiling it at first use. A failed build is remembered,
// so it is not tried again every frame.
GlProgram& GlUiPass::ProgramFor(int mode) {
    if (mode < 0 || mode >= kModes || modeProgramFailed_[mode]) return program_;
    GlProgram& p = modeProgram_[mode];
    if (!p.Id()) {
        const std::string defines = fmt::format("#define UI_MODE {}\n", mode);
        // Logged once; that mode then draws with the program for every mode.
        if (!p.Build("ui", gl_shaders::kUiVertex, gl_shaders::kUiFragment, defines.c_str())) {
            modeProgramFailed_[mode] = true;
            return program_;
        }
    }
    return p;
}

// Fills vertices_ and ranges_ from scratch, so Draw can call it twice in a frame. Ranges keep the
// list order, because later items have to cover earlier ones.
void GlUiPass::BuildVertices(const ui::DrawList& list) {
    vertices_.clear();
    ranges_.clear();
    for (const auto& item : list.items) {
        const size_t before = vertices_.size();
        AddItem(item);
        if (vertices_.size() == before) continue;
        // Neighbouring items join one range when their clips match. The rectangle is ignored for
        // unclipped items, so stray values in it do not split a range.
        if (ranges_.empty() || ranges_.back().clipped != item.clipped ||
            (item.clipped &&
             (ranges_.back().clip.x != item.clip.x || ranges_.back().clip.y != item.clip.y ||
              ranges_.back().clip.width != item.clip.width ||
              ranges_.back().clip.height != item.clip.height))) {
            ranges_.push_back({before, 0, item.clipped, item.clip});
        }
        if (!modePrograms_) {
            ranges_.back().count = vertices_.size() - ranges_.back().first;
            continue;
        }
        // Quads of six vertices; a new range wherever the mode changes.
        for (size_t q = before; q < vertices_.size(); q += 6) {
            const int mode = static_cast<int>(vertices_[q].shape[0]);
            Range& r = ranges_.back();
            // A range just opened has count 0 and takes the quad's mode without a split. A text of
            // glyph, emoji, glyph ends up as three ranges.
            if (r.count > 0 && r.mode != mode) {
                ranges_.push_back({q, 0, item.clipped, item.clip});
            }
            ranges_.back().mode = mode;
            ranges_.back().count = q + 6 - ranges_.back().first;
        }
    }
}

// Draws the list and returns the number of draw calls, 0 if nothing is visible. Depth test,
// culling, blending and scissor are off afterwards, so a pass that needs them must enable them
// again.
int GlUiPass::Draw(const ui::DrawList& list, int width, int height) {
    if (list.items.empty()) return 0;
    ++frame_;
    // Read before building, since packing during the build is what can change them.
    const std::uint32_t glyphGeneration = glyphs_.Generation();
    const std::uint32_t spriteClears = spriteAtlas_.Clears();
    BuildVertices(list);
    if (glyphs_.Generation() != glyphGeneration || spriteAtlas_.Clears() != spriteClears) {
        // A page filled up and started over part-way: the quads built before point at
        // rectangles that are gone. Once more, now that everything in use is packed afresh.
        BuildVertices(list);
    }
    // Forget layouts and size tracks not used for a while.
    auto forget = [this](auto& entries) {
        // Small tables are left alone; beyond 256 entries, those unused for more than 120 frames
        // go. This runs after the build, when no layout is being read any more.
        if (entries.size() <= 256) return;
        std::erase_if(entries, [this](const auto& e) { return frame_ - e.second.frame > 120; });
    };
    forget(texts_);
    forget(sizes_);
    if (vertices_.empty()) return 0;
    // The uploads bind their texture on whichever unit is active, so they have to come before the
    // units are assigned below.
    UploadSprites();
    UploadAtlas(glyphTexture_, glyphs_.GetAtlas(), glyphUploaded_);
    UploadAtlas(colorGlyphTexture_, glyphs_.GetColorAtlas(), colorGlyphUploaded_);

    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    // Doubling leaves room for growth: needing 10000 bytes allocates 20000, and later frames up to
    // that size reuse the storage.
    if (bytes > vboCapacity_) {
        vboCapacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    const GlProgram* bound = nullptr;
    // Uniforms belong to a program, so screen size and texture units are set again whenever the
    // program changes, and skipped when neighbouring ranges share one.
    const auto use = [&](int mode) {
        GlProgram& p = ProgramFor(mode);
        if (&p == bound) return;
        bound = &p;
        p.Use();
        glUniform2f(p.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
        glUniform1i(p.Uniform("uSprites"), 0);
        glUniform1i(p.Uniform("uGlyphs"), 1);
        glUniform1i(p.Uniform("uColorGlyphs"), 2);
    };
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, spriteTexture_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphTexture_);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, colorGlyphTexture_);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's coverage adds up: 0.5 drawn over 0.5 gives
    // 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    int calls = 0;
    for (const Range& r : ranges_) {
        if (r.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // glScissor counts from the bottom left, like the vertex positions, so the clip needs
            // no flip.
            glScissor(static_cast<GLint>(std::floor(r.clip.x)),
                      static_cast<GLint>(std::floor(r.clip.y)),
                      static_cast<GLsizei>(std::ceil(r.clip.width)),
                      static_cast<GLsizei>(std::ceil(r.clip.height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        use(r.mode);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
        ++calls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return calls;
}

}  // namespace engine
