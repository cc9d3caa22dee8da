// MessengerMode: whether a broadcast on the event bus must find at least one listener.
#pragma once

namespace Vantor {

enum class MessengerMode { DONT_REQUIRE_LISTENER = 0, REQUIRE_LISTENER = 1 };

}  // namespace Vantor
