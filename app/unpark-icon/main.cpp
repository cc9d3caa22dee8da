// unpark-icon: writes the game's logo as unpark-SIZE.png into a folder, one file per icon
// size (the install step puts them under share/icons).
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/PngWriter.h"
#include "engine/render/procedural/Logo.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: unpark-icon FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (int size : engine::Logo::kIconSizes) {
        const auto pixels = engine::Logo::Render(size);
        const std::string file = (folder / ("unpark-" + std::to_string(size) + ".png")).string();
        if (!engine::PngWriter::Write(file, size, size, pixels.data())) {
            std::fprintf(stderr, "unpark-icon: %s could not be written\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
