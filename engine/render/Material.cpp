/*
 * Builds and clones materials, numbering those made by the constructor from a shared atomic
 * counter.
 */
#include "engine/render/Material.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint32_t> nextMaterialId{1};
}

Material::Material(std::string name, ShaderKind shader_, Color baseColor_)
    : shader(shader_), baseColor(baseColor_), name_(std::move(name)), id_(nextMaterialId++) {}

std::shared_ptr<Material> Material::Clone(std::string name) const {
    // Going through the constructor gives the copy its own id; a setting added to Material must be
    // copied here too.
    auto m = std::make_shared<Material>(std::move(name), shader, baseColor);
    m->texture = texture;
    m->properties = properties;
    m->castShadows = castShadows;
    m->receiveShadows = receiveShadows;
    m->transparent = transparent;
    return m;
}

}  // namespace engine
