/*
 * Converts field types to and from their names by position in one table, so the table's order must
 * follow the enum's numbers.
 */
#include "game/persistence/FieldType.h"

#include <array>

namespace Brenvale {
namespace {
constexpr std::array<std::string_view, 7> NAMES = {"Bool",   "Float",    "Int",   "Long",
                                                   "String", "DateTime", "Double"};
}  // namespace

std::string_view FieldTypeName(FieldType type) {
    const auto n = static_cast<std::int32_t>(type);
    return n >= 0 && n < static_cast<std::int32_t>(NAMES.size())
               ? NAMES[static_cast<std::size_t>(n)]
               : std::string_view{};
}

std::optional<FieldType> FieldTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
        // The match is exact, case included: "Int" gives the value 2, "int" gives nothing.
        if (NAMES[i] == name) return static_cast<FieldType>(i);
    }
    return std::nullopt;
}

}  // namespace Brenvale
