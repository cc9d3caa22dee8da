// SkinTemplates: the object templates of the selected store products - a car kind's model in
// the car skin, the obstacle models and the environment of the environment skin, the
// pedestrian of the pedestrian skin, the exhaust of the particle product. An empty path means
// the product (or its entry) is missing.
#pragma once

#include <string>

struct MovableObject;

class SkinTemplates {
public:
    static std::string CarModel(const MovableObject& kind);
    // Obstacle catalogue index 0-8.
    static std::string ObstacleModel(int catalogueIndex);
    static std::string Environment();
    static std::string People();
    static std::string Particle();
};
