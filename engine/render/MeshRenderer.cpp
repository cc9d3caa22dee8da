/*
 * Keeps the process-wide list of enabled renderers, where each one remembers its own index so that
 * joining and leaving need no search. The constructors count the renderers in being and reserve
 * list room before OnEnable needs it.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<MeshRenderer*>& ActiveList() {
    static std::vector<MeshRenderer*> list;
    return list;
}
std::size_t& InBeing() {
    static std::size_t count = 0;
    return count;
}
}  // namespace

void MeshRenderer::Made() {
    auto& list = ActiveList();
    const std::size_t count = ++InBeing();
    // Asking for double the count makes regrowth rare: 64 slots at first, then 130 when the 65th
    // renderer is made.
    if (list.capacity() < count) list.reserve(std::max<std::size_t>(64, count * 2));
}

MeshRenderer::~MeshRenderer() {
    --InBeing();
}

const std::vector<MeshRenderer*>& MeshRenderer::Active() {
    return ActiveList();
}

void MeshRenderer::OnEnable() {
    if (activeIndex_ >= 0) return;
    activeIndex_ = static_cast<int>(ActiveList().size());
    ActiveList().push_back(this);
}

void MeshRenderer::OnDisable() {
    if (activeIndex_ < 0) return;
    auto& list = ActiveList();
    // Swap-remove keeps enabling and disabling pooled objects O(1).
    MeshRenderer* last = list.back();
    list[static_cast<size_t>(activeIndex_)] = last;
    last->activeIndex_ = activeIndex_;
    list.pop_back();
    // Must come last: when this renderer is itself the last entry, the swap above writes its old
    // index back.
    activeIndex_ = -1;
}

}  // namespace engine
