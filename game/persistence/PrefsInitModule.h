// PrefsInitModule: the template core's "Prefs Settings" start-up module. CreateComponent
// installs the preference asset and loads the saved values (PrefsSettings::Init).
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/core/InitModule.h"
#include "game/persistence/PrefsSettings.h"

namespace engine {
class GameObject;
}

namespace Brenvale {

struct PrefsInitModule : InitModule {
    // The asset to install; when none is set, the data asset "PrefsSettings" is loaded.
    std::shared_ptr<PrefsSettings> prefsSettings;

    PrefsInitModule() { moduleName = "Prefs Settings"; }
    void CreateComponent(engine::GameObject& initialiserObject) override;

    // "prefsSettings" names the preference asset (only "PrefsSettings" exists).
    static std::shared_ptr<InitModule> FromJson(const nlohmann::json& entry,
                                                const std::string& where);
};

}  // namespace Brenvale
