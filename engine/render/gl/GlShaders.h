// GlShaders: GLSL sources of the GL backend (lit scene, shadow depth, particles, UI, sky and
// the scene's upscale and the final present pass).
#pragma once

namespace engine::gl_shaders {

extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kFullscreenVertex;
extern const char* const kSkyFragment;
extern const char* const kUpscaleFragment;
extern const char* const kPresentFragment;

}  // namespace engine::gl_shaders
