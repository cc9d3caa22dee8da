// EmojiPage: the page of reaction bubbles over the cars. It holds a fixed set of bubble
// widgets (the most visible at once); a car asks for a bubble of a type and gets the first
// free widget with a random face of that type, or nothing when every widget is busy. Opened
// once when the game scene starts and left open, under the other pages; while it exists the
// traffic's bubble cue (TrafficCues::showEmoji) comes here.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "game/play/EmojiType.h"
#include "kit/pages/UIBasePage.h"

namespace engine {
class GameObject;
}
class EmojiItem;

class EmojiPage : public Vantor::UIBasePage {
public:
    static constexpr int DEFAULT_BUBBLES = 5;

    // Sprite numbers of the emoji sheet by type.
    static constexpr std::array<int, 7> hit{14, 13, 2, 12, 5, 9, 15};
    static constexpr std::array<int, 2> wait{11, 3};
    static constexpr std::array<int, 6> onTheRoad{6, 1, 0, 10, 8, 7};

    // The page, set on creation.
    static inline engine::Ref<EmojiPage> Instance;

    // Set on the template.
    std::vector<engine::Ref<EmojiItem>> emojiItems;

    // A bubble of the type over the target; dropped silently when every bubble is busy.
    void ShowEmoji(engine::GameObject* target, EmojiType emojiType);
    // The sprite number for a type: a uniform pick of its table; 0 for any other type.
    static int PickSprite(EmojiType emojiType);

    // The page template with `bubbles` bubble widgets.
    static engine::GameObject* BuildTemplate(int bubbles = DEFAULT_BUBBLES);

protected:
    void Awake() override;
    void OnDestroy() override;
};
