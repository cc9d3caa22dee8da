/*
 * Derives draw statistics and two view tests from a frame's data without drawing anything.
 * CountScene and CountParticles add to the caller's RenderStats, so per-frame figures need
 * counters cleared beforehand. ShadowFocus and SkyVisible read the camera's axes from the inverted
 * view matrix.
 */
#include "engine/render/FrameCounter.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/DrawList.h"

namespace engine {

void FrameCounter::CountScene(const RenderQueue& queue, const RenderSettings& settings,
                              RenderStats& stats) {
    // A batch can cost two calls: 100 triangles with count 3 and shadowCount 2 add 2 draw calls, 3
    // instances and 500 triangles when shadows are on.
    for (const RenderBatch& b : queue.Batches()) {
        if (b.count > 0) {
            ++stats.drawCalls;
            stats.instances += static_cast<int>(b.count);
            stats.triangles += static_cast<long long>(b.mesh->TriangleCount()) * b.count;
        }
        if (settings.shadows && b.shadowCount > 0) {
            ++stats.drawCalls;
            ++stats.shadowDrawCalls;
            stats.triangles += static_cast<long long>(b.mesh->TriangleCount()) * b.shadowCount;
        }
    }
    if (settings.shadows && queue.CasterTriangles() > 0) {
        ++stats.drawCalls;
        ++stats.shadowDrawCalls;
        stats.triangles += queue.CasterTriangles();
    }
}

int FrameCounter::CountParticles(const Scene* scene, RenderStats& stats) {
    int n = 0;
    for (const ParticleSystem* ps : ParticleSystem::Active()) {
        if (scene && &ps->GetGameObject()->GetScene() != scene) continue;
        n += ps->ParticleCount();
    }
    stats.particles = n;
    if (n > 0) {
        ++stats.drawCalls;
        stats.triangles += 2LL * n;
    }
    return n;
}

Vec3 FrameCounter::ShadowFocus(const RenderView& view) {
    const Mat4 world = glm::inverse(view.view);
    const Vec3 position = Vec3(world[3]), forward = -Vec3(world[2]);
    // From height 10 with forward.y -0.5 the ground is 10 / 0.5 = 20 units along the ray. The
    // limit keeps near-level views from pushing the focus far away.
    if (forward.y < -0.05f) return position + forward * (-position.y / forward.y);
    return position + forward * 20.0f;
}

bool FrameCounter::SkyVisible(const RenderView& view) {
    const Mat4 world = glm::inverse(view.view);
    const Vec3 forward = -Vec3(world[2]), up = Vec3(world[1]);
    // In a perspective matrix this entry is 1 / tan(half the vertical angle), so its inverse tilts
    // forward up to the view's top edge.
    const float tanHalf = view.projection[1][1] != 0 ? 1.0f / view.projection[1][1] : 1.0f;
    return forward.y + up.y * tanHalf > -0.02f;
}

int FrameCounter::UiBatches(const ui::DrawList* list) {
    if (!list || list->items.empty()) return 0;
    // Starts at 1 because the first item is compared with itself. Only neighbours are compared, so
    // clips A, A, B, A make 3 batches.
    int batches = 1;
    const ui::DrawItem* prev = &list->items.front();
    for (const auto& item : list->items) {
        const bool same =
            item.clipped == prev->clipped &&
            (!item.clipped ||
             (item.clip.x == prev->clip.x && item.clip.y == prev->clip.y &&
              item.clip.width == prev->clip.width && item.clip.height == prev->clip.height));
        if (!same) ++batches;
        prev = &item;
    }
    return batches;
}

}  // namespace engine
