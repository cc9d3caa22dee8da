// Toggle: an on/off selectable; a click flips it, its graphic (the check mark) shows only
// while it is on, and onValueChanged hears every change.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UIEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* GetGraphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* g);

    void OnPointerClick(PointerEventData& e) override;

private:
    void UpdateGraphic();

    bool isOn_ = false;
    Ref<Graphic> graphic_;
};

}  // namespace engine::ui
