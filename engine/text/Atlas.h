// Atlas: one RGBA page that packs many small images (glyphs, sprites) in shelves, with a
// change counter so a GPU copy knows when to upload again.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/text/Image.h"

namespace engine::text {

struct AtlasRect {
    int x = 0, y = 0, width = 0, height = 0;  // pixels, y down from the top row
};

class Atlas {
public:
    explicit Atlas(int size = 2048);

    // Packs a copy of image with a one-pixel transparent gutter; nullopt when the page is full.
    std::optional<AtlasRect> Add(const Image& image);
    // Drops everything (the next frame re-adds what it uses).
    void Clear();

    const Image& Page() const { return page_; }
    int Size() const { return page_.Width(); }
    std::uint32_t Version() const { return version_; }

private:
    Image page_;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    std::uint32_t version_ = 1;
};

}  // namespace engine::text
