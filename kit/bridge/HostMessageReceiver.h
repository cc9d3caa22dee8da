// HostMessageReceiver: a component that takes messages the host sends to its scene object.
#pragma once

#include <string_view>

namespace Vantor {

class HostMessageReceiver {
public:
    virtual ~HostMessageReceiver() = default;
    // True when the message names something this receiver handles.
    virtual bool OnHostMessage(std::string_view message) = 0;
};

}  // namespace Vantor
