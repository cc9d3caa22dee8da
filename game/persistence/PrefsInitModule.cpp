#include "game/persistence/PrefsInitModule.h"

namespace Brenvale {

void PrefsInitModule::CreateComponent(engine::GameObject& /*initialiserObject*/) {
    if (!prefsSettings) prefsSettings = PrefsSettings::LoadAsset();
    PrefsSettings::Init(prefsSettings);
}

}  // namespace Brenvale
