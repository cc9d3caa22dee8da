// Instantiate: builds a copy of an object template (a builder registered in Resources) under
// a parent. The copy is named after the template's root plus " (Clone)".
#pragma once

#include <string_view>

namespace engine {

class GameObject;

// nullptr (with a logged error) for an unknown template.
GameObject* Instantiate(std::string_view templatePath, GameObject* parent = nullptr,
                        bool worldPositionStays = false);

}  // namespace engine
