#include "engine/text/Atlas.h"

#include <algorithm>

namespace engine::text {

namespace {
constexpr int kGutter = 1;
}

Atlas::Atlas(int width, int maxHeight, int startHeight)
    : startHeight_(startHeight > 0 ? startHeight : width),
      maxHeight_(std::max(maxHeight, startHeight > 0 ? startHeight : width)) {
    page_ = Image(width, startHeight_);
}

std::optional<AtlasRect> Atlas::Add(const Image& image) {
    const int w = image.Width() + 2 * kGutter;
    const int h = image.Height() + 2 * kGutter;
    if (w > page_.Width() || h > maxHeight_) return std::nullopt;
    int x = shelfX_, y = shelfY_;
    if (x + w > page_.Width()) {
        y += shelfHeight_;
        x = 0;
    }
    if (y + h > maxHeight_) return std::nullopt;
    if (y + h > page_.Height()) {
        // Taller page, same width: the rows already packed stay where they are.
        int height = page_.Height();
        while (height < y + h) height *= 2;
        page_.GrowRows(std::min(height, maxHeight_));
    }
    if (y != shelfY_) {
        shelfY_ = y;
        shelfHeight_ = 0;
    }
    AtlasRect r{x + kGutter, y + kGutter, image.Width(), image.Height()};
    page_.Blit(image, r.x, r.y);
    shelfX_ = x + w;
    shelfHeight_ = std::max(shelfHeight_, h);
    ++version_;
    return r;
}

void Atlas::Clear() {
    page_ = Image(page_.Width(), startHeight_);
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++version_;
    ++clears_;
}

}  // namespace engine::text
