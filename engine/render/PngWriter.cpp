/*
 * Checks an image and hands it to stb_image_write, logging each failure with the path.
 */
#include "engine/render/PngWriter.h"

// The one place the image writer's implementation is compiled.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {

bool PngWriter::Write(const std::string& path, int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) {
        Log::Error("Screenshot {} not written: empty image", path);
        return false;
    }
    // Four channels and a stride of width * 4 bytes: rows must be packed with no padding.
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4)) {
        Log::Error("Screenshot {} could not be written", path);
        return false;
    }
    return true;
}

}  // namespace engine
