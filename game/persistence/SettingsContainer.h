// SettingsContainer: every typed preference entry of the asset, and the per-key index.
#pragma once

#include <vector>

#include "game/persistence/GenericSetting.h"
#include "game/persistence/SettingInfo.h"

namespace Brenvale {

struct SettingsContainer {
    std::vector<SettingInfo> settingInfos;  // one per key, at the key's number
    std::vector<BoolSetting> boolSettings;
    std::vector<FloatSetting> floatSettings;
    std::vector<IntSetting> intSettings;
    std::vector<LongSetting> longSettings;
    std::vector<StringSetting> stringSettings;
    std::vector<DateTimeSetting> dateTimeSettings;
    std::vector<DoubleSetting> doubleSettings;
};

}  // namespace Brenvale
