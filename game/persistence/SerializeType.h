// SerializeType: the file forms the serializer writes.
#pragma once

#include <cstdint>

namespace Brenvale {

enum class SerializeType : std::int32_t { Binary = 0, Xml = 1, Json = 2 };

}  // namespace Brenvale
