/*
 * Puts a Tween component on the initialiser object, then passes the module's counts and log flag
 * to Tween::Init.
 */
#include "kit/tween/TweenInitModule.h"

#include "engine/core/GameObject.h"
#include "kit/tween/Tween.h"

namespace Brenvale {

void TweenInitModule::CreateComponent(engine::GameObject& initialiserObject) const {
    initialiserObject.AddComponent<Tween>();
    Tween::Init(tweensUpdateCount, tweensFixedUpdateCount, tweensLateUpdateCount, enableSystemLogs);
}

}  // namespace Brenvale
