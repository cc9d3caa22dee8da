/*
 * Reads the frame rate settings from a JSON entry and applies one of them as the engine's target
 * rate. FromJson starts from the struct's defaults, overwrites the fields that are present and
 * throws on a bad value, so a module it returns holds only checked settings. CreateComponent later
 * picks the rate from those settings.
 */
#include "game/core/FrameRateInitModule.h"

#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace Brenvale {

namespace {

// A missing field keeps the value passed in, but a present one must be a JSON integer: 60 is
// accepted, while 60.0, "60" and null all throw.
AllowedFrameRates Rate(const nlohmann::json& entry, const char* field, AllowedFrameRates value,
                       const std::string& where) {
    if (!entry.contains(field)) return value;
    const auto& v = entry.at(field);
    if (v.is_number_integer()) {
        const int rate = v.get<int>();
        if (rate == 30 || rate == 60 || rate == 90 || rate == 120)
            return static_cast<AllowedFrameRates>(rate);
    }
    throw engine::ResourceError(where + ": field \"" + field +
                                "\" must be 30, 60, 90 or 120, found " + v.dump());
}

}  // namespace

void FrameRateInitModule::CreateComponent(engine::GameObject& /*initialiserObject*/) {
    // A refresh rate of zero or less falls back to the default. The automatic rate is not limited
    // to the enum, so a 144 Hz screen gives 144.
    const int rate = setFrameRateAutomatically && engine::Screen::RefreshRate() > 0
                         ? engine::Screen::RefreshRate()
                         : static_cast<int>(defaultFrameRate);
    engine::Time::SetTargetFrameRate(rate);
}

std::shared_ptr<InitModule> FrameRateInitModule::FromJson(const nlohmann::json& entry,
                                                          const std::string& where) {
    auto module = std::make_shared<FrameRateInitModule>();
    if (entry.contains("setFrameRateAutomatically")) {
        // The type is strict, so 1 or "true" is refused and not converted.
        if (!entry.at("setFrameRateAutomatically").is_boolean())
            throw engine::ResourceError(where +
                                        ": field \"setFrameRateAutomatically\" must be true or "
                                        "false, found " +
                                        entry.at("setFrameRateAutomatically").dump());
        module->setFrameRateAutomatically = entry.at("setFrameRateAutomatically").get<bool>();
    }
    module->defaultFrameRate = Rate(entry, "defaultFrameRate", module->defaultFrameRate, where);
    module->batterySaveFrameRate =
        Rate(entry, "batterySaveFrameRate", module->batterySaveFrameRate, where);
    return module;
}

}  // namespace Brenvale
