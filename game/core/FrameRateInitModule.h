// FrameRateInitModule: the "Frame Rate Manager" start-up module: the target frame rate is the
// screen's refresh rate when set automatically, else the default rate.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/core/AllowedFrameRates.h"
#include "game/core/InitModule.h"

namespace Brenvale {

struct FrameRateInitModule : InitModule {
    bool setFrameRateAutomatically = false;
    AllowedFrameRates defaultFrameRate = AllowedFrameRates::Rate60;
    AllowedFrameRates batterySaveFrameRate = AllowedFrameRates::Rate30;

    FrameRateInitModule() { moduleName = "Frame Rate Manager"; }
    void CreateComponent(engine::GameObject& initialiserObject) override;

    // Throws engine::ResourceError for a rate outside AllowedFrameRates.
    static std::shared_ptr<InitModule> FromJson(const nlohmann::json& entry,
                                                const std::string& where);
};

}  // namespace Brenvale
