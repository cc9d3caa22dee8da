/*
 * Creates the module with its defaults, then has InitModuleFields read two named fields of the
 * JSON entry into it.
 */
#include "game/audio/AudioControllerInitModule.h"

#include "game/core/InitModuleFields.h"

namespace Brenvale {

std::shared_ptr<InitModule> AudioControllerInitModule::FromJson(const nlohmann::json& entry,
                                                                const std::string& where) {
    auto module = std::make_shared<AudioControllerInitModule>();
    const InitModuleFields f(entry, where);
    f.Text("audioSettings", module->audioSettings);
    // This spelling is the key looked up in the data, so both must change together.
    f.Bool("playRandomMusik", module->playRandomMusik);
    return module;
}

}  // namespace Brenvale
