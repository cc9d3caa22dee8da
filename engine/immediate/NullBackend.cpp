#include <imgui.h>

#include "engine/immediate/ImmediateBackend.h"

namespace engine::immediate {
namespace {

class NullBackend final : public ImmediateBackend {
public:
    void CreateFontTexture() override {
        // The atlas must be built for text to be measured and laid out.
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        ImGui::GetIO().Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
        ImGui::GetIO().Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
    }
    void Render(ImDrawData*, int, int) override {}
};

}  // namespace

std::unique_ptr<ImmediateBackend> CreateNullBackend() {
    return std::make_unique<NullBackend>();
}

}  // namespace engine::immediate
