// EmojiItem: one reaction bubble of the bubble page: shows one face of the text renderer's
// emoji sheet, grows in, follows its car on the screen for `countDown` seconds, then shrinks
// out and is free again (inactive).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui
class ScreenTween;

class EmojiItem : public engine::Component {
public:
    static constexpr float GROW_SECONDS = 0.4f;
    static constexpr float SHRINK_SECONDS = 0.4f;

    float countDown = 3;                                 // life time in seconds
    engine::Ref<engine::GameObject> target;              // the car followed
    engine::Ref<engine::ui::Text> emojiText;             // shows the sprite (found at first use)
    engine::ui::RectTransform* rectTransform = nullptr;  // found at first use
    float lifeTime = 0;                                  // seconds left
    engine::Vec2 offsetVector2{0, 120};                  // from the car's projected point

    // Starts a bubble with sprite number emojiIndex over the target.
    void Init(engine::GameObject* target, int emojiIndex);
    // Showing its car no more: on the way out.
    bool IsShrinking() const { return shrinking_; }

protected:
    // The parts are found (and the scale tween added) as the pool makes the bubble, so its
    // first show in play adds no component.
    void Awake() override;
    void Update() override;

private:
    void FindParts();
    void Follow();
    ScreenTween* Grow();

    ScreenTween* scale_ = nullptr;
    bool shrinking_ = false;
};
