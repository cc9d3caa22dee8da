// SettingInfo: which typed array holds a key's entry, and where.
#pragma once

#include <cstdint>

#include "game/persistence/FieldType.h"
#include "game/persistence/Key.h"

namespace Brenvale {

struct SettingInfo {
    Key key = Key::Vibration;
    FieldType fieldType = FieldType::Bool;
    std::int32_t index = 0;  // position in the typed array that fieldType selects
};

}  // namespace Brenvale
