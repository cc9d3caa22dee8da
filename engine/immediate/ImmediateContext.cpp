#include "engine/immediate/ImmediateContext.h"

#include <imgui_internal.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Utf8.h"

namespace engine::immediate {
namespace {

std::atomic<int> liveContexts{0};

// Printable ASCII and the replacement mark are always in.
void AddBaseGlyphs(std::set<char32_t>& glyphs) {
    for (char32_t c = 0x20; c < 0x7F; ++c) glyphs.insert(c);
    glyphs.insert(0xFFFD);
    glyphs.insert(0x2026);  // the ellipsis ImGui cuts long labels with
}

}  // namespace

// ---- life ------------------------------------------------------------------------------------

ImmediateContext::ImmediateContext(std::unique_ptr<ImmediateBackend> backend)
    : backend_(backend ? std::move(backend) : CreateNullBackend()) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ++liveContexts;
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // window places are the console's own, not a file's
    io.LogFilename = nullptr;
    io.ConfigWindowsMoveFromTitleBarOnly = true;
    // The game's own pointer shapes stay; the console draws with the plain arrow.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 6.0f;
    style.FrameRounding = 4.0f;
    style.WindowTitleAlign = ImVec2(0.5f, 0.5f);
    AddBaseGlyphs(glyphs_);
    const int cjk = text::FontLibrary::Default().FaceOfRole(text::FontRole::Cjk);
    if (cjk >= 0) {
        fontPath_ = text::FontLibrary::Default().Face(cjk).path;
    } else {
        Log::Warning("ImmediateContext: no CJK font installed; the console draws Latin text only");
    }
    ImGui::SetCurrentContext(previous);
    Input::AddListener(this, INPUT_ORDER);
}

ImmediateContext::~ImmediateContext() {
    Input::RemoveListener(this);
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    backend_->Shutdown();
    ImGui::DestroyContext(context_);
    --liveContexts;
    ImGui::SetCurrentContext(previous == context_ ? nullptr : previous);
}

int ImmediateContext::LiveCount() {
    return liveContexts.load();
}

// ---- frame -----------------------------------------------------------------------------------

void ImmediateContext::SetScale(float scale) {
    scale_ = scale > 0.05f ? scale : 0.05f;
}

ImVec2 ImmediateContext::ToImGui(const Vec2& p) const {
    return ImVec2(p.x / scale_, (static_cast<float>(screenHeight_) - p.y) / scale_);
}

void ImmediateContext::BeginFrame(int width, int height, float deltaSeconds) {
    ImGui::SetCurrentContext(context_);
    screenHeight_ = height;
    if (glyphsDirty_ || std::abs(atlasScale_ - scale_) > 0.01f) BuildAtlas();
    backend_->NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // Laid out in design units, drawn scaled: the GL backend multiplies by the framebuffer
    // scale, and the atlas is rasterised at the drawn size so text stays sharp.
    io.DisplaySize = ImVec2(std::max(1.0f, width / scale_), std::max(1.0f, height / scale_));
    io.DisplayFramebufferScale = ImVec2(scale_, scale_);
    io.FontGlobalScale = 1.0f / atlasScale_;
    io.DeltaTime = deltaSeconds > 0.0f ? deltaSeconds : 1.0f / 60.0f;
    io.MousePos = ToImGui(pointer_);
    // A press and release inside one frame still counts as a click: down this frame, up next.
    io.MouseDown[0] = held_ || pressedSinceFrame_;
    pressedSinceFrame_ = false;
    io.MouseWheel = Input::MouseScrollDelta();
    ImGui::NewFrame();
    inFrame_ = true;
    itemsBuilding_.clear();
}

void ImmediateContext::EndFrame() {
    if (!inFrame_) return;
    ImGui::Render();
    inFrame_ = false;
    hasDrawData_ = true;
    items_.swap(itemsBuilding_);
    windows_.clear();
    for (ImGuiWindow* w : context_->Windows) {
        if (!w->Active || w->Hidden || (w->Flags & ImGuiWindowFlags_ChildWindow) ||
            (w->Flags & ImGuiWindowFlags_NoInputs)) {
            continue;
        }
        const ImRect r = w->Rect();
        windows_.push_back({r.Min.x * scale_, r.Min.y * scale_, r.Max.x * scale_, r.Max.y * scale_});
    }
}

void ImmediateContext::Render(int width, int height) {
    if (!hasDrawData_) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    backend_->Render(ImGui::GetDrawData(), width, height);
    ImGui::SetCurrentContext(previous);
}

void ImmediateContext::Skip() {
    hasDrawData_ = false;
    windows_.clear();
    items_.clear();
}

// ---- fonts -----------------------------------------------------------------------------------

void ImmediateContext::UseGlyphs(std::string_view utf8) {
    size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            ++i;
            continue;  // ASCII is always in
        }
        const char32_t cp = text::NextCodePoint(utf8, i);
        // ImGui's glyphs are 16-bit here; what lies beyond shows as the replacement mark.
        if (cp > 0xFFFF || glyphs_.count(cp)) continue;
        glyphs_.insert(cp);
        glyphsDirty_ = true;
    }
}

void ImmediateContext::BuildAtlas() {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    // Ranges of consecutive code points, zero-terminated.
    ranges_.clear();
    for (auto it = glyphs_.begin(); it != glyphs_.end();) {
        const char32_t first = *it;
        char32_t last = first;
        for (++it; it != glyphs_.end() && *it == last + 1; ++it) last = *it;
        ranges_.push_back(static_cast<ImWchar>(first));
        ranges_.push_back(static_cast<ImWchar>(last));
    }
    ranges_.push_back(0);
    const float pixels = std::round(FONT_SIZE * scale_);
    ImFont* font = nullptr;
    if (!fontPath_.empty()) {
        ImFontConfig config;
        config.OversampleH = 1;  // CJK at its drawn size needs no oversampling
        config.OversampleV = 1;
        config.PixelSnapH = true;
        font = io.Fonts->AddFontFromFileTTF(fontPath_.c_str(), pixels, &config, ranges_.data());
        if (!font) {
            Log::Warning("ImmediateContext: cannot load the font {}; using the built-in one",
                         fontPath_);
            fontPath_.clear();
        }
    }
    if (!font) {
        ImFontConfig config;
        config.SizePixels = pixels;
        io.Fonts->AddFontDefault(&config);
    }
    backend_->CreateFontTexture();
    // Once the glyphs are baked the font file's bytes (megabytes for a CJK font, read whole into
    // the heap) are no longer needed: the next build starts from the file again.
    if (io.Fonts->IsBuilt()) io.Fonts->ClearInputData();
    atlasScale_ = scale_;
    glyphsDirty_ = false;
    ++atlasBuilds_;
}

// ---- windows ---------------------------------------------------------------------------------

void ImmediateContext::NoteItem(std::string_view label) {
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    itemsBuilding_[std::string(label)] = {min.x * scale_, min.y * scale_, max.x * scale_,
                                          max.y * scale_};
}

std::optional<Vec2> ImmediateContext::ItemCentre(std::string_view label) const {
    const auto it = items_.find(label);
    if (it == items_.end()) return std::nullopt;
    const Rect& r = it->second;
    return Vec2((r.x0 + r.x1) * 0.5f, static_cast<float>(screenHeight_) - (r.y0 + r.y1) * 0.5f);
}

bool ImmediateContext::IsOverWindow(const Vec2& position) const {
    const float x = position.x, y = static_cast<float>(screenHeight_) - position.y;
    return std::any_of(windows_.begin(), windows_.end(), [&](const Rect& r) {
        return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
    });
}

void ImmediateContext::OnPointerDown(const PointerEvent& e) {
    if (e.pointerId != 0) return;
    pointer_ = e.position;
    held_ = true;
    pressedSinceFrame_ = true;
}

bool ImmediateContext::ClaimsPress(const PointerEvent& e) {
    return e.pointerId == 0 && IsOverWindow(e.position);
}

void ImmediateContext::OnPointerDrag(const PointerEvent& e) {
    if (e.pointerId == 0) pointer_ = e.position;
}

void ImmediateContext::OnPointerUp(const PointerEvent& e) {
    if (e.pointerId != 0) return;
    pointer_ = e.position;
    held_ = false;
}

void ImmediateContext::OnPointerMove(const PointerEvent& e) {
    if (e.pointerId == 0) pointer_ = e.position;
}

}  // namespace engine::immediate
