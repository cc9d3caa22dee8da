/*
 * Turns the active mesh renderers into a frame's draw lists: instanced batches, shadow casters and
 * scene bounds. Build filters and culls the renderers, sends plain static ones to merged meshes
 * and sorts the rest by a key, so that equal neighbours become one batch. Static groups, caster
 * poses, the still casters' triangles and each renderer's converted colours outlive the frame,
 * which spares repeating unchanged work. Batches hold raw pointers to meshes and material
 * textures, so they must not be used after those are gone or the next Build has begun.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

// The sRGB curve is a straight line near black and a power above it.
float SrgbToLinearExact(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Every instance's colours are converted every frame: a table read in between its steps
// (off by under 1e-6) instead of a pow each.
struct SrgbTable {
    static constexpr int STEPS = 4096;
    std::array<float, STEPS + 2> v{};
    SrgbTable() {
        for (int i = 0; i <= STEPS + 1; ++i)
            v[static_cast<size_t>(i)] = SrgbToLinearExact(static_cast<float>(i) / STEPS);
    }
};

}  // namespace

float SrgbToLinear(float c) {
    static const SrgbTable table;
    // Black and white are most channels; these are the values the steps below give for them.
    if (c == 1.0f) return table.v[SrgbTable::STEPS];
    if (c == 0.0f) return table.v[0];
    // Values outside 0..1 have no table entry, so they take the exact curve unclamped. The negated
    // test also sends NaN here, before the cast to int, which is undefined for it.
    if (!(c >= 0.0f && c <= 1.0f)) return SrgbToLinearExact(c);  // also NaN
    // Scaling by 4096 is exact in a float, so c below 1 gives i of at most 4095 and i + 1 stays in
    // the table. For c = 0.3, x is about 1228.8: entry 1228 plus 0.8 of the step to 1229.
    const float x = c * SrgbTable::STEPS;
    const int i = static_cast<int>(x);
    const float f = x - static_cast<float>(i);
    const float a = table.v[static_cast<size_t>(i)], b = table.v[static_cast<size_t>(i) + 1];
    return a + (b - a) * f;
}

// Alpha is coverage rather than light, so it is passed through unconverted.
Vec4 LinearColor(const Color& c) {
    return {SrgbToLinear(c.r), SrgbToLinear(c.g), SrgbToLinear(c.b), c.a};
}

namespace {

// World-space bounding sphere of a mesh under a matrix.
Vec4 WorldSphere(const Bounds& b, const Mat4& m) {
    const Vec3 c = Vec3(m * Vec4(b.Center(), 1.0f));
    // The lengths of the matrix columns are the axis scales. Taking the largest keeps the sphere
    // around the mesh under uneven scale: a 2x2x2 box scaled by (1, 3, 1) gets a radius of 1.732 *
    // 3 = 5.196.
    const float sx = glm::length(Vec3(m[0])), sy = glm::length(Vec3(m[1])),
                sz = glm::length(Vec3(m[2]));
    const float r = glm::length(b.Size() * 0.5f) * std::max(sx, std::max(sy, sz));
    return {c, r};
}

// Gribb-Hartmann planes from the rows of the view-projection matrix, worked out and normalised
// once a frame rather than once per renderer, so the test per sphere has no divide.
class Frustum {
public:
    explicit Frustum(const Mat4& vp) {
        // GLM indexes a matrix by column, so the transpose makes t[i] a row. Each pair of planes
        // comes from -w <= x <= w, and likewise for y and z.
        const Mat4 t = glm::transpose(vp);
        const Vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                t[3] - t[1], t[3] + t[2], t[3] - t[2]};
        for (const Vec4& p : planes) {
            const float len = glm::length(Vec3(p));
            // A plane without a normal cannot be normalised and would reject nothing useful, so it
            // is left out and count_ stays below six.
            if (len <= 0) continue;
            planes_[count_] = p / len;
            ++count_;
        }
    }
    bool Contains(const Vec4& sphere) const {
        for (int i = 0; i < count_; ++i) {
            const Vec4& p = planes_[i];
            // Only a sphere wholly behind one plane is rejected. One just outside a corner of the
            // view can still pass, which costs a draw but never drops a visible object.
            if (glm::dot(Vec3(p), Vec3(sphere)) + p.w < -sphere.w) return false;
        }
        return true;
    }

private:
    Vec4 planes_[6];  // unit normals
    int count_ = 0;
};

std::uint64_t BatchKey(const Material& m, const Mesh& mesh, std::uint32_t textureId) {
    // Transparency takes the top bit so that sorting puts opaque items first. Whatever a batch
    // reads from its first renderer (mesh, shader, texture, transparency, shadow receiving) has to
    // be part of this key, or renderers that differ in it would be drawn alike.
    return (static_cast<std::uint64_t>(m.transparent) << 63) |
           (static_cast<std::uint64_t>(m.shader) << 56) |
           (static_cast<std::uint64_t>(textureId & 0xFFFF) << 40) |
           (static_cast<std::uint64_t>(m.receiveShadows) << 39) | mesh.Id();
}

// Small ids for texture names, so batches with the same sprite share a key.
std::uint32_t TextureId(const std::string& name) {
    static std::vector<std::string> names;
    // 0 means no texture, so real ids start at 1. Names are never removed, which keeps an id the
    // same from frame to frame.
    if (name.empty()) return 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<std::uint32_t>(i + 1);
    }
    names.push_back(name);
    return static_cast<std::uint32_t>(names.size());
}

}  // namespace

InstanceData RenderQueue::MakeInstance(const MeshRenderer& r, const Mat4& model) {
    const Material& m = *r.SharedMaterial();
    const MaterialPropertyBlock& b = r.PropertyBlock();
    const MaterialPropertyBlock& d = m.properties;
    MeshRenderer::InstanceColors& cached = r.colors_;
    InstanceData inst;
    inst.model = model;
    // The stamps stand for the contents of the two property blocks; baseColor is a plain field
    // without one, so its bytes are compared. Any new input to the colours below has to join this
    // test, or a change to it would go unseen. The model matrix is set before the test, as it is
    // not cached.
    if (cached.valid && cached.blockStamp == b.Stamp() && cached.defaultsStamp == d.Stamp() &&
        std::memcmp(&cached.baseColor, &m.baseColor, sizeof(Color)) == 0) {
        inst.paint = cached.paint;
        inst.albedo = cached.albedo;
        inst.tint = cached.tint;
        inst.params = cached.params;
        return inst;
    }
    // The renderer's own block wins over the material's defaults, and those over the fallback.
    auto color = [&](int id, const Color& fallback) {
        return b.Has(id) ? b.GetColor(id) : d.Has(id) ? d.GetColor(id) : fallback;
    };
    auto vec = [&](int id, const Vec4& fallback) {
        return b.Has(id) ? b.GetVector(id) : d.Has(id) ? d.GetVector(id) : fallback;
    };
    // The inner lookup is the fallback of the outer one, so a swappable colour set on the material
    // still beats a base colour set on the renderer. The material's baseColor field comes last.
    inst.paint = LinearColor(
        color(shader_property::SwappableColor(), color(shader_property::BaseColor(), m.baseColor)));
    const Color albedo = color(shader_property::Albedo(), Color::Clear());
    inst.albedo = {albedo.r, albedo.g, albedo.b, albedo.a};
    inst.tint = LinearColor(color(shader_property::Tint(), Color::White()));
    const Vec4 tiling = vec(shader_property::Tiling(), Vec4(1, 1, 0, 0));
    // Packed as grayscale intensity, blend coefficient, then tiling x and y.
    inst.params = {vec(shader_property::GrayscaleIntensity(), Vec4(0)).x,
                   vec(shader_property::BlendCoef(), Vec4(0)).x, tiling.x, tiling.y};
    cached.valid = true;
    cached.blockStamp = b.Stamp();
    cached.defaultsStamp = d.Stamp();
    cached.baseColor = m.baseColor;
    cached.paint = inst.paint;
    cached.albedo = inst.albedo;
    cached.tint = inst.tint;
    cached.params = inst.params;
    return inst;
}

void RenderQueue::BuildStatic(StaticGroup& g) {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (const MeshRenderer* r : g.members) {
        const Mesh& mesh = *r->GetMesh();
        const Mat4& model = r->GetTransform()->LocalToWorldMatrix();
        // The inverse transpose keeps normals perpendicular to their surface under uneven scale,
        // where the model matrix itself would tilt them.
        const glm::mat3 normalMatrix = glm::mat3(glm::transpose(glm::inverse(model)));
        const Color paint = r->SharedMaterial()->baseColor;
        // Each mesh counts its indices from 0, so they are shifted by the vertices already merged:
        // after a 24-vertex mesh, the next one's index 0 becomes 24.
        const std::uint32_t base = static_cast<std::uint32_t>(vertices.size());
        for (MeshVertex v : mesh.Vertices()) {
            v.position = Vec3(model * Vec4(v.position, 1.0f));
            v.normal = glm::normalize(normalMatrix * v.normal);
            // Bake the paint into the colour: a merged mesh has one instance.
            const float k = v.color[3] / 255.0f;
            const float p[3] = {paint.r, paint.g, paint.b};
            for (int c = 0; c < 3; ++c) {
                // The vertex alpha is the share of paint: with a channel of 200 and paint 0.5,
                // alpha 255 gives 100, alpha 0 keeps 200 and alpha 128 gives 150.
                v.color[c] =
                    static_cast<std::uint8_t>(std::lround(v.color[c] * (1 - k + k * p[c])));
            }
            // The paint is now in the colour, so its share is cleared.
            v.color[3] = 0;
            vertices.push_back(v);
        }
        for (std::uint32_t i : mesh.Indices()) indices.push_back(base + i);
    }
    g.mesh = std::make_shared<Mesh>("static", std::move(vertices), std::move(indices));
    ++staticRebuilds_;
}

// shadowSphere holds a centre in xyz and a radius in w. A null scene accepts renderers of all
// scenes.
void RenderQueue::Build(const Scene* scene, const Mat4& viewProjection, const Vec4& shadowSphere,
                        std::uint32_t cullingMask) {
    items_.clear();
    batches_.clear();
    instances_.clear();
    shadowInstances_.clear();
    casterPositions_.clear();
    casterIndices_.clear();
    casterTriangles_ = 0;
    poses_.clear();
    still_.clear();
    // Room for every renderer that could be on (the active list has room for all that exist):
    // a level whose batches peak mid-play then grows nothing while it runs.
    const std::size_t room = MeshRenderer::Active().capacity() + staticGroups_.size();
    if (batches_.capacity() < room) {
        items_.reserve(room);
        batches_.reserve(room);
        instances_.reserve(room);
        shadowInstances_.reserve(room);
    }
    const bool split = splitStill_ && worldCasters_;
    // Summed per caster so the key does not depend on the order casters are met in.
    std::uint64_t stillSum = 0;
    // The groups keep their merged mesh and signature between frames; only the membership is
    // gathered anew, and a group left without members is erased further down.
    for (auto& g : staticGroups_) {
        g.members.clear();
        g.used = false;
    }
    bool first = true;
    const Frustum frustum(viewProjection);
    for (const MeshRenderer* r : MeshRenderer::Active()) {
        if (!r->Enabled() || !r->GetMesh() || !r->SharedMaterial()) continue;
        if (scene && &r->GetGameObject()->GetScene() != scene) continue;
        // The mask keeps the shift within 0..31, as shifting a 32-bit value further is undefined.
        if (!(cullingMask & (1u << (r->GetGameObject()->Layer() & 31)))) continue;
        const Mesh& mesh = *r->GetMesh();
        if (mesh.Indices().empty()) continue;
        const Material& m = *r->SharedMaterial();
        // A merged mesh has one instance, so only renderers without properties, texture or
        // transparency of their own fit. They are gathered before the visibility tests on purpose:
        // culling members one by one would change the group, and rebuild its mesh, as the camera
        // moves.
        if (r->isStatic && !r->HasPropertyBlock() && m.properties.IsEmpty() && !m.transparent &&
            m.texture.empty()) {
            const bool cast = r->castShadows && m.castShadows;
            // Shader above two flag bits: shader 3 that receives but does not cast gives 12 + 2 =
            // 14.
            const std::uint64_t key = (static_cast<std::uint64_t>(m.shader) << 2) |
                                      (m.receiveShadows ? 2u : 0u) | (cast ? 1u : 0u);
            StaticGroup* g = nullptr;
            for (auto& s : staticGroups_) {
                if (s.key == key) g = &s;
            }
            if (!g) {
                staticGroups_.push_back({});
                // Taken after the push, which may move the groups in memory.
                g = &staticGroups_.back();
                g->key = key;
                g->shader = m.shader;
                g->receiveShadows = m.receiveShadows;
                g->castShadows = cast;
            }
            g->members.push_back(r);
            g->used = true;
            continue;
        }
        const Mat4& model = r->GetTransform()->LocalToWorldMatrix();
        const Vec4 sphere = WorldSphere(mesh.GetBounds(), model);
        if (sphere.w <= 1e-6f) continue;  // scaled to nothing (pooled, bouncing in)
        const bool visible = frustum.Contains(sphere);
        // A caster counts when its sphere overlaps the shadow sphere, even out of view, since its
        // shadow may still fall into view.
        const bool caster =
            r->castShadows && m.castShadows && !m.transparent &&
            glm::length(Vec3(sphere) - Vec3(shadowSphere)) < shadowSphere.w + sphere.w;
        if (!visible && !caster) continue;
        const Vec3 lo = Vec3(sphere) - Vec3(sphere.w), hi = Vec3(sphere) + Vec3(sphere.w);
        if (first) {
            sceneBounds_ = {lo, hi};
            first = false;
        } else {
            sceneBounds_.min = glm::min(sceneBounds_.min, lo);
            sceneBounds_.max = glm::max(sceneBounds_.max, hi);
        }
        items_.push_back({BatchKey(m, mesh, TextureId(m.texture)), r, visible, caster});
    }
    // With no items the old bounds are dropped; first stays true, so the first static group sets
    // them instead.
    if (first) sceneBounds_ = {};
    std::sort(items_.begin(), items_.end(),
              [](const Item& a, const Item& b) { return a.key < b.key; });
    // Static groups: rebuild a merged mesh when a member joined, left, moved or was repainted.
    staticGroups_.erase(std::remove_if(staticGroups_.begin(), staticGroups_.end(),
                                       [](const StaticGroup& g) { return !g.used; }),
                        staticGroups_.end());
    const auto emitStatic = [&] {
        for (auto& g : staticGroups_) {
            // Sorted by address, because the hash below depends on order and a reshuffled active
            // list should not cause a rebuild.
            std::sort(g.members.begin(), g.members.end());
            std::uint64_t h = 1469598103934665603ull;
            auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
            for (const MeshRenderer* r : g.members) {
                mix(reinterpret_cast<std::uintptr_t>(r));
                mix(r->GetTransform()->Version());
                mix(r->GetMesh()->Id());
                mix(r->SharedMaterial()->Id());
                const Color c = r->SharedMaterial()->baseColor;
                // Colours enter in thousandths, each channel in its own bits: 0.25 adds 250.
                mix(static_cast<std::uint64_t>(c.r * 1000) |
                    static_cast<std::uint64_t>(c.g * 1000) << 16 |
                    static_cast<std::uint64_t>(c.b * 1000) << 32);
            }
            // A new group has no mesh yet, so it is built whatever its signature.
            if (h != g.signature || !g.mesh) {
                g.signature = h;
                BuildStatic(g);
            }
            RenderBatch batch;
            batch.mesh = g.mesh.get();
            batch.shader = g.shader;
            batch.receiveShadows = g.receiveShadows;
            // The vertices are already painted and in world space, so the instance keeps its
            // default values.
            InstanceData inst;
            batch.first = static_cast<std::uint32_t>(instances_.size());
            instances_.push_back(inst);
            batch.count = 1;
            batch.shadowFirst = static_cast<std::uint32_t>(shadowInstances_.size());
            if (g.castShadows) shadowInstances_.push_back(inst);
            batch.shadowCount = g.castShadows ? 1 : 0;
            batches_.push_back(batch);
            const Bounds& b = g.mesh->GetBounds();
            if (first) {
                sceneBounds_ = b;
                first = false;
            } else {
                sceneBounds_.min = glm::min(sceneBounds_.min, b.min);
                sceneBounds_.max = glm::max(sceneBounds_.max, b.max);
            }
        }
    };
    const auto emitItems = [&](size_t from, size_t to) {
        // Each pass takes one run of equal keys, items i up to j, as one batch. The first item
        // always matches itself, so j moves on and the loop ends.
        for (size_t i = from; i < to;) {
            size_t j = i;
            const MeshRenderer& r0 = *items_[i].renderer;
            RenderBatch batch;
            batch.mesh = r0.GetMesh().get();
            batch.shader = r0.SharedMaterial()->shader;
            batch.texture =
                r0.SharedMaterial()->texture.empty() ? nullptr : &r0.SharedMaterial()->texture;
            batch.transparent = r0.SharedMaterial()->transparent;
            batch.receiveShadows = r0.SharedMaterial()->receiveShadows;
            batch.first = static_cast<std::uint32_t>(instances_.size());
            batch.shadowFirst = static_cast<std::uint32_t>(shadowInstances_.size());
            for (; j < to && items_[j].key == items_[i].key; ++j) {
                const MeshRenderer& r = *items_[j].renderer;
                const InstanceData inst = MakeInstance(r, r.GetTransform()->LocalToWorldMatrix());
                // An item kept only for its shadow adds no instance, so a batch can end with a
                // count of 0.
                if (items_[j].visible) instances_.push_back(inst);
                if (items_[j].caster) {
                    const Mesh& mesh = *r.GetMesh();
                    casterTriangles_ += mesh.TriangleCount();
                    if (!worldCasters_) continue;
                    const Mat4& model = inst.model;
                    if (split) {
                        // Recorded for still and moving casters alike, as the next Build compares
                        // against it.
                        poses_.push_back({&r, model});
                        // The binary search relies on lastPoses_ being sorted by renderer address,
                        // which the end of the previous Build saw to.
                        const auto last = std::lower_bound(
                            lastPoses_.begin(), lastPoses_.end(), &r,
                            [](const CasterPose& p, const MeshRenderer* k) { return p.renderer < k; });
                        // Still means the same matrix, byte for byte, as in the last Build. A
                        // caster that has just stopped is therefore in the moving list for one
                        // more frame and joins the still list on the next.
                        if (last != lastPoses_.end() && last->renderer == &r &&
                            std::memcmp(&last->model, &model, sizeof(Mat4)) == 0) {
                            still_.push_back({&mesh, model});
                            std::uint64_t h = 1469598103934665603ull;
                            const std::uint32_t id = mesh.Id();
                            const auto* p = reinterpret_cast<const unsigned char*>(&model);
                            for (std::size_t b = 0; b < sizeof(Mat4); ++b)
                                h = (h ^ p[b]) * 1099511628211ull;
                            h = (h ^ id) * 1099511628211ull;
                            // Adding is free of order, unlike the hash itself. The shift folds
                            // high bits into low ones before the sum.
                            stillSum += h ^ (h >> 29);
                            continue;
                        }
                    }
                    // Moving casters are merged into one world-space triangle list, redone every
                    // frame.
                    const std::uint32_t base = static_cast<std::uint32_t>(casterPositions_.size());
                    for (const MeshVertex& v : mesh.Vertices())
                        casterPositions_.push_back(Vec3(model * Vec4(v.position, 1.0f)));
                    for (std::uint32_t k : mesh.Indices()) casterIndices_.push_back(base + k);
                }
            }
            batch.count = static_cast<std::uint32_t>(instances_.size()) - batch.first;
            // Items push nothing to shadowInstances_, so this is 0 here: their shadows come from
            // the merged caster triangles, and only static groups cast by instance.
            batch.shadowCount = static_cast<std::uint32_t>(shadowInstances_.size()) - batch.shadowFirst;
            batches_.push_back(batch);
            i = j;
        }
    };
    // Opaque draws nearest the eye first and the large flat static groups (ground, roads)
    // after them, so a depth test rejects hidden ground pixels before they are shaded;
    // transparent draws last, in their own order.
    const size_t firstTransparent = static_cast<size_t>(
        std::partition_point(items_.begin(), items_.end(),
                             [](const Item& it) { return !(it.key >> 63); }) -
        items_.begin());
    emitItems(0, firstTransparent);
    emitStatic();
    emitItems(firstTransparent, items_.size());
    if (!split) {
        // Turning the split off drops the still triangles once, so old shadows do not linger.
        // Clearing the poses makes every caster count as moving when it is turned on again.
        if (!stillIndices_.empty() || stillKey_ != 0) {
            stillPositions_.clear();
            stillIndices_.clear();
            stillKey_ = 0;
            lastPoses_.clear();
        }
        return;
    }
    std::sort(poses_.begin(), poses_.end(), [](const CasterPose& a, const CasterPose& b) {
        return a.renderer < b.renderer;
    });
    // Swapping hands this frame's poses to the next Build and keeps both buffers' memory; the old
    // ones are cleared there.
    std::swap(poses_, lastPoses_);
    // 0 is kept for an empty list, so the last bit is set in any other key. The count is mixed
    // into the top bits.
    const std::uint64_t key =
        still_.empty() ? 0 : (stillSum ^ (static_cast<std::uint64_t>(still_.size()) << 48)) | 1u;
    // The same casters in the same poses leave the merged triangles as they are, which is the
    // point of the split.
    if (key == stillKey_) return;
    stillKey_ = key;
    stillPositions_.clear();
    stillIndices_.clear();
    for (const StillCaster& c : still_) {
        const std::uint32_t base = static_cast<std::uint32_t>(stillPositions_.size());
        for (const MeshVertex& v : c.mesh->Vertices())
            stillPositions_.push_back(Vec3(c.model * Vec4(v.position, 1.0f)));
        for (std::uint32_t k : c.mesh->Indices()) stillIndices_.push_back(base + k);
    }
    ++stillRebuilds_;
}

// All merged casters count as one draw, plus one per batch with shadow instances: moving casters
// and two casting static groups give 3.
int RenderQueue::ShadowBatchCount() const {
    int n = casterTriangles_ == 0 ? 0 : 1;
    for (const auto& b : batches_) n += b.shadowCount > 0;
    return n;
}

}  // namespace engine
