// GenericSetting: one typed preference entry: the asset's default and the live value.
#pragma once

#include <cstdint>
#include <string>

namespace Brenvale {

template <typename T>
struct GenericSetting {
    T defaultValue{};  // from the asset; never changes
    T value{};         // the live value
};

using BoolSetting = GenericSetting<bool>;
using FloatSetting = GenericSetting<float>;
using IntSetting = GenericSetting<std::int32_t>;
using LongSetting = GenericSetting<std::int64_t>;
using StringSetting = GenericSetting<std::string>;
// Date-times are held as text and converted on each read.
using DateTimeSetting = GenericSetting<std::string>;
using DoubleSetting = GenericSetting<double>;

}  // namespace Brenvale
