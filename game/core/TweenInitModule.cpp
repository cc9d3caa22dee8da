#include "game/core/TweenInitModule.h"

#include "engine/core/GameObject.h"
#include "game/core/Tween.h"

namespace Brenvale {

void TweenInitModule::CreateComponent(engine::GameObject& initialiserObject) const {
    initialiserObject.AddComponent<Tween>();
    Tween::Init(tweensUpdateCount, tweensFixedUpdateCount, tweensLateUpdateCount, enableSystemLogs);
}

}  // namespace Brenvale
