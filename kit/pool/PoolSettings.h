// PoolSettings: the description of a pool to create - name, single or multi type, the
// template(s), copies per template, whether it grows, and the container of its copies. A value
// type: each setter returns a changed copy.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "kit/pool/Pool.h"

namespace Vantor {

struct PoolSettings {
    std::string name;
    Pool::PoolType type = Pool::PoolType::Single;
    std::string singlePoolTemplate;
    std::vector<Pool::MultiPoolTemplate> multiPoolTemplatesList;
    int size = 10;
    bool autoSizeIncrement = true;
    engine::Ref<engine::Transform> objectsContainer;

    PoolSettings() = default;
    // A single-type pool.
    PoolSettings(std::string name, std::string singlePoolTemplate, int size, bool willGrow,
                 engine::Transform* objectsContainer = nullptr);
    // A multi-type pool.
    PoolSettings(std::string name, std::vector<Pool::MultiPoolTemplate> multiPoolTemplates,
                 int size, bool willGrow, engine::Transform* objectsContainer = nullptr);
    // The settings of an existing pool.
    explicit PoolSettings(const Pool& origin);

    // Back to the defaults: empty name, single type, no template, size 10, growing, no container.
    void Reset() { *this = PoolSettings(); }

    PoolSettings SetName(std::string value) const;
    PoolSettings SetType(Pool::PoolType value) const;
    PoolSettings SetSingleTemplate(std::string value) const;
    PoolSettings SetMultiTemplatesList(std::vector<Pool::MultiPoolTemplate> value) const;
    PoolSettings SetSize(int value) const;
    PoolSettings SetAutoSizeIncrement(bool value) const;
    PoolSettings SetObjectsContainer(engine::Transform* value) const;
};

}  // namespace Vantor
