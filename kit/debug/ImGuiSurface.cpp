/*
 * Lays the drawers' items out one below another, or side by side between BeginHorizontal and
 * EndHorizontal. NextItem joins an item to the previous one only when the row already holds one,
 * so a row's first item starts a new line.
 */
#include "kit/debug/ImGuiSurface.h"

#include <imgui.h>

#include <string>

#include "engine/immediate/ImmediateContext.h"

namespace Vantor {

void ImGuiSurface::NextItem() {
    if (inRow_ && rowHasItem_) ImGui::SameLine();
    rowHasItem_ = true;
}

void ImGuiSurface::Space(float pixels) {
    if (inRow_) {
        NextItem();
        ImGui::Dummy(ImVec2(pixels, 1.0f));
        return;
    }
    ImGui::Dummy(ImVec2(1.0f, pixels));
}

void ImGuiSurface::Label(std::string_view text) {
    context_.UseGlyphs(text);
    NextItem();
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

bool ImGuiSurface::Button(std::string_view text) {
    context_.UseGlyphs(text);
    NextItem();
    // ImGui::Button takes a null-terminated string, which a string_view does not promise.
    const std::string label(text);
    // Full width on its own line, as the console's own buttons.
    const bool pressed = ImGui::Button(label.c_str(), ImVec2(inRow_ ? 0.0f : -1.0f, 0.0f));
    context_.NoteItem(text);
    return pressed;
}

void ImGuiSurface::BeginHorizontal() {
    inRow_ = true;
    rowHasItem_ = false;
}

void ImGuiSurface::EndHorizontal() {
    inRow_ = false;
    rowHasItem_ = false;
}

}  // namespace Vantor
