// Pool: a named set of pre-made copies of one object template (single type) or of several
// templates chosen at random by weight (multi type). A copy is free exactly when it is
// inactive: the pool hands out the first free copy in creation order, and the caller gives it
// back by deactivating it. When every copy is in use the pool grows by one copy or hands out
// nothing. Derived pools that cache a component per copy fill the three virtual hooks.
//
// Sections: types - construction and properties - handing out - taking back and clearing -
// hooks for derived pools - copies.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "kit/pool/PooledObjectSettings.h"

namespace Vantor {

struct PoolSettings;
class PoolRegistry;

class Pool {
public:
    // ---- types -------------------------------------------------------------------------------
    enum class PoolType { Single = 0, Multi = 1 };

    struct MultiPoolTemplate {
        std::string objectTemplate;   // object template path; empty = not set
        int weight = 0;               // chance in percent
        bool isWeightLocked = false;  // for tools that rebalance weights
    };

    // ---- construction and properties -----------------------------------------------------
    // Copies are made through `registry` (which counts and, without a container, parents
    // them). Filled by Initialize (AddPool does that at once).
    Pool(const PoolSettings& settings, PoolRegistry& registry);
    virtual ~Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    const std::string& Name() const { return name; }
    PoolType Type() const { return type; }
    const std::string& SinglePoolTemplate() const { return singlePoolTemplate; }
    const std::vector<MultiPoolTemplate>& MultiPoolTemplatesList() const {
        return multiPoolTemplatesList;
    }
    int MultiPoolTemplatesAmount() const { return static_cast<int>(multiPoolTemplatesList.size()); }
    int Size() const { return size; }
    bool AutoSizeIncrement() const { return autoSizeIncrement; }
    engine::Transform* ObjectsContainer() const { return objectsContainer.Get(); }
    bool Inited() const { return inited; }
    // The name was not registered yet when this pool was constructed (template core).
    bool IsRuntimeCreated() const { return isRuntimeCreated; }

    // ---- handing out (nullptr when nothing is free and the pool may not grow) -------------
    // In use = active by itself.
    engine::GameObject* GetPooledObject(bool activateObject = true);
    engine::GameObject* GetPooledObject(const engine::Vec3& position, bool activateObject = true);
    // In use = active in the hierarchy.
    engine::GameObject* GetHierarchyPooledObject(bool activateObject = true);
    engine::GameObject* GetHierarchyPooledObject(const engine::Vec3& position,
                                                 bool activateObject = true);
    engine::GameObject* GetPooledObject(bool checkTypeActiveSelf, bool activateObject,
                                        bool setPosition, const engine::Vec3& position);
    engine::GameObject* GetPooledObject(const PooledObjectSettings& settings);

    engine::GameObject* GetPooledObjectSingleType(const PooledObjectSettings& settings);
    // A copy of template poolIndex, or of a template drawn by weight for -1.
    engine::GameObject* GetPooledObjectMultiType(const PooledObjectSettings& settings,
                                                 int poolIndex);
    engine::GameObject* GetMultiPooledObjectByIndex(int index, const PooledObjectSettings& setting);
    MultiPoolTemplate MultiPoolTemplateByIndex(int index) const;

    // Creates `size` copies per template.
    void Initialize();
    // True when every template of the pool is set.
    bool IsAllTemplatesAssigned() const;

    // ---- taking back and clearing ----------------------------------------------------------
    // Deactivates every copy, first moving it under the container (or the registry's default
    // parent) when resetParent.
    void ReturnToPoolEverything(bool resetParent = false);
    // Moves every copy under the container (or the registry's default parent).
    void ResetParents();
    void ResetParrents() { ResetParents(); }  // the template core's name
    // Destroys every copy; the pool stays registered and inited.
    void Clear();

    // ---- copies ----------------------------------------------------------------------------
    const std::vector<engine::Ref<engine::GameObject>>& PooledObjects() const {
        return pooledObjects;
    }
    const std::vector<std::vector<engine::Ref<engine::GameObject>>>& MultiPooledObjects() const {
        return multiPooledObjects;
    }

protected:
    // ---- hooks for derived pools -----------------------------------------------------------
    virtual void InitGenericSingleObject(engine::GameObject* /*copy*/) {}
    virtual void InitGenericMultiObject(int /*poolIndex*/, engine::GameObject* /*copy*/) {}
    virtual void OnPoolCleared() {}

    engine::GameObject* AddObjectToPoolSingleType(std::string_view nameAddition);
    engine::GameObject* AddObjectToPoolMultiType(int poolIndex, std::string_view nameAddition);
    void SetupPooledObject(engine::GameObject* copy, const PooledObjectSettings& settings);

    std::string name;
    PoolType type = PoolType::Single;
    std::string singlePoolTemplate;
    std::vector<MultiPoolTemplate> multiPoolTemplatesList;
    int size = 10;
    bool autoSizeIncrement = true;
    engine::Ref<engine::Transform> objectsContainer;
    bool inited = false;
    bool isRuntimeCreated = false;
    std::vector<engine::Ref<engine::GameObject>> pooledObjects;
    std::vector<std::vector<engine::Ref<engine::GameObject>>> multiPooledObjects;

private:
    void InitializeSingle();
    void InitializeMulti();
    engine::GameObject* MakeCopy(const std::string& objectTemplate, std::string_view nameAddition);
    // The first free copy of a list, dropping copies destroyed from outside the pool.
    engine::GameObject* FirstFree(std::vector<engine::Ref<engine::GameObject>>& copies,
                                  bool hierarchy);
    engine::Transform* ParentOfCopies() const;
    void LogNoTemplate() const;

    PoolRegistry* registry_;
};

}  // namespace Vantor
