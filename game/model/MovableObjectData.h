// MovableObjectData: a placed car of a level (kind, cell, angle); compared and hashed by value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>

#include "game/model/MovableObject.h"

struct MovableObjectData {
    const ::MovableObject* movableObject = nullptr;  // the catalogue entry; identity is the kind
    glm::ivec2 position{0, 0};                       // anchor cell (column, row)
    int32_t angle = 0;  // degrees about the vertical axis, a multiple of 90

    const ::MovableObject* MovableObject() const { return movableObject; }
    glm::ivec2 Position() const { return position; }
    int32_t Angle() const { return angle; }

    bool operator==(const MovableObjectData&) const = default;
};

template <>
struct std::hash<MovableObjectData> {
    size_t operator()(const MovableObjectData& d) const noexcept {
        size_t h = std::hash<const void*>{}(d.movableObject);
        for (int32_t v : {d.position.x, d.position.y, d.angle}) {
            h ^= std::hash<int32_t>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        }
        return h;
    }
};
