// CarBody: the painted parts the spawner touches on pooled objects: a car's body material
// (the mesh renderer on the car's first child's first child) and the arrow's sprite.
#pragma once

#include <string>

#include "engine/render/Material.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine
struct PaletteEntry;

class CarBody {
public:
    // The body renderer of a car, or nullptr when the model has none.
    static engine::MeshRenderer* BodyRenderer(const engine::GameObject& car);
    // Paints the body with the entry's material (one shared material per palette entry).
    static void SetColor(engine::GameObject& car, const PaletteEntry& entry);
    // Name of the body's material ("" without a body renderer).
    static std::string ColorName(const engine::GameObject& car);

    // Shows or hides the arrow's sprite (its renderer); the arrow object stays active.
    static void SetArrowVisible(engine::GameObject& arrow, bool visible);
    static bool IsArrowVisible(const engine::GameObject& arrow);

    // The material of a palette entry, made on first use.
    static engine::MaterialPtr MaterialFor(const PaletteEntry& entry);
};
