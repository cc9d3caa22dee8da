// GlRenderer: the OpenGL 3.3 backend: a 4x MSAA sRGB scene buffer, one directional light with
// a PCF-filtered shadow map, hemisphere ambient, instanced batches, alpha-blended particle
// billboards, the UI pass on top, then present to the window. On a software rasteriser: one
// sample, the scene at half the pixels per axis upscaled linearly under the UI, low-detail
// models, the shadow depth of the static groups and the parked cars kept between frames, one
// shadow tap on a smaller map, the scene pass handed to the driver in parts, and plain
// copies for the present. Keeps the last frame for
// screenshots and draws store previews of models into sprites.
#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlUiPass.h"
#include "engine/render/gl/GlWindow.h"

namespace engine {

// True for the GL_RENDERER names of Mesa's CPU rasterisers (llvmpipe, softpipe, swrast, SWR).
bool IsSoftwareRasteriser(std::string_view renderer);

class GlRenderer : public Renderer {
public:
    // Opens the window and the GL resources; nullptr (logged) when that fails.
    static std::unique_ptr<GlRenderer> Create(const WindowOptions& options);
    ~GlRenderer() override;

    void RenderFrame(Scene* scene, const RenderView& view, const ui::DrawList* drawList) override;
    bool SaveScreenshot(const std::string& path) override;
    int PixelWidth() const override;
    int PixelHeight() const override;
    bool IsHeadless() const override { return false; }
    Window* GetWindow() override { return window_.get(); }
    GlWindow& GetGlWindow() { return *window_; }
    // Samples per pixel of the scene buffer (1 on a software rasteriser unless told otherwise).
    int Samples() const { return samples_; }
    // How often the kept shadow map of the static groups was drawn (0 when none is kept).
    int StaticShadowDraws() const { return staticShadowDraws_; }
    // Off: the static groups' shadow depth is drawn every frame even where it could be kept.
    void SetKeepStaticShadows(bool on) { keepStaticShadows_ = on; }
    // The UI drawn with a program per quad mode (on by default on a software rasteriser).
    void SetUiModePrograms(bool on) { ui_->SetModePrograms(on); }
    // On: the scene's light, highlight and fog worked out per vertex, the shadow still per
    // pixel (on by default on a software rasteriser). Rebuilds the scene programs.
    void SetVertexLighting(bool on);
    bool VertexLighting() const { return vertexLighting_; }
    // On: each pass is finished and timed (RenderStats' pass times), for the benchmarks.
    void SetPassTiming(bool on) { passTiming_ = on; }
    // The scene pass is handed to the driver (glFlush) after about this many triangles, 0 for
    // once at its end; a software rasteriser's threads then shade while the rest is binned
    // (on by default there).
    void SetSceneFlushTriangles(int triangles) { flushTriangles_ = std::max(0, triangles); }
    int SceneFlushTriangles() const { return flushTriangles_; }
    static constexpr int kSoftwareFlushTriangles = 6000;
    // On (the default where the driver can skip a texture's sRGB decode): a scene drawn below
    // the window's size is upscaled by a full-window triangle with a filtering shader; off: by
    // glBlitFramebuffer. Both give the same pixels; a CPU rasteriser draws the first faster.
    void SetShaderUpscale(bool on) { shaderUpscale_ = on && upscale_.Id() != 0; }
    bool ShaderUpscale() const { return shaderUpscale_; }
    std::string QualityText() const override;

    // Store previews: "product/<id>" shows mesh painted with colour; "product/<mesh name>"
    // works without a mapping ("product/car/taxi/1x2").
    void SetProductModel(const std::string& id, const std::string& mesh, const Color& paint);
    // Reads the last frame's pixels (RGBA, top row first).
    std::vector<std::uint8_t> ReadPixels(int& width, int& height);

private:
    GlRenderer() = default;
    bool Init();
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        int lastFrame = 0;
        bool merged = false;  // a static group's merged mesh, replaced whenever the group changes
    };
    void EvictUnusedMeshes();
    unsigned MaterialTexture(const std::string& sprite);
    const GpuMesh& Upload(const Mesh& mesh);
    // The window-sized target the UI is drawn into, and the scene's own at sw x sh when the
    // render scale is below 1.
    void EnsureTargets(int w, int h, int sw, int sh);
    void DeleteTargets();
    // One triangle over the whole bound target, sampling texture as the program's uImage.
    void DrawFullTarget(GlProgram& program, unsigned texture);
    void DrawScene(const RenderQueue& queue, const RenderView& view, const Mat4& lightViewProj,
                   bool shadows);
    void DrawShadows(const RenderQueue& queue, const Mat4& lightViewProj);
    void DrawStaticCasters(const RenderQueue& queue);
    // One world-space triangle list of the shadow pass, with the model matrix at identity.
    void DrawWorldCasters(unsigned vao, std::size_t indexCount);
    static std::uint64_t StaticShadowKey(const RenderQueue& queue, const Mat4& lightViewProj);
    void DrawParticles(Scene* scene, const RenderView& view);
    void BindInstances(const std::vector<InstanceData>& data, std::uint32_t first);
    std::optional<Sprite> RenderPreview(std::string_view rest);

    // The scene shader built for one (shader kind, receives shadows, textured).
    GlProgram& SceneProgram(ShaderKind kind, bool receiveShadows, bool textured);
    // Binds that program and, on its first use this frame, the frame's light and fog.
    GlProgram& UseSceneProgram(ShaderKind kind, bool receiveShadows, bool textured);
    struct SceneFrame {
        Mat4 viewProj{1.0f}, lightViewProj{1.0f};
        Vec3 cameraPos{0};
        bool shadows = false;
    };

    std::unique_ptr<GlWindow> window_;
    static constexpr int kSceneVariants = 12;
    std::array<GlProgram, kSceneVariants> scenePrograms_;
    std::array<int, kSceneVariants> sceneProgramFrame_{};  // frame its uniforms were set for
    std::array<bool, kSceneVariants> sceneProgramFailed_{};
    SceneFrame sceneFrame_;
    GlProgram shadow_, particles_, sky_, present_, upscale_;
    std::unique_ptr<GlUiPass> ui_;
    std::unordered_map<std::uint32_t, GpuMesh> meshes_;
    unsigned instanceVbo_ = 0, shadowInstanceVbo_ = 0, particleVao_ = 0, particleVbo_ = 0,
             emptyVao_ = 0;
    unsigned casterVao_ = 0, casterVbo_ = 0, casterIbo_ = 0;
    std::size_t casterVboCapacity_ = 0, casterIboCapacity_ = 0;
    // The casters that did not move (parked cars), uploaded when that set changes.
    unsigned stillVao_ = 0, stillVbo_ = 0, stillIbo_ = 0;
    std::uint64_t stillUploadedKey_ = 0;
    bool stillUploaded_ = false;
    std::size_t instanceCapacity_ = 0, shadowInstanceCapacity_ = 0, particleCapacity_ = 0;
    unsigned shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 2048;
    bool shadowDepth16_ = false;
    int shadowTaps_ = 9;        // bilinear comparisons per shaded pixel: 9, 4, 2 or 1
    bool vertexLighting_ = false;
    bool copyPresent_ = false;  // a blit to the window instead of the present shader
    // The static groups' shadow depth kept in a map of its own, redrawn only when they or
    // the light's view change.
    // The upscaled scene and the UI drawn straight into the window's sRGB back buffer, which
    // then is the frame screenshots read (Mesa's software back buffer keeps it after the swap).
    bool directPresent_ = false;
    bool cacheStaticShadows_ = false;
    bool uiModePrograms_ = false;  // the UI drawn with a program per quad mode
    bool keepStaticShadows_ = true;
    bool passTiming_ = false;
    int flushTriangles_ = 0;
    bool shaderUpscale_ = false;
    bool skipSrgbDecode_ = false;  // GL_EXT_texture_sRGB_decode
    bool lowDetailModels_ = false;  // this renderer turned the model library's low detail on
    unsigned staticShadowFbo_ = 0, staticShadowTexture_ = 0;
    std::uint64_t staticShadowKey_ = 0;
    bool staticShadowValid_ = false;
    int staticShadowDraws_ = 0;
    unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0, resolveFbo_ = 0, resolveTexture_ = 0;
    int targetW_ = 0, targetH_ = 0, samples_ = 4;
    // Scene buffer below window size (render scale < 1): drawn into, then blitted up.
    unsigned sceneFbo_ = 0, sceneTexture_ = 0;  // depth: msaaDepth_, at the scene's size
    int sceneW_ = 0, sceneH_ = 0;
    unsigned whiteTexture_ = 0;
    RenderQueue queue_;
    std::unordered_map<std::string, std::pair<std::string, Color>> products_;
    std::unordered_map<std::string, std::pair<unsigned, std::uint32_t>>
        textures_;  // sprite -> GL texture, version
    bool hasFrame_ = false;
};

}  // namespace engine
