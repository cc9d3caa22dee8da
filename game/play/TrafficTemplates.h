// TrafficTemplates: the object templates of the level's moving parts: cars, obstacles and the
// pedestrian, with their renderers, colliders, physics layers, animators and effects.
//
// Car layout (the spawner and the car rely on it):
//   root          layer 8, MovableController, Rigidbody, BoxCollider a little smaller than the
//                 footprint
//   0 "Model"     collidablePart and animatorCar: rests at local yaw 90 (the tilt's frame),
//                 carries the thrown-car Animator ("Front", "Back")
//     0 "Body"    the body MeshRenderer (turned back by -90, so the car faces +z)
//   1 "Effects"   the hit puff at the front bumper
//   (2            the first-level arrow, added by the spawner)
// Obstacle: root on layer 9 with ObstacleController and its BoxCollider (the blocking
// collider), "Model" (tilts) holding "Body" (struck animation) and, for a gate, "Arm" (the
// moving part); "Effect" the struck puff.
// Pedestrian: root on layer 9 tagged "People" with a trigger BoxCollider (the blocking box) and
// PeopleController; children "Skin0".."Skin8", each with an Animator ("Blocked", "Move",
// "DefeatFall").
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

class TrafficTemplates {
public:
    static constexpr int CAR_LAYER = 8;
    static constexpr int OBSTACLE_LAYER = 9;
    // Colliders stop this far inside each edge of their cells: cars in neighbouring lanes never
    // touch while one slides past, and a car parked at the edge does not touch a road.
    static constexpr float COLLIDER_INSET = 0.05f;
    // Car tuning: quick off the mark, and a top speed that still moves less than a cell's
    // third in one physics step (the bounce's snap relies on it).
    static constexpr float CAR_ACCELERATION = 120.0f;
    static constexpr float CAR_MAX_SPEED = 28.0f;

    // A car of the model mesh "car/<style>/<w>x<l>" (the footprint is read from the name).
    static engine::GameObject* BuildCar(const std::string& name, const std::string& mesh);
    // An obstacle of the mesh "obstacle/<skin>/<kind>/<w>x<l>"; a kind that moves (from the
    // running level database) gets the gate model with its arm as the moving part.
    static engine::GameObject* BuildObstacle(const std::string& name, const std::string& mesh);
    static engine::GameObject* BuildPedestrian();

    // "<w>x<l>" at the end of a mesh name.
    static std::optional<glm::ivec2> FootprintOf(std::string_view mesh);
};
