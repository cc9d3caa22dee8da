// Selectable: base of the controls (button, slider, toggle, input field): an interactable
// flag that canvas groups above can override, a target graphic whose tint follows the
// control's state (normal, highlighted under the mouse, pressed, disabled) with a short unscaled fade, and an optional
// press scale.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

class Graphic;

enum class Transition { None, ColorTint };

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.92f, 0.92f, 0.92f, 1};  // the mouse is over it
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // seconds of real time
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // The own flag and every enabled canvas group above allow interaction.
    bool IsInteractable() const;
    State CurrentState() const { return state_; }

    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* g);
    Transition GetTransition() const { return transition_; }
    void SetTransition(Transition t) { transition_ = t; }
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& c) { colors_ = c; }
    // Local scale factor while pressed (1: no change).
    float PressedScale() const { return pressedScale_; }
    void SetPressedScale(float s) { pressedScale_ = s; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    bool Hovered() const { return hovered_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool pressed_ = false;
    bool hovered_ = false;

private:
    void UpdateState(bool instant);
    void ReleaseScale();

    bool interactable_ = true;
    State state_ = State::Normal;
    mutable Ref<Graphic> targetGraphic_;
    bool targetSet_ = false;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    float pressedScale_ = 1;
    bool scaled_ = false;
    Vec3 restScale_{1, 1, 1};
    // Tint fade in progress.
    Color fadeFrom_ = Color::White();
    Color fadeTo_ = Color::White();
    float fadeTime_ = 0;
    float fadeLength_ = 0;
};

}  // namespace engine::ui
