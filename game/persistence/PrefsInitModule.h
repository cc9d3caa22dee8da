// PrefsInitModule: the template core's "Prefs Settings" start-up module. CreateComponent
// installs the preference asset and loads the saved values (PrefsSettings::Init).
#pragma once

#include <memory>
#include <string>

#include "game/persistence/PrefsSettings.h"

namespace engine {
class GameObject;
}

namespace Brenvale {

struct PrefsInitModule {
    std::string moduleName = "Prefs Settings";
    // The asset to install; when none is set, the data asset "PrefsSettings" is loaded.
    std::shared_ptr<PrefsSettings> prefsSettings;

    void CreateComponent(engine::GameObject& initialiserObject);
    void StartInit(engine::GameObject& /*initialiserObject*/) const {}
};

}  // namespace Brenvale
