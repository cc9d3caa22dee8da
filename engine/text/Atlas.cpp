#include "engine/text/Atlas.h"

namespace engine::text {

namespace {
constexpr int kGutter = 1;
}

Atlas::Atlas(int size) : page_(size, size) {}

std::optional<AtlasRect> Atlas::Add(const Image& image) {
    const int w = image.Width() + 2 * kGutter;
    const int h = image.Height() + 2 * kGutter;
    if (w > page_.Width() || h > page_.Height()) return std::nullopt;
    if (shelfX_ + w > page_.Width()) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > page_.Height()) return std::nullopt;
    AtlasRect r{shelfX_ + kGutter, shelfY_ + kGutter, image.Width(), image.Height()};
    page_.Blit(image, r.x, r.y);
    shelfX_ += w;
    if (h > shelfHeight_) shelfHeight_ = h;
    ++version_;
    return r;
}

void Atlas::Clear() {
    page_ = Image(page_.Width(), page_.Height());
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++version_;
}

}  // namespace engine::text
