/*
 * Takes over the geometry it is given, numbers the mesh from an atomic counter and computes its
 * axis-aligned bounds once.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
// Starts at 1, so 0 stays the id of a default-constructed Mesh.
std::atomic<std::uint32_t> nextMeshId{1};
}

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices)
    : name_(std::move(name)),
      vertices_(std::move(vertices)),
      indices_(std::move(indices)),
      id_(nextMeshId++) {
    if (!vertices_.empty()) {
        // Starting from a real vertex keeps the origin from stretching the box; without vertices
        // the bounds stay zero.
        bounds_.min = bounds_.max = vertices_[0].position;
        for (const auto& v : vertices_) {
            bounds_.min = glm::min(bounds_.min, v.position);
            bounds_.max = glm::max(bounds_.max, v.position);
        }
    }
}

}  // namespace engine
