// ImGuiSurface: the command drawers' calls (space, label, button, rows) drawn with Dear ImGui
// in the debug console's window; every text's glyphs are added to the console's font atlas.
#pragma once

#include "kit/bridge/GMSurface.h"

namespace engine::immediate {
class ImmediateContext;
}

namespace Vantor {

class ImGuiSurface final : public GMSurface {
public:
    explicit ImGuiSurface(engine::immediate::ImmediateContext& context) : context_(context) {}

    void Space(float pixels) override;
    void Label(std::string_view text) override;
    bool Button(std::string_view text) override;
    void BeginHorizontal() override;
    void EndHorizontal() override;

private:
    void NextItem();

    engine::immediate::ImmediateContext& context_;
    bool inRow_ = false;
    bool rowHasItem_ = false;
};

}  // namespace Vantor
