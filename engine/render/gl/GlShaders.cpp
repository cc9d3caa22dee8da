/*
 * Holds the GLSL text of each pass as vertex and fragment strings, whose in and out names must
 * agree within a pair. None has a #version line, so whatever builds a program must put one in
 * front, followed by the macros that the scene pair tests. Attribute locations are fixed in the
 * text, and the vertex set-up in C++ has to follow them. The scene and UI shaders raise stored
 * colours to the power 2.2 to work in near linear light, and kPresentFragment encodes linear
 * colour as sRGB. kFullscreenVertex suits the fragment shaders that take only vUv: sky, upscale
 * and present.
 */
#include "engine/render/gl/GlShaders.h"

namespace engine::gl_shaders {

// Both scene stages have to be built with the same macros, since these decide which values pass
// between them. The model matrix arrives as four columns, at locations 5 to 8. On the folded path
// the pixel takes vSunShare * (1 - shadow) * strength away from vLit: with lit 0.9, sun share 0.6,
// shadow 0.25 and strength 0.8 that is 0.9 - 0.6 * 0.75 * 0.8 = 0.54. A colour step added after
// the light must stay affine, or the folded and unfolded paths drift apart. Emission 1 makes the
// sun share zero, so a glowing surface ignores the shadow.
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aExtra;
layout(location = 5) in vec4 iModel0;
layout(location = 6) in vec4 iModel1;
layout(location = 7) in vec4 iModel2;
layout(location = 8) in vec4 iModel3;
layout(location = 9) in vec4 iPaint;
layout(location = 10) in vec4 iAlbedo;
layout(location = 11) in vec4 iTint;
layout(location = 12) in vec4 iParams;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
// Light per vertex on a plain surface (no sprite, no bay pattern): everything but the shadow
// and the fog is then linear in the shadow term, so the corner works out the colour for a
// lit and for a shadowed pixel and the pixel only blends the two. A CPU rasteriser pays for
// every value carried to the pixels, on every small triangle it touches.
#define FOLDED (VERTEX_LIT && !TEXTURED && SHADER_KIND != 2)
#if VERTEX_LIT
// Lighting that depends only on the surface direction, the light and the eye, worked out per
// corner: on flat-shaded low-poly models a face's corners share the normal, so only the eye
// direction and the distance vary across it, and slowly. The shadow stays per pixel.
uniform vec3 uToSun;
uniform vec3 uCameraPos;
#if FOLDED
vec4 vLighting;  // used at the corner only
#else
out vec4 vLighting;  // x sky share of the ambient, y sun facing, z highlight, w rim
#endif
// The fog's distance stays per pixel (the eye vector interpolates exactly): the ground is a
// few large faces whose corners lie far apart.
out vec3 vEye;
float Pow40(float x) {
    float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x32 = x8 * x8;
    x32 *= x32;
    return x32 * x8;
}
#else
out vec3 vWorld;
out vec3 vNormal;
#endif
#if FOLDED
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec4 vLit;       // rgb the colour where the sun reaches, a the opacity
out vec3 vSunShare;  // what the sun adds to it (taken away in the shadow)
#if RECEIVE_SHADOWS
out vec3 vLight;     // shadow map coordinates and depth, 0..1 (the light's view is orthographic)
#endif
// The paint effects after the light ("_Albedo", "_GrayscaleIntensity", "_Tint") are affine in
// the colour; Tone is their linear part, so Tone(lit - sun share) + Tone(sun share) * s holds.
vec3 Tone(vec3 c, float gray) {
    float lum = dot(c, vec3(0.2126, 0.7152, 0.0722));
    return mix(c, vec3(lum * 0.85), gray) * iTint.rgb;
}
#else
out vec4 vColor;
#if TEXTURED || SHADER_KIND == 2
out vec2 vUv;
#endif
out float vEmission;
#if RECEIVE_SHADOWS
out vec4 vLight;
#endif
flat out vec4 vPaint;
flat out vec4 vAlbedo;
flat out vec4 vTint;
flat out vec4 vParams;
#endif
vec3 ToLinear(vec3 c) { return pow(c, vec3(2.2)); }
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPos, 1.0);
#if VERTEX_LIT
    vec3 n = normalize(mat3(model) * aNormal);
    vec3 eye = uCameraPos - world.xyz;
    float dist = length(eye);
    vec3 v = eye / max(dist, 1e-4);
    vec3 h = normalize(v + uToSun);
    float facing = 1.0 - max(dot(n, v), 0.0);
    vLighting = vec4(n.y * 0.5 + 0.5, max(dot(n, uToSun), 0.0),
                     Pow40(max(dot(n, h), 0.0)) * (0.08 + 0.3 * aColor.a),
                     facing * facing * facing * 0.10);
    vEye = eye;
#else
    vWorld = world.xyz;
    vNormal = mat3(model) * aNormal;
#endif
#if FOLDED
    vec3 linear = ToLinear(aColor.rgb);
    vec3 base = mix(linear, linear * iPaint.rgb, aColor.a);
    float emission = aExtra.x;
#if SHADER_KIND == 1
    vec3 lit = base;
    vec3 sunShare = vec3(0.0);
#else
    vec3 ambient = mix(uAmbientGround, uAmbientSky, vLighting.x);
    vec3 sunShare = (base * (uSunColor * vLighting.y) + uSunColor * vLighting.z) * (1.0 - emission);
    vec3 lit = mix(base * ambient + uAmbientSky * vLighting.w, base * 1.5, emission) + sunShare;
#endif
    float gray = clamp(iParams.x, 0.0, 1.0);
    vLit = vec4(Tone(lit + iAlbedo.rgb, gray) + vec3(0.04 * gray) * iTint.rgb, iPaint.a * iTint.a);
    vSunShare = Tone(sunShare, gray);
#if RECEIVE_SHADOWS
    vec4 light = uLightViewProj * world;
    // The slope bias is the face's, so it goes into the depth here (depth runs -1..1, twice
    // the map's 0..1).
    light.z -= 2.0 * (0.0012 + 0.002 * (1.0 - clamp(dot(n, uToSun), 0.0, 1.0)));
    vLight = light.xyz * 0.5 + 0.5;
#endif
#else
    vColor = vec4(ToLinear(aColor.rgb), aColor.a);
#if TEXTURED || SHADER_KIND == 2
    vUv = aUv;
#endif
    vEmission = aExtra.x;
    vPaint = iPaint;
    vAlbedo = iAlbedo;
    vTint = iTint;
    vParams = iParams;
#if RECEIVE_SHADOWS
    vLight = uLightViewProj * world;
#if VERTEX_LIT
    // The slope bias is the face's, so it goes into the depth here (the light's projection
    // is orthographic: w is 1, and depth runs -1..1, twice the map's 0..1).
    vLight.z -= 2.0 * (0.0012 + 0.002 * (1.0 - clamp(dot(n, uToSun), 0.0, 1.0))) * vLight.w;
#endif
#endif
#endif
    gl_Position = uViewProj * world;
}
)";

// Compiled once per (SHADER_KIND 0 lit / 1 unlit / 2 parking pattern, RECEIVE_SHADOWS,
// TEXTURED): a CPU rasteriser runs both sides of every branch, so what a batch does not use
// is left out rather than switched off by a uniform.
const char* const kSceneFragment = R"(
#define FOLDED (VERTEX_LIT && !TEXTURED && SHADER_KIND != 2)
#if FOLDED
in vec4 vLit;
in vec3 vSunShare;
in vec3 vEye;
#if RECEIVE_SHADOWS
in vec3 vLight;
#endif
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
#if RECEIVE_SHADOWS
    vec3 p = vLight;
    // One bilinear comparison (the bias is in the depth already); lit off the map.
    float shadow = textureLod(uShadowMap, p, 0.0);
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) shadow = 1.0;
    vec3 color = vLit.rgb - vSunShare * ((1.0 - shadow) * uShadowStrength);
#else
    vec3 color = vLit.rgb;
#endif
    float fog = clamp((length(vEye) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog * fog), vLit.a);
}
#else
#if VERTEX_LIT
in vec4 vLighting;
in vec3 vEye;
#else
in vec3 vWorld;
in vec3 vNormal;
#endif
in vec4 vColor;
#if TEXTURED || SHADER_KIND == 2
in vec2 vUv;
#endif
in float vEmission;
#if RECEIVE_SHADOWS
in vec4 vLight;
#endif
flat in vec4 vPaint;
flat in vec4 vAlbedo;
flat in vec4 vTint;
flat in vec4 vParams;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uShadowStrength;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform sampler2D uTexture;
out vec4 fragColor;

#if RECEIVE_SHADOWS
float Shadow(vec3 n) {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if VERTEX_LIT
    const float bias = 0.0;  // already in the depth
#else
    float bias = 0.0012 + 0.002 * (1.0 - clamp(dot(n, uToSun), 0.0, 1.0));
#endif
    float sum = 0.0;
#if SHADOW_TAPS == 1
    // One bilinear comparison: on a CPU rasteriser's coarser map its edge is about as soft
    // as the two taps below, at half the texel fetches.
    return textureLod(uShadowMap, vec3(p.xy, p.z - bias), 0.0);
#elif SHADOW_TAPS == 2
    // Two bilinear comparisons on a diagonal, a texel and a half apart: the cheapest edge that
    // still reads as soft at the size a CPU rasteriser's coarser map is seen.
    sum += textureLod(uShadowMap, vec3(p.xy + vec2(-0.75, -0.25) * uShadowTexel * 2.0, p.z - bias), 0.0);
    sum += textureLod(uShadowMap, vec3(p.xy + vec2(0.75, 0.25) * uShadowTexel * 2.0, p.z - bias), 0.0);
    return sum / 2.0;
#elif SHADOW_TAPS == 4
    // 2x2 taps of bilinear comparisons, two texels apart: on a CPU rasteriser the nine taps
    // below are 40% of the frame, and on its coarser map this edge is about as soft.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            sum += textureLod(uShadowMap, vec3(p.xy + (vec2(x, y) - 0.5) * uShadowTexel * 2.0, p.z - bias), 0.0);
    return sum / 4.0;
#else
    // 3x3 taps of bilinear comparisons: a soft edge about three texels wide.
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += textureLod(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel * 1.3, p.z - bias), 0.0);
    return sum / 9.0;
#endif
}
#endif

#if SHADER_KIND == 2
float Line(float coord, float width) {
    // Anti-aliased line at integer positions of coord.
    float d = abs(fract(coord + 0.5) - 0.5);
    float w = fwidth(coord);
    return 1.0 - smoothstep(width - w, width + w, d);
}
#endif

#if !VERTEX_LIT
// x^40 by squaring: the same curve as pow() without a log and an exp per pixel.
float Pow40(float x) {
    float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x32 = x8 * x8;
    x32 *= x32;
    return x32 * x8;
}
#endif

void main() {
#if VERTEX_LIT
    const vec3 n = vec3(0.0, 1.0, 0.0);  // unused: the lighting came with the corners
#else
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
#endif
#if RECEIVE_SHADOWS
    // Sampled up front, outside any branch: the lookups need no derivatives then.
    float shadow = mix(1.0, Shadow(n), uShadowStrength);
#else
    const float shadow = 1.0;
#endif
    vec3 base = mix(vColor.rgb, vColor.rgb * vPaint.rgb, vColor.a);
#if TEXTURED
    vec4 texel = texture(uTexture, vUv);
    base *= texel.rgb;
    float alpha = texel.a;
#else
    const float alpha = 1.0;
#endif
#if SHADER_KIND == 2
    {
    // Parking bays: bay lines across the area (three bays per tile) and a faint alternate
    // shading; "_BlendCoef" 1 clears them away.
    float tiles = max(vParams.z, 1.0);
    float u = vUv.x * tiles * 3.0;
    float v = vUv.y;
    float bay = Line(u, 0.035) * step(0.12, v) * (1.0 - step(0.62, v));
    float shade = mod(floor(u), 2.0) * 0.025;
    float lines = bay * (1.0 - clamp(vParams.y, 0.0, 1.0));
    base = base * (1.0 - shade);
    base = mix(base, vec3(0.92, 0.92, 0.9), lines * 0.9);
    }
#endif
#if SHADER_KIND == 1
    vec3 color = base;
#elif VERTEX_LIT
    vec3 ambient = mix(uAmbientGround, uAmbientSky, vLighting.x);
    vec3 color = base * (ambient + uSunColor * (vLighting.y * shadow)) +
                 uSunColor * (vLighting.z * shadow) + uAmbientSky * vLighting.w;
    color = mix(color, base * 1.5, vEmission);
#else
    float ndl = max(dot(n, uToSun), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 h = normalize(v + uToSun);
    float spec = Pow40(max(dot(n, h), 0.0)) * (0.08 + 0.3 * vColor.a) * shadow;
    float facing = 1.0 - max(dot(n, v), 0.0);
    float rim = facing * facing * facing * 0.10;
    vec3 color = base * (ambient + uSunColor * ndl * shadow) + uSunColor * spec + uAmbientSky * rim;
    color = mix(color, base * 1.5, vEmission);
#endif
    color += vAlbedo.rgb;
    float lum = dot(color, vec3(0.2126, 0.7152, 0.0722));
    color = mix(color, vec3(lum * 0.85 + 0.04), clamp(vParams.x, 0.0, 1.0));
    color *= vTint.rgb;
#if VERTEX_LIT
    float dist = length(vEye);
#else
    float dist = length(uCameraPos - vWorld);
#endif
    float fog = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    color = mix(color, uFogColor, fog * fog);
    fragColor = vec4(color, vPaint.a * vTint.a * alpha);
}
#endif
)";

// Draws the shadow casters from the light's view. Position and model columns sit at the same
// locations as in kSceneVertex (0 and 5 to 8), so buffers laid out for the scene can feed this
// pass too. uLightViewProj must be the matrix the scene gets: the scene projects its points with
// it and compares their depth with the one stored here, so another matrix would misplace the
// shadows.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 5) in vec4 iModel0;
layout(location = 6) in vec4 iModel1;
layout(location = 7) in vec4 iModel2;
layout(location = 8) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uLightViewProj * model * vec4(aPos, 1.0);
}
)";

// The rasteriser writes the depth by itself, so no output is needed. With no discard here, a
// textured caster throws the shadow of its whole face, transparent texels included.
const char* const kShadowFragment = R"(
void main() {}
)";

// Builds a camera-facing quad without per-vertex data: gl_VertexID picks the corner, so ids must
// run 0 to 3 in triangle strip order and the three attributes must advance per instance. uRight
// and uUp need unit length for iPosSize.w to be the full side: with size 2 and angle 0, corner (1,
// 1) lands one unit right and one unit up from the centre. A quarter turn takes corner (1, -1) to
// (1, 1). vCorner keeps the unturned corner, so the shape inside turns with the quad.
const char* const kParticleVertex = R"(
layout(location = 0) in vec4 iPosSize;
layout(location = 1) in vec4 iColor;
layout(location = 2) in vec4 iParams;  // x angle (radians), y shape
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
flat out float vShape;
void main() {
    vec2 corners[4] = vec2[4](vec2(-1, -1), vec2(1, -1), vec2(-1, 1), vec2(1, 1));
    vec2 c = corners[gl_VertexID];
    float s = sin(iParams.x), k = cos(iParams.x);
    vec2 r = vec2(c.x * k - c.y * s, c.x * s + c.y * k);
    vec3 world = iPosSize.xyz + (uRight * r.x + uUp * r.y) * iPosSize.w * 0.5;
    vCorner = c;
    vColor = iColor;
    vShape = iParams.y;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
flat in float vShape;
out vec4 fragColor;
float Star(vec2 p) {
    float a = atan(p.x, p.y);
    float seg = 6.2831853 / 5.0;
    float t = abs(mod(a + seg * 10.0, seg) / seg - 0.5) * 2.0;
    return length(p) - mix(0.42, 1.0, pow(t, 1.6));
}
float Heart(vec2 p) {
    p.y -= 0.1;
    float lobes = min(length(p - vec2(-0.38, 0.25)) - 0.5, length(p - vec2(0.38, 0.25)) - 0.5);
    float tip = max(-(p.y + 0.95 - 1.2 * abs(p.x)) / 1.56, p.y - 0.3);
    return min(lobes, tip);
}
void main() {
    vec2 p = vCorner;
    float r = length(p);
    int shape = int(vShape + 0.5);
    float alpha;
    vec3 color = vColor.rgb;
    float aa = fwidth(r) * 1.5;
    if (shape == 0) {
        alpha = pow(clamp(1.0 - r, 0.0, 1.0), 1.5);
    } else if (shape == 1) {
        alpha = 1.0 - smoothstep(0.6, 0.6 + aa, max(abs(p.x), abs(p.y) * 1.6));
    } else if (shape == 2) {
        alpha = 1.0 - smoothstep(-aa, aa, Star(p) * 0.8);
    } else if (shape == 3) {
        alpha = 1.0 - smoothstep(-aa, aa, Heart(p));
    } else if (shape == 4) {
        alpha = 1.0 - smoothstep(0.95 - aa, 0.95, r);
        float rim = smoothstep(0.72, 0.78, r);
        float light = clamp(0.6 + dot(p, vec2(-0.4, 0.6)) * 0.5, 0.0, 1.2);
        color = mix(color * light, color * 0.75, rim);
        color = mix(color, vec3(1.0, 0.95, 0.6), (1.0 - smoothstep(-aa, aa, Star(p * 2.2) * 0.8)) * 0.8);
    } else {
        alpha = 1.0 - smoothstep(0.12, 0.12 + aa, abs(r - 0.75));
        alpha = max(alpha, 0.15 * (1.0 - smoothstep(0.75, 0.75 + aa, r)));
    }
    alpha *= vColor.a;
    if (alpha <= 0.003) discard;
    fragColor = vec4(color, alpha);
}
)";

// Places vertices given in pixels from the bottom left: on a 1280 x 720 screen (320, 180) becomes
// (-0.5, -0.5). The locations have to match the attribute set-up in GlUiPass::Init. Colour goes to
// near linear light, while alpha is a coverage and stays as it is. aShape and aExtra pass through
// flat, which takes one vertex's value for the whole triangle, so the vertices of a quad must
// agree on them.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;   // x mode, y corner radius, z half width, w half height
layout(location = 5) in vec4 aExtra;   // x fill amount
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vExtra;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vColor = vec4(pow(aColor.rgb, vec3(2.2)), aColor.a);
    vShape = aShape;
    vExtra = aExtra;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The mode numbers are those of the kMode constants in GlUiPass.cpp. The corner radius is held to
// the smaller half side, so a 100 x 40 box asking for 30 gets 20. Coverage is 1 half a pixel
// inside the edge, 0.5 on it and 0 half a pixel outside. In the radial mode straight right counts
// as 0.25, so a fill of 0.5 keeps the right half. The power 0.85 strengthens glyph edges a little,
// lifting 0.5 to about 0.55. Colour glyphs take only the alpha of the vertex colour.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vShape;
flat in vec4 vExtra;
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;       // coverage in red
uniform sampler2D uColorGlyphs;  // emoji, straight alpha
out vec4 fragColor;
float RoundBox(vec2 p, vec2 h, float r) {
    vec2 q = abs(p) - h + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
#ifdef UI_MODE
    // Built for one mode: the other branches fold away (a CPU rasteriser runs every branch
    // for every pixel otherwise).
    const int mode = UI_MODE;
#else
    int mode = int(vShape.x + 0.5);
#endif
    vec4 c = vColor;
    if (mode == 0) {
        // Plain colour, optionally rounded (signed distance, one pixel of antialiasing).
        if (vShape.y > 0.0) {
            float d = RoundBox(vLocal, vShape.zw, min(vShape.y, min(vShape.z, vShape.w)));
            c.a *= clamp(0.5 - d, 0.0, 1.0);
        }
    } else if (mode == 1 || mode == 4) {
        vec4 t = texture(uSprites, vUv / vec2(textureSize(uSprites, 0)));
        c *= vec4(pow(t.rgb, vec3(2.2)), t.a);
        if (mode == 4) {
            // Radial fill clockwise from the top.
            float a = atan(vLocal.x, vLocal.y) / 6.2831853;
            if (a < 0.0) a += 1.0;
            if (a > vExtra.x) discard;
        }
    } else if (mode == 2) {
        float a = texture(uGlyphs, vUv / vec2(textureSize(uGlyphs, 0))).r;
        c.a *= pow(a, 0.85);
    } else {
        vec4 t = texture(uColorGlyphs, vUv / vec2(textureSize(uColorGlyphs, 0)));
        c = vec4(pow(t.rgb, vec3(2.2)), t.a * c.a);
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

// Covers the screen with one triangle and no vertex buffer: three vertices give (-1, -1), (3, -1)
// and (-1, 3), and what lies past 1 is clipped. vUv runs 0..2 over the triangle, which leaves
// exactly 0..1 on the visible square. A single triangle also has no diagonal seam, along which two
// triangles would shade pixels twice.
const char* const kFullscreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Blends by height on the screen, whichever way the camera looks: a quarter of the way up is three
// parts uBottom and one part uTop. The colours go out unconverted, so they have to be linear
// already if the target holds linear colour like the scene's.
const char* const kSkyFragment = R"(
in vec2 vUv;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uBottom, uTop, clamp(vUv.y, 0.0, 1.0)), 1.0); }
)";

// The scene's pixels, filtered linearly, as they are stored (the texture's sRGB decode is
// skipped and sRGB writes are off): the upscale. A CPU rasteriser draws this in about four
// fifths of the time its generic blit takes.
const char* const kUpscaleFragment = R"(
in vec2 vUv;
uniform sampler2D uImage;
out vec4 fragColor;
void main() { fragColor = texture(uImage, vUv); }
)";

// Encodes linear colour as sRGB. Below 0.0031308 the curve is a straight line, so 0.002 becomes
// about 0.026; above it the power applies, so 0.5 becomes about 0.735. step yields 0 or 1 per
// channel, so mix picks a side for red, green and blue separately. The image must yield linear
// values and the target must not encode on write, or the curve is applied twice.
const char* const kPresentFragment = R"(
in vec2 vUv;
uniform sampler2D uImage;
out vec4 fragColor;
vec3 ToSrgb(vec3 c) {
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
void main() {
    vec3 c = texture(uImage, vUv).rgb;
    fragColor = vec4(ToSrgb(c), 1.0);
}
)";

}  // namespace engine::gl_shaders
