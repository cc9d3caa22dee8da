// MeshRenderer: draws a mesh with a material at its object's transform, with per-renderer
// property overrides (a MaterialPropertyBlock) on top of the material's defaults.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() { Made(); }
    MeshRenderer(MeshPtr mesh, MaterialPtr material)
        : mesh_(std::move(mesh)), material_(std::move(material)) {
        Made();
    }
    ~MeshRenderer() override;
    MeshRenderer(const MeshRenderer&) = delete;
    MeshRenderer& operator=(const MeshRenderer&) = delete;

    const MeshPtr& GetMesh() const { return mesh_; }
    void SetMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }
    // The shared material: changing it changes every renderer that uses it.
    const MaterialPtr& SharedMaterial() const { return material_; }
    void SetSharedMaterial(MaterialPtr material) { material_ = std::move(material); }

    // Overrides for this renderer only (copied in and out, as the game expects).
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    const MaterialPropertyBlock& PropertyBlock() const { return block_; }
    bool HasPropertyBlock() const { return !block_.IsEmpty(); }

    bool castShadows = true;
    // Static renderers (ground, roads, buildings) are merged into a few combined meshes,
    // rebuilt only when one of them moves, so the whole backdrop costs a couple of draw calls.
    // Only for renderers without property overrides.
    bool isStatic = false;

    // Renderers that are enabled on active objects, in no particular order.
    static const std::vector<MeshRenderer*>& Active();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderQueue;
    // Counts the renderers in being and gives the active list room for all of them, so a lamp
    // or a car switched on mid-level (they are all made with the level) never grows it.
    static void Made();

    // The render queue's instance colours for this renderer and what they were made from
    // (the block's and the material defaults' stamps and the base colour): converting them
    // again every rendered frame was a good part of building the queue.
    struct InstanceColors {
        bool valid = false;
        std::uint64_t blockStamp = 0;
        std::uint64_t defaultsStamp = 0;
        Color baseColor;
        Vec4 paint{1}, albedo{0}, tint{1}, params{0};
    };
    mutable InstanceColors colors_;
    MeshPtr mesh_;
    MaterialPtr material_;
    MaterialPropertyBlock block_;
    int activeIndex_ = -1;
};

}  // namespace engine
