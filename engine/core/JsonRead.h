// JsonRead: JSON and CBOR readers for data that comes from outside the program (save files,
// content, server answers). They cap the nesting depth and the size, and never recurse deeper
// than the cap, so a file of a hundred thousand brackets is an error, not a stack overflow.
// Brief shows a value in an error message without walking it.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::json {

struct Limits {
    std::size_t maxDepth = 64;
    std::size_t maxBytes = std::size_t{1} << 20;  // 1 MiB, the cap of a save file
};

// Limits of the game's own data assets (the level files are the largest).
inline constexpr Limits CONTENT_LIMITS{64, std::size_t{16} << 20};

// Bad input: the message says what and where (byte offset), never the whole value.
struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

nlohmann::json ParseText(std::string_view text, const Limits& limits = {});
nlohmann::json ParseCbor(std::string_view bytes, const Limits& limits = {});

// A short picture of a value for error text: scalars as JSON (cut to `max` characters),
// arrays and objects by their size only.
std::string Brief(const nlohmann::json& value, std::size_t max = 60);

}  // namespace engine::json
