// AudioControllerInitModule: the "Audio Controller" start-up module: names the audio settings
// and whether the music is picked at random; the audio controller reads them itself, so the
// module creates nothing.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/core/InitModule.h"

namespace Brenvale {

struct AudioControllerInitModule : InitModule {
    std::string audioSettings = "AudioConfig";
    bool playRandomMusik = true;

    AudioControllerInitModule() { moduleName = "Audio Controller"; }

    static std::shared_ptr<InitModule> FromJson(const nlohmann::json& entry,
                                                const std::string& where);
};

}  // namespace Brenvale
