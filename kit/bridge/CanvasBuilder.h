// CanvasBuilder: short-hands the kit's own screens use to build their templates in code
// (full-screen canvas, panels, labels, buttons).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/MathUtil.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace Vantor {

class CanvasBuilder {
public:
    // A root object with a canvas drawn above the game's pages (sorting order `order`).
    static engine::GameObject* Canvas(std::string name, int order);
    // A child rectangle spanning anchors min..max of its parent, with an optional colour
    // panel (alpha 0: no image).
    static engine::GameObject* Panel(std::string name, engine::GameObject* parent,
                                     engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                                     engine::Color colour = engine::Color::Clear());
    // A centred text of the given size inside a child spanning the parent.
    static engine::ui::Text* Label(engine::GameObject* parent, std::string text, float size,
                                   engine::Color colour = engine::Color::White());
    // A rounded button of `size` at `position` (from the parent's centre) with a label.
    static engine::ui::Button* Button(std::string name, engine::GameObject* parent,
                                      engine::Vec2 position, engine::Vec2 size, std::string label,
                                      engine::Color colour);
};

}  // namespace Vantor
