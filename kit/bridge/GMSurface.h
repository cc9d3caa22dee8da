// GMSurface: the immediate-mode calls a debug-console command drawer makes (space, label,
// button); the debug console implements it over its GUI, tests record it.
#pragma once

#include <string_view>

namespace Vantor {

class GMSurface {
public:
    virtual ~GMSurface() = default;
    virtual void Space(float pixels) = 0;
    virtual void Label(std::string_view text) = 0;
    // True in the frame the button is pressed.
    virtual bool Button(std::string_view text) = 0;
    // What is drawn between the two stands in one row (a row of buttons).
    virtual void BeginHorizontal() {}
    virtual void EndHorizontal() {}
};

}  // namespace Vantor
