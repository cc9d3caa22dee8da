// Material: how a mesh is shaded: the shader kind, base colour (the paint of painted
// vertices), an optional sprite texture and default property values.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

enum class ShaderKind : std::uint8_t {
    Lit,             // vertex colours x paint, sun + hemisphere light, shadows
    Unlit,           // flat colour or sprite, no lighting (signs, arrows, lights)
    ParkingPattern,  // lit asphalt with bay stripes: "_Tiling", "_BlendCoef"
};

class Material {
public:
    explicit Material(std::string name = "Default", ShaderKind shader = ShaderKind::Lit,
                      Color baseColor = Color::White());

    const std::string& Name() const { return name_; }
    std::uint32_t Id() const { return id_; }

    ShaderKind shader = ShaderKind::Lit;
    Color baseColor = Color::White();
    std::string texture;               // sprite name ("" = none), e.g. "ui/arrow"
    MaterialPropertyBlock properties;  // defaults under the renderer's own block
    bool castShadows = true;
    bool receiveShadows = true;
    bool transparent = false;  // alpha blended, drawn after opaque geometry

    // Same settings under another name (the palette makes one per colour).
    std::shared_ptr<Material> Clone(std::string name) const;

private:
    std::string name_;
    std::uint32_t id_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
