// RenderQueue: turns the active mesh renderers into instanced batches, one per (shader,
// texture, mesh), with per-instance transform, paint colour and property overrides; culls
// against the camera frustum. Backend-free, so the null backend counts what GL would draw.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Scene;
class MeshRenderer;

// Per-instance data, laid out as the instanced vertex attributes (8 vec4).
struct InstanceData {
    Mat4 model{1.0f};
    Vec4 paint{1};   // linear paint colour (material colour or "_SwappableColor"), a = opacity
    Vec4 albedo{0};  // "_Albedo" added to the lit colour
    Vec4 tint{1};    // "_Tint"
    Vec4 params{0};  // x "_GrayscaleIntensity", y "_BlendCoef", z/w "_Tiling"
};
static_assert(sizeof(InstanceData) == 128);

struct RenderBatch {
    const Mesh* mesh = nullptr;
    ShaderKind shader = ShaderKind::Lit;
    const std::string* texture = nullptr;  // sprite name or null
    bool transparent = false;
    bool receiveShadows = true;
    std::uint32_t first = 0;  // into Instances()
    std::uint32_t count = 0;
    std::uint32_t shadowFirst = 0;  // into ShadowInstances()
    std::uint32_t shadowCount = 0;
};

class RenderQueue {
public:
    // Collects the renderers of scene (nullptr: every active renderer); viewProjection culls
    // the colour pass, shadow casters are kept when they are inside shadowBounds (a sphere).
    // cullingMask: layers drawn (a renderer's object layer bit must be set).
    void Build(const Scene* scene, const Mat4& viewProjection, const Vec4& shadowSphere,
               std::uint32_t cullingMask = 0xFFFFFFFFu);

    const std::vector<RenderBatch>& Batches() const { return batches_; }
    const std::vector<InstanceData>& Instances() const { return instances_; }
    // Instances of the static groups in the shadow pass.
    const std::vector<InstanceData>& ShadowInstances() const { return shadowInstances_; }
    // Every other shadow caster, already in world space, as one triangle list: the shadow
    // pass draws them all in one call however many meshes they use. With still casters split
    // off, only the ones that moved since the last Build.
    const std::vector<Vec3>& CasterPositions() const { return casterPositions_; }
    const std::vector<std::uint32_t>& CasterIndices() const { return casterIndices_; }
    // On: a caster whose world matrix is the one it had at the last Build goes into a stream
    // of its own (parked cars), which a backend can keep in a depth map until it changes.
    void SetSplitStillCasters(bool on) { splitStill_ = on; }
    const std::vector<Vec3>& StillCasterPositions() const { return stillPositions_; }
    const std::vector<std::uint32_t>& StillCasterIndices() const { return stillIndices_; }
    // Changes whenever the still stream's content does (which casters, their meshes and
    // matrices), whatever order they were met in; the stream is rebuilt only then.
    std::uint64_t StillCasterKey() const { return stillKey_; }
    // How often the still stream was rebuilt in total.
    int StillCasterRebuilds() const { return stillRebuilds_; }
    // Triangles of that stream, also when it is not built.
    long long CasterTriangles() const { return casterTriangles_; }
    // Off: the stream is only counted. A backend that draws nothing (headless) turns it off,
    // since moving every caster vertex into world space is most of a headless frame.
    void SetWorldCasters(bool on) { worldCasters_ = on; }
    // Draw calls of the shadow pass: one per static group that casts, one for the rest.
    int ShadowBatchCount() const;
    // Bounds of everything collected this frame (for fitting the shadow map).
    const Bounds& SceneBounds() const { return sceneBounds_; }

    // Static groups merged this frame, and how often the merged meshes were rebuilt in total.
    int StaticGroupCount() const { return static_cast<int>(staticGroups_.size()); }
    int StaticRebuilds() const { return staticRebuilds_; }

private:
    struct StaticGroup {
        std::uint64_t key = 0;
        std::uint64_t signature = 0;
        MeshPtr mesh;
        ShaderKind shader = ShaderKind::Lit;
        bool receiveShadows = true;
        bool castShadows = true;
        std::vector<const MeshRenderer*> members;
        bool used = false;
    };
    void BuildStatic(StaticGroup& g);
    static InstanceData MakeInstance(const MeshRenderer& r, const Mat4& model);
    struct Item {
        std::uint64_t key;
        const MeshRenderer* renderer;
        bool visible;
        bool caster;
    };
    std::vector<Item> items_;
    std::vector<RenderBatch> batches_;
    std::vector<InstanceData> instances_;
    std::vector<InstanceData> shadowInstances_;
    std::vector<Vec3> casterPositions_;
    std::vector<std::uint32_t> casterIndices_;
    // Casters' world matrices at this Build and the last one, by renderer address.
    struct CasterPose {
        const MeshRenderer* renderer;
        Mat4 model;
    };
    std::vector<CasterPose> poses_, lastPoses_;
    struct StillCaster {
        const Mesh* mesh;
        Mat4 model;
    };
    std::vector<StillCaster> still_;
    std::vector<Vec3> stillPositions_;
    std::vector<std::uint32_t> stillIndices_;
    std::uint64_t stillKey_ = 0;
    int stillRebuilds_ = 0;
    bool splitStill_ = false;
    long long casterTriangles_ = 0;
    bool worldCasters_ = true;
    Bounds sceneBounds_;
    std::vector<StaticGroup> staticGroups_;
    int staticRebuilds_ = 0;
};

// Linear value of an sRGB colour channel.
float SrgbToLinear(float c);
Vec4 LinearColor(const Color& srgb);

}  // namespace engine
