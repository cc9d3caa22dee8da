/*
 * Runs the start-up modules once and fills the shared state behind the static accessors. Awake
 * claims a static flag and marks this component as owner; Start and OnDestroy act only for the
 * owner, so a rejected duplicate neither runs StartInit nor lowers the flag.
 */
#include "game/core/Initialiser.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

namespace Brenvale {

void Initialiser::Awake() {
    if (isInitialized) {
        engine::Log::Info(ALREADY_INITIALIZED);
        engine::Destroy(GetGameObject());
        return;
    }
    // Raised before the modules run, so an Initialiser woken from a module's CreateComponent is
    // turned away too.
    isInitialized = true;
    owner_ = true;
    systemCanvas_ = systemCanvas;
    initialiserObject_ = GetGameObject();
    GetGameObject()->DontDestroyOnLoad();
    if (!initSettings) return;
    for (const auto& module : initSettings->initModules) module->CreateComponent(*GetGameObject());
}

void Initialiser::Start() {
    if (!owner_ || !initSettings) return;
    for (const auto& module : initSettings->initModules) module->StartInit(*GetGameObject());
}

void Initialiser::OnDestroy() {
    if (owner_) isInitialized = false;
}

}  // namespace Brenvale
