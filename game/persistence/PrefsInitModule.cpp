/*
 * Runs the preference store's start-up: it fetches the asset if none was set and passes it to
 * PrefsSettings::Init, while FromJson builds the module from a configuration entry and accepts a
 * single asset name.
 */
#include "game/persistence/PrefsInitModule.h"

#include "game/core/InitModuleFields.h"

namespace Brenvale {

void PrefsInitModule::CreateComponent(engine::GameObject& /*initialiserObject*/) {
    // An asset set beforehand wins. The module keeps its own shared pointer, so it and the
    // installed store share one object.
    if (!prefsSettings) prefsSettings = PrefsSettings::LoadAsset();
    PrefsSettings::Init(prefsSettings);
}

std::shared_ptr<InitModule> PrefsInitModule::FromJson(const nlohmann::json& entry,
                                                      const std::string& where) {
    std::string asset = "PrefsSettings";
    InitModuleFields(entry, where).Text("prefsSettings", asset);
    if (asset != "PrefsSettings") {
        throw engine::ResourceError(where +
                                    ": field \"prefsSettings\" must name the asset "
                                    "\"PrefsSettings\", found \"" +
                                    asset + "\"");
    }
    // Loaded when the module runs, so the saved values are read then.
    return std::make_shared<PrefsInitModule>();
}

}  // namespace Brenvale
