// Mesh: triangle geometry in CPU memory (positions, normals, vertex colours with a paint
// mask, uv) with its bounds; a backend uploads it to GPU buffers once and keeps the handle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"

namespace engine {

struct MeshVertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    // sRGB colour; alpha is the paint mask: 255 = take the material colour (car paint),
    // 0 = keep this colour (glass, tyres, chrome).
    std::uint8_t color[4]{255, 255, 255, 0};
    Vec2 uv{0};
    // [0] emission 0..255 (lights glow regardless of shading); the rest reserved.
    std::uint8_t extra[4]{0, 0, 0, 0};
};
static_assert(sizeof(MeshVertex) == 40, "vertex layout is shared with the GPU buffers");

struct Bounds {
    Vec3 min{0};
    Vec3 max{0};
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
};

class Mesh {
public:
    Mesh() = default;
    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

    const std::string& Name() const { return name_; }
    const std::vector<MeshVertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
    const Bounds& GetBounds() const { return bounds_; }
    // Unique per mesh for the process; backends key their buffers on it.
    std::uint32_t Id() const { return id_; }

private:
    std::string name_;
    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
    std::uint32_t id_ = 0;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace engine
