// GlRenderer on OpenGL 3.3: GPU meshes, textures and render targets, then each frame a shadow
// pass, the scene pass into the multisampled buffer, particles, the UI, and present.
//
// Index (search the file for "[SECTION] Name"):
//   [SECTION] Helpers              colours, particle instances, software rasteriser names
//   [SECTION] Creation             window, programs, buffers, the store-preview generator
//   [SECTION] GPU resources        meshes (and their eviction), render targets, textures
//   [SECTION] Instance streams     per-frame instance buffers
//   [SECTION] Shadow pass          the light's depth map
//   [SECTION] Scene pass           lit, shadowed, instanced batches
//   [SECTION] Particles            alpha-blended billboards
//   [SECTION] Frame                one whole frame, in pass order, then present
//   [SECTION] Screenshots          reading the last frame back, writing a PNG
//   [SECTION] Store previews       models drawn into sprites for the store
#include "engine/render/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "engine/render/FrameCounter.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/text/GlyphCache.h"
#include "engine/ui/DrawList.h"

namespace engine {

// [SECTION] Helpers -----------------------------------------------------------------------

namespace {

constexpr int kFirstInstanceAttrib = 5;

Vec3 Lin(const Color& c, float k = 1.0f) {
    return Vec3(LinearColor(c)) * k;
}

struct ParticleInstance {
    Vec4 posSize;
    Vec4 color;
    Vec4 params;
};

}  // namespace

bool IsSoftwareRasteriser(std::string_view renderer) {
    for (std::string_view known : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
        if (renderer.find(known) != std::string_view::npos) return true;
    }
    return false;
}

std::unique_ptr<Renderer> CreateGLRenderer(const WindowOptions& options) {
    return GlRenderer::Create(options);
}

GlWindow* GetGlWindow(Renderer& renderer) {
    return dynamic_cast<GlWindow*>(renderer.GetWindow());
}

void SetProductModel(Renderer& renderer, const std::string& id, const std::string& mesh,
                     const Color& paint) {
    if (auto* gl = dynamic_cast<GlRenderer*>(&renderer)) gl->SetProductModel(id, mesh, paint);
}

// [SECTION] Creation ----------------------------------------------------------------------

std::unique_ptr<GlRenderer> GlRenderer::Create(const WindowOptions& options) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    r->window_ = GlWindow::Create(options);
    if (!r->window_) return nullptr;
    r->samples_ = std::max(1, options.msaaSamples);
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (options.lighterOnSoftwareGl && IsSoftwareRasteriser(name ? name : "")) {
        // Every sample and shadow texel is the CPU's work and memory here: 4x MSAA alone is
        // 30 MB at 720x1280 and a quarter of the frame.
        r->samples_ = 1;
        // One bilinear comparison per pixel instead of two (the lookups were a quarter of
        // the scene pass), on a map of 3/4 the side: at the half-scale scene its edges look
        // as they did with two taps on 1024 (512 blurs them), in half the memory.
        r->shadowSize_ = 768;
        r->shadowDepth16_ = true;  // 140 m of light depth in 16 bits: 2 mm steps, enough
        r->shadowTaps_ = 1;
        // The light per vertex: most of the shading cost was per-pixel maths whose inputs
        // are constant across a flat-shaded face.
        r->vertexLighting_ = true;
        // Mesa copies sRGB bytes unconverted when sRGB writes are off (some hardware
        // drivers decode them, so a GPU keeps the present shader).
        r->copyPresent_ = true;
        r->cacheStaticShadows_ = true;
        r->uiModePrograms_ = true;
        // The scene pass handed to the rasteriser's threads every few thousand triangles (a
        // fifth of the largest level's): they start shading while the rest is still binned.
        r->flushTriangles_ = kSoftwareFlushTriangles;
        // Every triangle costs a CPU rasteriser setup and a block of shaded pixels, however
        // small it is on screen: the models get fewer curve segments (until this renderer
        // goes).
        r->lowDetailModels_ = !ModelLibrary::Get().LowDetail();
        ModelLibrary::Get().SetLowDetail(true);
        // Filling pixels is much of a software frame: the scene at 0.5 shades a quarter of
        // them; the UI on top keeps every pixel.
        r->SetRenderScale(options.softwareRenderScale);
        Log::Info(
            "Renderer: software rasteriser, so no MSAA, low-detail models, light per vertex, "
            "a {} shadow map of {} taps and the scene at {:.2f} of the pixels",
            r->shadowSize_, r->shadowTaps_, r->RenderScale());
    }
    r->directPresent_ = r->copyPresent_ && r->window_->SrgbCapable();
    if (!r->Init()) return nullptr;
    // What the debug console's system tab shows of the device.
    GraphicsInfo info;
    const auto text = [](GLenum what) {
        const char* s = reinterpret_cast<const char*>(glGetString(what));
        return std::string(s ? s : "");
    };
    info.deviceName = text(GL_RENDERER);
    info.deviceVendor = text(GL_VENDOR);
    info.deviceVersion = "OpenGL " + text(GL_VERSION);
    info.deviceType = "OpenGLCore";
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &info.maxTextureSize);
    SystemInfo::SetGraphics(std::move(info));
    return r;
}

std::string GlRenderer::QualityText() const {
    return fmt::format("shadow map {}, MSAA {}x", shadowSize_, samples_);
}

GlRenderer::~GlRenderer() {
    if (lowDetailModels_) ModelLibrary::Get().SetLowDetail(false);
    if (!window_) return;
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    GLuint buffers[3] = {instanceVbo_, shadowInstanceVbo_, particleVbo_};
    glDeleteBuffers(3, buffers);
    GLuint vaos[3] = {particleVao_, emptyVao_, casterVao_};
    glDeleteVertexArrays(3, vaos);
    GLuint casterBuffers[4] = {casterVbo_, casterIbo_, stillVbo_, stillIbo_};
    glDeleteBuffers(4, casterBuffers);
    glDeleteVertexArrays(1, &stillVao_);
    DeleteTargets();
    GLuint fbos[2] = {shadowFbo_, staticShadowFbo_};
    glDeleteFramebuffers(2, fbos);
    GLuint textures[3] = {shadowTexture_, staticShadowTexture_, whiteTexture_};
    glDeleteTextures(3, textures);
    for (auto& [name, t] : textures_) glDeleteTextures(1, &t.first);
    ui_.reset();
}

bool GlRenderer::Init() {
    using namespace gl_shaders;
    // The lit, shadowed variant now, so a broken shader stops here; the rest on first use
    // (each costs the driver compiled code, and most scenes use few).
    SceneProgram(ShaderKind::Lit, true, false);
    if (sceneProgramFailed_[static_cast<int>(ShaderKind::Lit) + 3] ||
        !shadow_.Build("shadow", kShadowVertex, kShadowFragment) ||
        !particles_.Build("particles", kParticleVertex, kParticleFragment) ||
        !sky_.Build("sky", kFullscreenVertex, kSkyFragment) ||
        !present_.Build("present", kFullscreenVertex, kPresentFragment)) {
        return false;
    }
    // The upscale reads the scene's stored sRGB bytes, which needs its decode skipped;
    // without that it stays a blit.
    skipSrgbDecode_ = epoxy_has_gl_extension("GL_EXT_texture_sRGB_decode");
    if (skipSrgbDecode_ && upscale_.Build("upscale", kFullscreenVertex, kUpscaleFragment))
        shaderUpscale_ = true;
    ui_ = std::make_unique<GlUiPass>(Sprites(), Glyphs());
    if (!ui_->Init()) return false;
    ui_->SetModePrograms(uiModePrograms_);
    GLuint b[3];
    glGenBuffers(3, b);
    instanceVbo_ = b[0];
    shadowInstanceVbo_ = b[1];
    particleVbo_ = b[2];
    glGenVertexArrays(1, &emptyVao_);
    // The merged shadow casters: world-space positions only.
    const auto positionsOnly = [](unsigned& vao, unsigned& vbo, unsigned& ibo) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBindVertexArray(0);
    };
    positionsOnly(casterVao_, casterVbo_, casterIbo_);
    positionsOnly(stillVao_, stillVbo_, stillIbo_);
    // Parked cars join the kept shadow map only where there is one.
    queue_.SetSplitStillCasters(cacheStaticShadows_);
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    for (int i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                              reinterpret_cast<void*>(sizeof(Vec4) * i));
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);

    // Shadow map with hardware depth comparison (bilinear PCF per tap).
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    shadowSize_ = std::min(shadowSize_, maxSize);
    const auto depthTarget = [this](unsigned& texture, unsigned& fbo) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, shadowDepth16_ ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24,
                     shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return ok;
    };
    if (!depthTarget(shadowTexture_, shadowFbo_)) {
        Log::Error("Renderer: the shadow map framebuffer is incomplete; shadows off");
        settings_.shadows = false;
    }
    if (cacheStaticShadows_ && !depthTarget(staticShadowTexture_, staticShadowFbo_)) {
        Log::Warning("Renderer: no framebuffer for the static shadow map; it is drawn each frame");
        cacheStaticShadows_ = false;
    }

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = std::clamp(samples_, 1, maxSamples);

    Sprites().RegisterGenerator("product",
                                [this](std::string_view rest) { return RenderPreview(rest); });
    return true;
}

int GlRenderer::PixelWidth() const {
    return window_->PixelWidth();
}
int GlRenderer::PixelHeight() const {
    return window_->PixelHeight();
}

// [SECTION] GPU resources -----------------------------------------------------------------

const GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
    auto it = meshes_.find(mesh.Id());
    if (it != meshes_.end()) {
        it->second.lastFrame = stats_.frames;
        return it->second;
    }
    GpuMesh g;
    g.lastFrame = stats_.frames;
    g.merged = mesh.Name() == "static";
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(MeshVertex)),
                 mesh.Vertices().data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, extra)));
    for (int i = 0; i < 8; ++i) {
        glEnableVertexAttribArray(kFirstInstanceAttrib + i);
        glVertexAttribDivisor(kFirstInstanceAttrib + i, 1);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.indexCount = static_cast<int>(mesh.Indices().size());
    return meshes_.emplace(mesh.Id(), g).first->second;
}

void GlRenderer::DrawFullTarget(GlProgram& program, unsigned texture) {
    program.Use();
    glUniform1i(program.Uniform("uImage"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void GlRenderer::EvictUnusedMeshes() {
    // Merged static meshes are replaced whenever the backdrop moves (every frame of a level
    // transition): free a replaced one at once, or a few seconds of them pile up. Other meshes
    // go when they have not been drawn for two seconds.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        const int idle = stats_.frames - it->second.lastFrame;
        if ((it->second.merged && idle > 0) || idle > 120) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::DeleteTargets() {
    GLuint fbos[3] = {msaaFbo_, resolveFbo_, sceneFbo_};
    glDeleteFramebuffers(3, fbos);
    GLuint rbs[2] = {msaaColor_, msaaDepth_};
    glDeleteRenderbuffers(2, rbs);
    GLuint textures[2] = {resolveTexture_, sceneTexture_};
    glDeleteTextures(2, textures);
    msaaFbo_ = msaaColor_ = msaaDepth_ = resolveFbo_ = resolveTexture_ = 0;
    sceneFbo_ = sceneTexture_ = 0;
}

namespace {

// An sRGB colour texture of w x h, filtered linearly (the upscale reads it so).
unsigned ColorTexture(int w, int h) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

void GlRenderer::EnsureTargets(int w, int h, int sw, int sh) {
    // The depth buffer is always made, so it tells whether the targets exist.
    if (w == targetW_ && h == targetH_ && sw == sceneW_ && sh == sceneH_ && msaaDepth_) return;
    if (msaaDepth_) DeleteTargets();
    targetW_ = w;
    targetH_ = h;
    sceneW_ = sw;
    sceneH_ = sh;
    const bool scaled = sw != w || sh != h;
    const bool multisampled = samples_ > 1;
    // The scene's depth (and its samples) at the scene's size.
    glGenRenderbuffers(1, &msaaDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    if (multisampled) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, sw, sh);
        glGenRenderbuffers(1, &msaaColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_SRGB8_ALPHA8, sw, sh);
        glGenFramebuffers(1, &msaaFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  msaaColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("Renderer: scene framebuffer incomplete");
    } else {
        // One sample: the scene is drawn straight into a texture (no resolve blit).
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, sw, sh);
    }
    if (scaled) {
        sceneTexture_ = ColorTexture(sw, sh);
        if (skipSrgbDecode_)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SRGB_DECODE_EXT, GL_SKIP_DECODE_EXT);
        glGenFramebuffers(1, &sceneFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTexture_,
                               0);
        if (!multisampled)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      msaaDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("Renderer: scaled scene framebuffer incomplete");
    }
    // The window-sized image: the scene (upscaled when scaled), then the UI on top. Presenting
    // straight into the back buffer with the scene upscaled leaves it unused: not made then.
    if (directPresent_ && scaled) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    resolveTexture_ = ColorTexture(w, h);
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTexture_, 0);
    if (!multisampled && !scaled)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Renderer: resolve framebuffer incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

unsigned GlRenderer::MaterialTexture(const std::string& name) {
    const Sprite* sprite = Sprites().Get(name);
    if (!sprite || sprite->image.Empty()) return 0;
    auto it = textures_.find(name);
    if (it != textures_.end() && it->second.second == sprite->version) return it->second.first;
    GLuint tex = it != textures_.end() ? it->second.first : 0;
    if (!tex) glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, sprite->image.Width(), sprite->image.Height(),
                 0, GL_RGBA, GL_UNSIGNED_BYTE, sprite->image.Data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    textures_[name] = {tex, sprite->version};
    return tex;
}

// [SECTION] Instance streams --------------------------------------------------------------

void GlRenderer::BindInstances(const std::vector<InstanceData>&, std::uint32_t first) {
    for (int i = 0; i < 8; ++i) {
        glVertexAttribPointer(
            kFirstInstanceAttrib + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
            reinterpret_cast<void*>(first * sizeof(InstanceData) + i * sizeof(Vec4)));
    }
}

namespace {

void Stream(GLuint vbo, const void* data, std::size_t bytes, std::size_t& capacity) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    if (bytes > capacity) {
        capacity = std::max<std::size_t>(bytes * 3 / 2, 4096);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan the old storage so the driver need not wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

// [SECTION] Shadow pass -------------------------------------------------------------------

namespace {

// FNV-1a over raw bytes: what the static shadow map was drawn from.
std::uint64_t Fnv(std::uint64_t h, const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

}  // namespace

std::uint64_t GlRenderer::StaticShadowKey(const RenderQueue& queue, const Mat4& lightViewProj) {
    std::uint64_t h = Fnv(14695981039346656037ull, &lightViewProj, sizeof(Mat4));
    const std::uint64_t still = queue.StillCasterKey();
    h = Fnv(h, &still, sizeof(still));
    const auto& inst = queue.ShadowInstances();
    for (const RenderBatch& b : queue.Batches()) {
        if (b.shadowCount == 0) continue;
        const std::uint32_t id = b.mesh->Id();
        h = Fnv(h, &id, sizeof(id));
        // Only the transform moves a static group's shadow.
        for (std::uint32_t i = b.shadowFirst; i < b.shadowFirst + b.shadowCount; ++i)
            h = Fnv(h, &inst[i].model, sizeof(Mat4));
    }
    return h;
}

void GlRenderer::DrawWorldCasters(unsigned vao, std::size_t indexCount) {
    glBindVertexArray(vao);
    // No instance arrays: the model matrix attributes read their constant identity.
    for (int i = 0; i < 4; ++i) {
        glDisableVertexAttribArray(kFirstInstanceAttrib + i);
        glVertexAttrib4f(kFirstInstanceAttrib + i, i == 0, i == 1, i == 2, i == 3);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    ++stats_.shadowDrawCalls;
    stats_.triangles += static_cast<long long>(indexCount / 3);
}

void GlRenderer::DrawStaticCasters(const RenderQueue& queue) {
    const auto& stillIndices = queue.StillCasterIndices();
    if (!stillIndices.empty()) {
        if (!stillUploaded_ || stillUploadedKey_ != queue.StillCasterKey()) {
            const auto& positions = queue.StillCasterPositions();
            glBindVertexArray(stillVao_);
            glBindBuffer(GL_ARRAY_BUFFER, stillVbo_);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(Vec3)),
                         positions.data(), GL_STATIC_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(stillIndices.size() * sizeof(std::uint32_t)),
                         stillIndices.data(), GL_STATIC_DRAW);
            stillUploadedKey_ = queue.StillCasterKey();
            stillUploaded_ = true;
        }
        DrawWorldCasters(stillVao_, stillIndices.size());
        glBindVertexArray(0);
    }
    const auto& inst = queue.ShadowInstances();
    if (inst.empty()) return;
    Stream(shadowInstanceVbo_, inst.data(), inst.size() * sizeof(InstanceData),
           shadowInstanceCapacity_);
    for (const RenderBatch& b : queue.Batches()) {
        if (b.shadowCount == 0) continue;
        const GpuMesh& g = Upload(*b.mesh);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, shadowInstanceVbo_);
        BindInstances(inst, b.shadowFirst);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.shadowCount));
        ++stats_.drawCalls;
        ++stats_.shadowDrawCalls;
        stats_.triangles += static_cast<long long>(b.mesh->TriangleCount()) * b.shadowCount;
    }
}

void GlRenderer::DrawShadows(const RenderQueue& queue, const Mat4& lightViewProj) {
    if (queue.ShadowInstances().empty() && queue.CasterIndices().empty() &&
        queue.StillCasterIndices().empty())
        return;
    glViewport(0, 0, shadowSize_, shadowSize_);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    // The world is left-handed (x right, y up, z forward): the camera's mirror turns
    // outward-facing triangles clockwise on screen.
    glFrontFace(GL_CW);
    shadow_.Use();
    glUniformMatrix4fv(shadow_.Uniform("uLightViewProj"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProj));
    if (cacheStaticShadows_ && keepStaticShadows_) {
        // The park's static groups and parked cars rarely change: their depth is drawn once
        // into a map of its own, and each frame starts from a copy of it, so only the casters
        // that moved since the last frame (the sliding car, pedestrians) are drawn.
        const std::uint64_t key = StaticShadowKey(queue, lightViewProj);
        if (key != staticShadowKey_ || !staticShadowValid_) {
            glBindFramebuffer(GL_FRAMEBUFFER, staticShadowFbo_);
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawStaticCasters(queue);
            staticShadowKey_ = key;
            staticShadowValid_ = true;
            ++staticShadowDraws_;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, staticShadowFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
        glBlitFramebuffer(0, 0, shadowSize_, shadowSize_, 0, 0, shadowSize_, shadowSize_,
                          GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawStaticCasters(queue);
    }
    const auto& positions = queue.CasterPositions();
    const auto& indices = queue.CasterIndices();
    if (!indices.empty()) {
        glBindVertexArray(casterVao_);
        Stream(casterVbo_, positions.data(), positions.size() * sizeof(Vec3), casterVboCapacity_);
        const std::size_t bytes = indices.size() * sizeof(std::uint32_t);
        if (bytes > casterIboCapacity_) casterIboCapacity_ = bytes * 3 / 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(casterIboCapacity_), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), indices.data());
        DrawWorldCasters(casterVao_, indices.size());
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
}

// [SECTION] Scene pass --------------------------------------------------------------------

GlProgram& GlRenderer::SceneProgram(ShaderKind kind, bool receiveShadows, bool textured) {
    const int i = static_cast<int>(kind) + (receiveShadows ? 3 : 0) + (textured ? 6 : 0);
    GlProgram& p = scenePrograms_[i];
    if (!p.Id() && !sceneProgramFailed_[i]) {
        const std::string defines = fmt::format(
            "#define SHADER_KIND {}\n#define RECEIVE_SHADOWS {}\n#define TEXTURED {}\n"
            "#define SHADOW_TAPS {}\n#define VERTEX_LIT {}\n",
            static_cast<int>(kind), receiveShadows ? 1 : 0, textured ? 1 : 0, shadowTaps_,
            vertexLighting_ ? 1 : 0);
        // Logged once; its batches then draw with no program rather than retrying each frame.
        sceneProgramFailed_[i] = !p.Build("scene", gl_shaders::kSceneVertex,
                                          gl_shaders::kSceneFragment, defines.c_str());
    }
    return p;
}

void GlRenderer::SetVertexLighting(bool on) {
    if (on == vertexLighting_) return;
    vertexLighting_ = on;
    for (GlProgram& p : scenePrograms_) p.Release();
    sceneProgramFailed_.fill(false);
    sceneProgramFrame_.fill(-1);
}

GlProgram& GlRenderer::UseSceneProgram(ShaderKind kind, bool receiveShadows, bool textured) {
    GlProgram& p = SceneProgram(kind, receiveShadows, textured);
    p.Use();
    int& stamp = sceneProgramFrame_[&p - scenePrograms_.data()];
    if (stamp == stats_.frames) return p;
    stamp = stats_.frames;
    const SceneFrame& f = sceneFrame_;
    glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(f.viewProj));
    glUniformMatrix4fv(p.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(f.lightViewProj));
    const RenderSettings& s = settings_;
    const Vec3 toSun = -glm::normalize(s.sunDirection);
    glUniform3fv(p.Uniform("uToSun"), 1, glm::value_ptr(toSun));
    const Vec3 sun = Lin(s.sunColor, s.sunIntensity), sky = Lin(s.ambientSky, s.ambientIntensity),
               ground = Lin(s.ambientGround, s.ambientIntensity), fog = Lin(s.fogColor);
    glUniform3fv(p.Uniform("uSunColor"), 1, glm::value_ptr(sun));
    glUniform3fv(p.Uniform("uAmbientSky"), 1, glm::value_ptr(sky));
    glUniform3fv(p.Uniform("uAmbientGround"), 1, glm::value_ptr(ground));
    glUniform3fv(p.Uniform("uCameraPos"), 1, glm::value_ptr(f.cameraPos));
    glUniform3fv(p.Uniform("uFogColor"), 1, glm::value_ptr(fog));
    glUniform2f(p.Uniform("uFog"), s.fogStart, s.fogEnd);
    glUniform1f(p.Uniform("uShadowStrength"), f.shadows ? s.shadowStrength : 0.0f);
    glUniform1f(p.Uniform("uShadowTexel"), 1.0f / shadowSize_);
    glUniform1i(p.Uniform("uShadowMap"), 1);
    glUniform1i(p.Uniform("uTexture"), 0);
    return p;
}

void GlRenderer::DrawScene(const RenderQueue& queue, const RenderView& view,
                           const Mat4& lightViewProj, bool shadows) {
    const auto& inst = queue.Instances();
    Stream(instanceVbo_, inst.data(), inst.size() * sizeof(InstanceData), instanceCapacity_);
    sceneFrame_ = {view.projection * view.view, lightViewProj, view.position, shadows};
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    const GlProgram* program = nullptr;
    bool blending = false;
    long long unflushed = 0;  // triangles drawn since the last hand-over
    for (const RenderBatch& b : queue.Batches()) {
        if (b.count == 0) continue;
        if (b.transparent != blending) {
            blending = b.transparent;
            if (blending) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            }
        }
        // A material's sprite, uploaded once, multiplies the colour (uv of the mesh).
        const unsigned texture = b.texture ? MaterialTexture(*b.texture) : 0;
        const GlProgram& p = UseSceneProgram(b.shader, shadows && b.receiveShadows, texture != 0);
        if (&p != program) {
            program = &p;
            // Flat pieces and signs may be seen from below or behind.
            if (b.shader == ShaderKind::Lit) {
                glEnable(GL_CULL_FACE);
            } else {
                glDisable(GL_CULL_FACE);
            }
        }
        if (texture) glBindTexture(GL_TEXTURE_2D, texture);
        const GpuMesh& g = Upload(*b.mesh);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        BindInstances(inst, b.first);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
        ++stats_.drawCalls;
        stats_.instances += static_cast<int>(b.count);
        const long long triangles = static_cast<long long>(b.mesh->TriangleCount()) * b.count;
        stats_.triangles += triangles;
        // A CPU rasteriser bins a pass on this thread and shades it on its own threads only
        // once the pass is handed over: handed over in parts, its threads shade the first
        // part while this one still bins the rest.
        unflushed += triangles;
        if (flushTriangles_ > 0 && unflushed >= flushTriangles_) {
            glFlush();
            unflushed = 0;
        }
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// [SECTION] Particles ---------------------------------------------------------------------

void GlRenderer::DrawParticles(Scene* scene, const RenderView& view) {
    std::vector<ParticleInstance> inst;
    const Mat4 vp = view.projection * view.view;
    for (const ParticleSystem* ps : ParticleSystem::Active()) {
        if (scene && &ps->GetGameObject()->GetScene() != scene) continue;
        const ParticleSettings& s = ps->settings;
        const Vec4 end = LinearColor(s.endColor);
        for (const Particle& p : ps->Particles()) {
            const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            Vec4 c = LinearColor(p.color);
            if (s.palette.empty()) {
                c = c + (end - c) * t;
            } else {
                c.a = c.a + (end.a - c.a) * t;
            }
            if (s.fadeIn > 0 && t < s.fadeIn) c.a *= t / s.fadeIn;
            if (s.fadeOut > 0 && t > 1 - s.fadeOut) c.a *= (1 - t) / s.fadeOut;
            float size = p.size * (1 + (s.sizeOverLife - 1) * t);
            if (s.growIn > 0 && t < s.growIn) size *= t / s.growIn;
            const Vec3 pos = ps->WorldPosition(p);
            inst.push_back({Vec4(pos, size), c,
                            Vec4(glm::radians(p.angle), static_cast<float>(s.shape), 0, 0)});
        }
    }
    stats_.particles = static_cast<int>(inst.size());
    if (inst.empty()) return;
    // Back to front, so soft particles blend in order.
    std::sort(inst.begin(), inst.end(), [&](const ParticleInstance& a, const ParticleInstance& b) {
        return (vp * Vec4(Vec3(a.posSize), 1)).w > (vp * Vec4(Vec3(b.posSize), 1)).w;
    });
    Stream(particleVbo_, inst.data(), inst.size() * sizeof(ParticleInstance), particleCapacity_);
    particles_.Use();
    glUniformMatrix4fv(particles_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
    const Mat4 inv = glm::inverse(view.view);
    const Vec3 right = Vec3(inv[0]), up = Vec3(inv[1]);
    glUniform3fv(particles_.Uniform("uRight"), 1, glm::value_ptr(right));
    glUniform3fv(particles_.Uniform("uUp"), 1, glm::value_ptr(up));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(inst.size()));
    ++stats_.drawCalls;
    stats_.triangles += 2LL * static_cast<long long>(inst.size());
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// [SECTION] Frame -------------------------------------------------------------------------

void GlRenderer::RenderFrame(Scene* scene, const RenderView& view, const ui::DrawList* drawList) {
    const auto t0 = std::chrono::steady_clock::now();
    stats_.BeginFrame();
    const int w = std::max(1, window_->PixelWidth()), h = std::max(1, window_->PixelHeight());
    // The scene's own size at the render scale (the UI keeps w x h).
    const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * renderScale_)));
    const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * renderScale_)));
    EnsureTargets(w, h, sw, sh);
    const bool scaled = sceneFbo_ != 0;
    const unsigned sceneTarget = scaled ? sceneFbo_ : resolveFbo_;
    auto passStart = std::chrono::steady_clock::now();
    // Adds the time since the last mark to `into`, after the pass has really been drawn.
    const auto passDone = [&](double& into) {
        if (!passTiming_) return;
        glFinish();
        const auto now = std::chrono::steady_clock::now();
        into += std::chrono::duration<double, std::milli>(now - passStart).count();
        passStart = now;
    };

    // The shadow map covers a square around where the camera looks at the ground.
    const Vec3 target = FrameCounter::ShadowFocus(view);
    const float radius = settings_.shadowDistance * 0.5f;
    queue_.Build(scene, view.projection * view.view, Vec4(target, radius * 1.5f), view.cullingMask);

    const Vec3 L = glm::normalize(settings_.sunDirection);
    const Vec3 up = std::abs(L.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    Mat4 lightView = glm::lookAt(target - L * 60.0f, target, up);
    // Snap to whole shadow texels so the edges do not crawl as the camera moves.
    const float texel = 2 * radius / shadowSize_;
    Vec4 origin = lightView * Vec4(0, 0, 0, 1);
    lightView =
        glm::translate(Mat4(1.0f), Vec3(std::round(origin.x / texel) * texel - origin.x,
                                        std::round(origin.y / texel) * texel - origin.y, 0)) *
        lightView;
    const Mat4 lightProj = glm::ortho(-radius, radius, -radius, radius, 1.0f, 140.0f);
    const Mat4 lightViewProj = lightProj * lightView;
    const bool shadows =
        settings_.shadows && (!queue_.ShadowInstances().empty() || !queue_.CasterIndices().empty() ||
                              !queue_.StillCasterIndices().empty());
    passStart = std::chrono::steady_clock::now();
    if (shadows) DrawShadows(queue_, lightViewProj);
    passDone(stats_.shadowMs);

    glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 1 ? msaaFbo_ : sceneTarget);
    glViewport(0, 0, sw, sh);
    glEnable(GL_FRAMEBUFFER_SRGB);
    const Vec3 fog = Lin(settings_.fogColor);
    glClearColor(fog.r, fog.g, fog.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Sky gradient behind everything, when the view reaches above the horizon.
    if (FrameCounter::SkyVisible(view)) {
        glDisable(GL_DEPTH_TEST);
        sky_.Use();
        const Vec3 top = Lin(settings_.skyTop), bottom = Lin(settings_.skyBottom);
        glUniform3fv(sky_.Uniform("uTop"), 1, glm::value_ptr(top));
        glUniform3fv(sky_.Uniform("uBottom"), 1, glm::value_ptr(bottom));
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
    }

    DrawScene(queue_, view, lightViewProj, shadows);
    DrawParticles(scene, view);
    passDone(stats_.sceneMs);

    if (samples_ > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneTarget);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    const unsigned frameFbo = directPresent_ ? 0 : resolveFbo_;
    if (directPresent_ && !scaled) {
        glDisable(GL_FRAMEBUFFER_SRGB);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glEnable(GL_FRAMEBUFFER_SRGB);
    }
    if (scaled) {
        // Up to the window's pixels with a linear filter; the UI then draws sharp on top.
        // The copy blends the stored sRGB values as they are: decoding and encoding every
        // window pixel costs a CPU rasteriser more than the filter, and a blend between
        // neighbouring scene pixels looks the same either way.
        glDisable(GL_FRAMEBUFFER_SRGB);
        if (shaderUpscale_) {
            glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
            glViewport(0, 0, w, h);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            DrawFullTarget(upscale_, sceneTexture_);
        } else {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameFbo);
            glBlitFramebuffer(0, 0, sw, sh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        }
        glEnable(GL_FRAMEBUFFER_SRGB);
    }
    passDone(stats_.upscaleMs);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    glViewport(0, 0, w, h);
    if (drawList) {
        const int calls = ui_->Draw(*drawList, w, h);
        stats_.uiDrawCalls = calls;
        stats_.drawCalls += calls;
    }
    if (overlay_) {
        glViewport(0, 0, w, h);
        DrawOverlay(w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_FRAMEBUFFER_SRGB);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    if (directPresent_) {
        // Already in the back buffer.
    } else if (copyPresent_) {
        // The image already holds sRGB bytes: copied as they are, with no shader per pixel.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        DrawFullTarget(present_, resolveTexture_);
    }
    passDone(stats_.uiMs);
    hasFrame_ = true;
    EvictUnusedMeshes();
    stats_.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    window_->Swap();
}

// [SECTION] Screenshots -------------------------------------------------------------------

std::vector<std::uint8_t> GlRenderer::ReadPixels(int& width, int& height) {
    width = targetW_;
    height = targetH_;
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    if (!hasFrame_ || pixels.empty()) return {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, directPresent_ ? 0 : resolveFbo_);
    if (directPresent_) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows start at the bottom.
    std::vector<std::uint8_t> flipped(pixels.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::copy_n(&pixels[static_cast<size_t>(height - 1 - y) * row], row,
                    &flipped[static_cast<size_t>(y) * row]);
    }
    return flipped;
}

bool GlRenderer::SaveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    const auto pixels = ReadPixels(w, h);
    if (pixels.empty()) {
        Log::Error("Screenshot {} not written: nothing has been drawn yet", path);
        return false;
    }
    // Opaque: the scene buffer's alpha carries blending leftovers.
    auto opaque = pixels;
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    return PngWriter::Write(path, w, h, opaque.data());
}

// [SECTION] Store previews ----------------------------------------------------------------

void GlRenderer::SetProductModel(const std::string& id, const std::string& mesh,
                                 const Color& paint) {
    products_[id] = {mesh, paint};
}

std::optional<Sprite> GlRenderer::RenderPreview(std::string_view rest) {
    std::string meshName(rest);
    Color paint(0.95f, 0.35f, 0.35f);
    if (auto it = products_.find(meshName); it != products_.end()) {
        meshName = it->second.first;
        paint = it->second.second;
    }
    MeshPtr mesh = ModelLibrary::Get().Has(meshName) ? ModelLibrary::Get().Find(meshName) : nullptr;
    if (!mesh) return std::nullopt;
    // Remember the caller's state: previews are made in the middle of the UI pass.
    GLint fbo = 0, viewport[4], program = 0, vao = 0, buffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
    const GLboolean blend = glIsEnabled(GL_BLEND), depth = glIsEnabled(GL_DEPTH_TEST),
                    scissor = glIsEnabled(GL_SCISSOR_TEST);

    const int size = 512;
    GLuint fb, color, depthRb;
    glGenFramebuffers(1, &fb);
    glGenTextures(1, &color);
    glGenRenderbuffers(1, &depthRb);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_FRAMEBUFFER_SRGB);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const Bounds& b = mesh->GetBounds();
    const float r = glm::length(b.Size()) * 0.5f;
    RenderView v;
    v.position = b.Center() + glm::normalize(Vec3(1.1f, 0.9f, 1.3f)) * r * 3.2f;
    v.view = glm::lookAt(v.position, b.Center(), Vec3(0, 1, 0));
    v.projection = glm::perspective(glm::radians(34.0f), 1.0f, 0.1f, 100.0f);
    InstanceData inst;
    inst.paint = LinearColor(paint);
    // A one-instance batch, drawn with the scene shader without shadows.
    struct Local {
        static void Draw(GlRenderer& self, const Mesh& m, const InstanceData& i,
                         const RenderView& view) {
            std::vector<InstanceData> data{i};
            Stream(self.instanceVbo_, data.data(), sizeof(InstanceData), self.instanceCapacity_);
            // Its uniforms are the preview's now: the next scene pass sets them again.
            GlProgram& program = self.SceneProgram(ShaderKind::Lit, false, false);
            self.sceneProgramFrame_[&program - self.scenePrograms_.data()] = -1;
            program.Use();
            const Mat4 vp = view.projection * view.view;
            glUniformMatrix4fv(program.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
            glUniform1f(program.Uniform("uShadowStrength"), 0.0f);
            const RenderSettings& s = self.settings_;
            const Vec3 toSun = glm::normalize(Vec3(0.4f, 1.0f, 0.6f));
            glUniform3fv(program.Uniform("uToSun"), 1, glm::value_ptr(toSun));
            const Vec3 sun = Lin(s.sunColor, s.sunIntensity),
                       sky = Lin(s.ambientSky, s.ambientIntensity * 1.1f),
                       ground = Lin(s.ambientGround, s.ambientIntensity);
            glUniform3fv(program.Uniform("uSunColor"), 1, glm::value_ptr(sun));
            glUniform3fv(program.Uniform("uAmbientSky"), 1, glm::value_ptr(sky));
            glUniform3fv(program.Uniform("uAmbientGround"), 1, glm::value_ptr(ground));
            glUniform3fv(program.Uniform("uCameraPos"), 1, glm::value_ptr(view.position));
            glUniform2f(program.Uniform("uFog"), 1000.0f, 2000.0f);
            glUniform1i(program.Uniform("uTexture"), 0);
            glUniform1i(program.Uniform("uShadowMap"), 1);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, self.shadowTexture_);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, self.whiteTexture_);
            glEnable(GL_DEPTH_TEST);
            glEnable(GL_CULL_FACE);
            glFrontFace(GL_CCW);  // a plain right-handed look-at: no mirror
            const GpuMesh& g = self.Upload(m);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, self.instanceVbo_);
            self.BindInstances(data, 0);
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, 1);
        }
    };
    Local::Draw(*this, *mesh, inst, v);
    // Read straight into the picture and turned upright in place (no second full-size copy),
    // the drawing targets let go before the downscaled copy is made.
    text::Image image(size, size);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, image.Data());
    const std::size_t row = static_cast<std::size_t>(size) * 4;
    for (int y = 0; y < size / 2; ++y) {
        std::swap_ranges(image.Data() + y * row, image.Data() + (y + 1) * row,
                         image.Data() + (size - 1 - y) * row);
    }
    glDeleteFramebuffers(1, &fb);
    glDeleteTextures(1, &color);
    glDeleteRenderbuffers(1, &depthRb);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(fbo));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glUseProgram(static_cast<GLuint>(program));
    glBindVertexArray(static_cast<GLuint>(vao));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(buffer));
    if (blend) glEnable(GL_BLEND);
    if (!depth) glDisable(GL_DEPTH_TEST);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    Sprite sprite;
    sprite.image = image.Downscaled(256);
    return sprite;
}

}  // namespace engine
