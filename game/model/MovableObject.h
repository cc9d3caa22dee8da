// MovableObject: one car kind of the catalogue (footprint, name, model slot in a car skin).
#pragma once

#include <glm/vec2.hpp>
#include <string>

struct MovableObject {
    std::string name;         // names the kind for the renderer
    int index = 0;            // slot of this kind's model in the selected car skin
    glm::ivec2 size{1, 2};    // footprint in cells: x across the car, y along it
    int catalogueIndex = -1;  // position in LevelDatabase::movableObjects

    glm::ivec2 Size() const { return size; }
};
