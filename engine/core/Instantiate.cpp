/*
 * Builds a template copy, renames it and hangs it under the parent, all within one construction
 * scope.
 */
#include "engine/core/Instantiate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject* Instantiate(std::string_view templatePath, GameObject* parent, bool worldPositionStays) {
    // Declared first so that it lasts through the rename and the reparenting.
    ConstructionScope scope;
    GameObject* copy = Resources::BuildTemplate(templatePath);
    if (!copy) return nullptr;
    copy->SetName(copy->Name() + " (Clone)");
    if (parent) copy->SetParent(parent, worldPositionStays);
    return copy;
}

}  // namespace engine
