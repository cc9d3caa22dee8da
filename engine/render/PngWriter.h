// PngWriter: writes RGBA8 pixels (top row first) to a PNG file.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class PngWriter {
public:
    // False (logged, naming the path) when the file cannot be written.
    static bool Write(const std::string& path, int width, int height, const std::uint8_t* rgba);
};

}  // namespace engine
