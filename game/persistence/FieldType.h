// FieldType: the value type of a typed preference key.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Brenvale {

enum class FieldType : std::int32_t {
    Bool = 0,
    Float = 1,
    Int = 2,
    Long = 3,
    String = 4,
    DateTime = 5,
    Double = 6,
};

std::string_view FieldTypeName(FieldType type);
std::optional<FieldType> FieldTypeFromName(std::string_view name);

}  // namespace Brenvale
