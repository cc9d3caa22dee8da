// ComplianceWidgets: the building blocks the compliance screens' default templates share (a
// scaled full-screen canvas, the dimmed backdrop, a rounded card, texts, input fields).
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/DrawList.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class InputField;
class Text;
}  // namespace engine::ui

namespace Vantor {

class ComplianceWidgets {
public:
    static constexpr engine::Color INK{0.22f, 0.24f, 0.30f, 1.0f};
    static constexpr engine::Color ACCENT{0.18f, 0.62f, 0.96f, 1.0f};
    static constexpr engine::Color WARM{0.98f, 0.56f, 0.18f, 1.0f};
    static constexpr engine::Color QUIET{0.62f, 0.64f, 0.70f, 1.0f};
    static constexpr engine::Color WARNING{0.90f, 0.26f, 0.24f, 1.0f};

    // A canvas above every page, scaled from a 1080 x 1920 layout.
    static engine::GameObject* Canvas(std::string name, int order);
    // The dark veil over the game behind a screen, filling parent.
    static engine::GameObject* Dim(std::string name, engine::GameObject* parent);
    // Hides a screen at once and destroys it `seconds` later (the kit's delayed call).
    static void HideThenDestroy(engine::GameObject* screen, float seconds);
    // A white rounded card of `size` in the middle of parent, with a coloured title band.
    static engine::GameObject* Card(std::string name, engine::GameObject* parent, engine::Vec2 size,
                                    const std::string& title);
    // A text in a rectangle of `size` at `position` from the parent's centre.
    static engine::ui::Text* Text(
        std::string name, engine::GameObject* parent, engine::Vec2 position, engine::Vec2 size,
        std::string text, float fontSize, engine::Color colour,
        engine::ui::TextAnchor anchor = engine::ui::TextAnchor::MiddleCenter);
    static engine::ui::InputField* Field(std::string name, engine::GameObject* parent,
                                         engine::Vec2 position, engine::Vec2 size,
                                         const std::string& placeholder);
    static engine::ui::Button* Button(std::string name, engine::GameObject* parent,
                                      engine::Vec2 position, engine::Vec2 size,
                                      const std::string& label, engine::Color colour);
};

}  // namespace Vantor
