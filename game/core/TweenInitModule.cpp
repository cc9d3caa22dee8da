/*
 * Puts a Tween on the initialiser's object and sizes its lists with numbers read from JSON.
 * FromJson starts from the struct's defaults and overwrites just the fields it finds, so an entry
 * with nothing but a type gives 300, 30 and 0.
 */
#include "game/core/TweenInitModule.h"

#include "engine/core/GameObject.h"
#include "game/core/InitModuleFields.h"
#include "game/core/Tween.h"

namespace Brenvale {

void TweenInitModule::CreateComponent(engine::GameObject& initialiserObject) {
    // The component is added first, so a Tween exists by the time the static Init is called.
    initialiserObject.AddComponent<Tween>();
    Tween::Init(tweensUpdateCount, tweensFixedUpdateCount, tweensLateUpdateCount, enableSystemLogs);
}

std::shared_ptr<InitModule> TweenInitModule::FromJson(const nlohmann::json& entry,
                                                      const std::string& where) {
    auto module = std::make_shared<TweenInitModule>();
    const InitModuleFields f(entry, where);
    f.Int("tweensUpdateCount", module->tweensUpdateCount);
    f.Int("tweensFixedUpdateCount", module->tweensFixedUpdateCount);
    f.Int("tweensLateUpdateCount", module->tweensLateUpdateCount);
    f.Bool("enableSystemLogs", module->enableSystemLogs);
    return module;
}

}  // namespace Brenvale
