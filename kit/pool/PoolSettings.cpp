/*
 * Builds pool descriptions and derives changed ones from them. The two template constructors fix
 * the pool type to match the template argument they take, and a third takes its values from an
 * existing pool. The setters are const and return a modified copy, so calls can be chained from
 * one base description without altering it.
 */
#include "kit/pool/PoolSettings.h"

namespace Vantor {

// The parameters hide the members of the same name: inside each initializer's parentheses the name
// means the parameter.
PoolSettings::PoolSettings(std::string name, std::string singlePoolTemplate, int size,
                           bool willGrow, engine::Transform* objectsContainer)
    : name(std::move(name)),
      type(Pool::PoolType::Single),
      singlePoolTemplate(std::move(singlePoolTemplate)),
      size(size),
      autoSizeIncrement(willGrow),
      objectsContainer(objectsContainer) {}

// The single template stays empty here, as the type is Multi.
PoolSettings::PoolSettings(std::string name,
                           std::vector<Pool::MultiPoolTemplate> multiPoolTemplates, int size,
                           bool willGrow, engine::Transform* objectsContainer)
    : name(std::move(name)),
      type(Pool::PoolType::Multi),
      multiPoolTemplatesList(std::move(multiPoolTemplates)),
      size(size),
      autoSizeIncrement(willGrow),
      objectsContainer(objectsContainer) {}

// The name is taken over too, so a registry that still holds the origin refuses these settings
// until SetName gives them another one.
PoolSettings::PoolSettings(const Pool& origin)
    : name(origin.Name()),
      type(origin.Type()),
      singlePoolTemplate(origin.SinglePoolTemplate()),
      multiPoolTemplatesList(origin.MultiPoolTemplatesList()),
      size(origin.Size()),
      autoSizeIncrement(origin.AutoSizeIncrement()),
      objectsContainer(origin.ObjectsContainer()) {}

PoolSettings PoolSettings::SetName(std::string value) const {
    PoolSettings copy = *this;
    copy.name = std::move(value);
    return copy;
}

// Changes only the type; the template for the new type has to be set separately.
PoolSettings PoolSettings::SetType(Pool::PoolType value) const {
    PoolSettings copy = *this;
    copy.type = value;
    return copy;
}

PoolSettings PoolSettings::SetSingleTemplate(std::string value) const {
    PoolSettings copy = *this;
    copy.singlePoolTemplate = std::move(value);
    return copy;
}

PoolSettings PoolSettings::SetMultiTemplatesList(std::vector<Pool::MultiPoolTemplate> value) const {
    PoolSettings copy = *this;
    copy.multiPoolTemplatesList = std::move(value);
    return copy;
}

PoolSettings PoolSettings::SetSize(int value) const {
    PoolSettings copy = *this;
    copy.size = value;
    return copy;
}

PoolSettings PoolSettings::SetAutoSizeIncrement(bool value) const {
    PoolSettings copy = *this;
    copy.autoSizeIncrement = value;
    return copy;
}

PoolSettings PoolSettings::SetObjectsContainer(engine::Transform* value) const {
    PoolSettings copy = *this;
    copy.objectsContainer = value;
    return copy;
}

}  // namespace Vantor
