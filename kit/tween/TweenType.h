// TweenType: the update phase a tween case lives in: every frame, every physics step, or
// after every frame (once all per-frame work has run).
#pragma once

#include <cstdint>

namespace Vantor {

// Declared in a namespace of its own: argument-dependent lookup on a TweenType argument must
// not drag in the kit's shortcuts (Vantor::MoveTo) for an unqualified call meant for the game's
// instance (Brenvale::MoveTo).
namespace phase {
enum class TweenType : std::uint8_t { Frame = 0, PhysicsStep = 1, LateFrame = 2 };
}
using phase::TweenType;

inline constexpr int TWEEN_TYPE_COUNT = 3;

}  // namespace Vantor
