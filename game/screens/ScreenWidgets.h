// ScreenWidgets: the building blocks of the page templates in the game's look: rounded white
// panels on a soft shadow, big raised buttons with an icon and a caption, pill-shaped coin
// counters, a gift-progress bar with its percentage, the video marker, the input mask.
// Positions are canvas units of the 1080 x 1920 reference screen, from an anchor point of the
// parent; captions given as terms follow the current language.
//
// Index: palette - rectangles - pictures and captions - controls - composite widgets.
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
class Image;
class Slider;
class Text;
}  // namespace engine::ui

class ScreenWidgets {
public:
    // ---- palette -----------------------------------------------------------------------------
    static constexpr engine::Color INK{0.20f, 0.24f, 0.38f};     // captions on white
    static constexpr engine::Color GREEN{0.30f, 0.78f, 0.40f};   // go on, take it
    static constexpr engine::Color ORANGE{1.00f, 0.60f, 0.16f};  // video rewards
    static constexpr engine::Color BLUE{0.28f, 0.58f, 0.98f};    // side buttons
    static constexpr engine::Color RED{0.94f, 0.35f, 0.38f};     // defeat, close
    static constexpr engine::Color GOLD{1.00f, 0.79f, 0.22f};    // coins, the gift bar
    static constexpr engine::Color PURPLE{0.62f, 0.42f, 0.95f};  // gifts
    static constexpr engine::Color SHADE{0.0f, 0.0f, 0.0f, 0.28f};

    // Anchor points of the parent.
    static constexpr engine::Vec2 CENTER{0.5f, 0.5f};
    static constexpr engine::Vec2 TOP{0.5f, 1.0f};
    static constexpr engine::Vec2 BOTTOM{0.5f, 0.0f};
    static constexpr engine::Vec2 TOP_LEFT{0.0f, 1.0f};
    static constexpr engine::Vec2 TOP_RIGHT{1.0f, 1.0f};
    static constexpr engine::Vec2 LEFT{0.0f, 0.5f};
    static constexpr engine::Vec2 RIGHT{1.0f, 0.5f};
    static constexpr engine::Vec2 BOTTOM_LEFT{0.0f, 0.0f};

    // ---- rectangles --------------------------------------------------------------------------
    // A page root: a rectangle filling its parent, pivot in the middle.
    static engine::GameObject* PageRoot(std::string name);
    // A child rectangle of `size` whose pivot sits at `position` from the anchor point.
    static engine::GameObject* Rect(std::string name, engine::GameObject* parent,
                                    engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
    // A child rectangle filling its parent.
    static engine::GameObject* Stretch(std::string name, engine::GameObject* parent);

    // ---- pictures and captions ---------------------------------------------------------------
    // A sprite ("" = plain colour) filling the object; sliced sprites keep their corners.
    static engine::ui::Image* Picture(engine::GameObject* object, std::string sprite,
                                      engine::Color colour, bool sliced = false);
    // A picture on its own child rectangle.
    static engine::ui::Image* Icon(std::string name, engine::GameObject* parent,
                                   engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                                   std::string sprite,
                                   engine::Color colour = engine::Color::White());
    // A caption; `text` is shown as given.
    static engine::ui::Text* Label(
        std::string name, engine::GameObject* parent, engine::Vec2 anchor, engine::Vec2 position,
        engine::Vec2 size, std::string text, float fontSize,
        engine::Color colour = engine::Color::White(),
        engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter);
    // A caption showing a term of the localisation table.
    static engine::ui::Text* TermLabel(std::string name, engine::GameObject* parent,
                                       engine::Vec2 anchor, engine::Vec2 position,
                                       engine::Vec2 size, std::string term, float fontSize,
                                       engine::Color colour = engine::Color::White());

    // ---- controls ----------------------------------------------------------------------------
    struct ButtonParts {
        engine::ui::Button* button = nullptr;
        engine::ui::Image* face = nullptr;
        engine::ui::Image* icon = nullptr;  // nullptr without an icon
        engine::ui::Text* label = nullptr;  // nullptr without a caption
    };
    // A raised rounded button; `icon` a sprite name ("fa/refresh") or "", `term` a caption
    // term or "". The icon sits left of the caption when both are given.
    static ButtonParts Button(std::string name, engine::GameObject* parent, engine::Vec2 anchor,
                              engine::Vec2 position, engine::Vec2 size, engine::Color colour,
                              std::string icon, std::string term, float fontSize = 56);
    // A round icon button with an optional small caption below it.
    static ButtonParts RoundButton(std::string name, engine::GameObject* parent,
                                   engine::Vec2 anchor, engine::Vec2 position, float diameter,
                                   engine::Color colour, std::string icon, std::string term = "");

    // ---- composite widgets -------------------------------------------------------------------
    // A white rounded panel over a soft shadow.
    static engine::GameObject* Panel(std::string name, engine::GameObject* parent,
                                     engine::Vec2 position, engine::Vec2 size);
    // A ribbon with a title term across the top of a panel.
    static engine::ui::Text* Ribbon(engine::GameObject* panel, std::string term,
                                    engine::Color colour);
    struct CoinCounter {
        engine::GameObject* root = nullptr;
        engine::ui::Image* icon = nullptr;
        engine::ui::Text* text = nullptr;
    };
    // The balance pill at the top right of the screen, below the main page's buttons (the
    // coins fly to its icon).
    static CoinCounter Coins(engine::GameObject* parent);
    struct ProgressBar {
        engine::GameObject* root = nullptr;
        engine::ui::Slider* slider = nullptr;
        engine::ui::Text* text = nullptr;
    };
    // The gift-progress bar, 0..1, read only, with its percentage in the middle.
    static ProgressBar GiftBar(engine::GameObject* parent, engine::Vec2 position,
                               engine::Vec2 size);
    // The "video" badge: one play-sign picture at the top right of a button.
    static engine::ui::Image* VideoMarker(engine::GameObject* button, float diameter = 64);
    // A full-screen transparent blocker that takes every press (inactive).
    static engine::GameObject* InputMask(engine::GameObject* page);
};
