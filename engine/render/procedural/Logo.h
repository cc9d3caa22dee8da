// Logo: the game's logo drawn procedurally as RGBA8 pixels (top row first) at any square size:
// a rounded tile of tarmac with a parking bay, a car leaving it and an arrow the way it goes.
// The window icon and the installed icon files are made from it.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Logo {
public:
    // size x size pixels, antialiased; empty for a size below 8.
    static std::vector<std::uint8_t> Render(int size);
    // The sizes installed as icon files and handed to the window.
    static constexpr int kIconSizes[] = {64, 128, 256};
};

}  // namespace engine
