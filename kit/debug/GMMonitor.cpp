/*
 * Turns frame times into a smoothed millisecond figure plus a frame rate and memory reading
 * renewed every half second, then draws them in the top right corner. Sample gathers the numbers
 * and Draw shows the latest ones. Both return at once while the monitor is absent or hidden, so
 * counting pauses with it.
 */
#include "kit/debug/GMMonitor.h"

#include <imgui.h>

#include "engine/core/ProcessMemory.h"
#include "engine/immediate/ImmediateContext.h"
#include "kit/debug/GMPlatform.h"

namespace Vantor {

void GMMonitor::Enable() {
    exists_ = true;
    visible_ = true;
    // Read here so the overlay has a memory figure before the first half-second window ends.
    residentKb_ = engine::ProcessMemory::ResidentKilobytes();
}

void GMMonitor::Sample(float unscaledDelta) {
    if (!Visible()) return;
    // A tenth of each new frame: steady enough to read, quick to follow a change.
    frameMs_ = frameMs_ <= 0.0f ? unscaledDelta * 1000.0f
                                : frameMs_ * 0.9f + unscaledDelta * 100.0f;
    ++frames_;
    elapsed_ += unscaledDelta;
    if (elapsed_ >= 0.5f) {
        // 30 frames in 0.5 s give 60; the cast drops any fraction.
        fps_ = static_cast<int>(static_cast<float>(frames_) / elapsed_);
        frames_ = 0;
        elapsed_ = 0.0f;
        // Reading /proc twice a second is cheap; every frame would not be.
        residentKb_ = engine::ProcessMemory::ResidentKilobytes();
    }
}

void GMMonitor::Draw(engine::immediate::ImmediateContext&) {
    if (!Visible()) return;
    const ImGuiIO& io = ImGui::GetIO();
    // The pivot (1, 0) pins the window's top right corner, so wider text makes it grow leftwards.
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - 8.0f, 8.0f), ImGuiCond_Always,
                            ImVec2(1.0f, 0.0f));
    ImGui::SetNextWindowBgAlpha(0.55f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                   ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("##monitor", nullptr, flags)) {
        ImGui::Text("%.2f ms  %d FPS", frameMs_, fps_);
        ImGui::Text("RSS %.1f MB", static_cast<double>(residentKb_) / 1024.0);
        const auto& drawCalls = GMPlatform::Current().drawCalls;
        if (drawCalls) {
            ImGui::Text("draw calls %d", drawCalls());
        } else {
            ImGui::TextUnformatted("draw calls n/a");
        }
    }
    // ImGui needs End after each Begin, even one that returned false.
    ImGui::End();
}

}  // namespace Vantor
