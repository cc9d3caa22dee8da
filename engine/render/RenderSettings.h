// RenderSettings: the look of the scene: sky gradient, sun direction and colour, hemisphere
// ambient light, shadow strength and distance fog.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/MathUtil.h"

namespace engine {

struct RenderSettings {
    // Colours are sRGB, as picked by an artist.
    Color skyTop{0.55f, 0.80f, 0.98f};
    Color skyBottom{0.86f, 0.95f, 1.0f};
    Vec3 sunDirection{-0.55f, -1.0f, -0.45f};  // the way the light travels
    Color sunColor{1.0f, 0.96f, 0.88f};
    float sunIntensity = 1.2f;
    Color ambientSky{0.70f, 0.80f, 0.95f};
    Color ambientGround{0.55f, 0.52f, 0.45f};
    float ambientIntensity = 0.5f;
    float shadowStrength = 0.8f;   // 0 none .. 1 black
    float shadowDistance = 45.0f;  // world units from the camera's target covered by the map
    Color fogColor{0.80f, 0.91f, 0.98f};
    float fogStart = 40.0f;
    float fogEnd = 110.0f;
    bool shadows = true;
};

}  // namespace engine
