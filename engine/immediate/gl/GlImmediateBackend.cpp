#include "engine/immediate/gl/GlImmediateBackend.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <SDL.h>

namespace engine::immediate {
namespace {

class GlBackend final : public ImmediateBackend {
public:
    explicit GlBackend(SDL_Window* window) : window_(window) {}

    void CreateFontTexture() override {
        // ImGui wants the atlas built before its frame; the texture follows on the GL side.
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        if (!initialised_) {
            initialised_ = ImGui_ImplOpenGL3_Init("#version 330 core");
            if (window_ != nullptr)
                platform_ = ImGui_ImplSDL2_InitForOpenGL(window_, SDL_GL_GetCurrentContext());
        }
        if (deviceReady_) {
            ImGui_ImplOpenGL3_DestroyFontsTexture();
            ImGui_ImplOpenGL3_CreateFontsTexture();
        }
    }

    void NewFrame() override {
        // Sizes, time and the mouse it reads are set again from the engine right after.
        if (platform_) ImGui_ImplSDL2_NewFrame();
    }

    void Render(ImDrawData* data, int width, int height) override {
        if (!initialised_ || data == nullptr || data->DisplaySize.x <= 0) return;
        // The frame's image may be smaller than the screen (a render scale): draw into all of it.
        data->FramebufferScale = ImVec2(width / data->DisplaySize.x, height / data->DisplaySize.y);
        // The first call makes the shaders, buffers and the font texture.
        ImGui_ImplOpenGL3_NewFrame();
        deviceReady_ = true;
        // The colours are sRGB as picked; the target stores them as they are.
        const GLboolean srgb = glIsEnabled(GL_FRAMEBUFFER_SRGB);
        glDisable(GL_FRAMEBUFFER_SRGB);
        ImGui_ImplOpenGL3_RenderDrawData(data);
        if (srgb) glEnable(GL_FRAMEBUFFER_SRGB);
    }

    void Shutdown() override {
        if (platform_) ImGui_ImplSDL2_Shutdown();
        if (initialised_) ImGui_ImplOpenGL3_Shutdown();
        initialised_ = false;
        platform_ = false;
    }

private:
    SDL_Window* window_;
    bool initialised_ = false;
    bool platform_ = false;
    bool deviceReady_ = false;
};

}  // namespace

std::unique_ptr<ImmediateBackend> CreateGlBackend(SDL_Window* window) {
    return std::make_unique<GlBackend>(window);
}

}  // namespace engine::immediate
