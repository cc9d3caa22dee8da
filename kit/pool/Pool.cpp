/*
 * Fills a pool with inactive copies of its templates and lends them out by switching them on. A
 * request becomes a settings object, goes to the single or multi path, takes the first free copy
 * or grows the list by one, and ends in SetupPooledObject, which places and activates the copy. No
 * separate record of loans exists: the active state of each copy is the only mark, so deactivating
 * a copy returns it. The inited flag makes the first request fill a pool that was not initialized
 * beforehand.
 */
#include "kit/pool/Pool.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "kit/pool/PoolRegistry.h"
#include "kit/pool/PoolSettings.h"

namespace Vantor {

// The registry is asked about the name here, so isRuntimeCreated depends on constructing the pool
// before it is registered. Only a pointer to the registry is kept, and later spawns use it, so the
// registry must outlive the pool.
Pool::Pool(const PoolSettings& settings, PoolRegistry& registry)
    : name(settings.name),
      type(settings.type),
      singlePoolTemplate(settings.singlePoolTemplate),
      multiPoolTemplatesList(settings.multiPoolTemplatesList),
      size(settings.size),
      autoSizeIncrement(settings.autoSizeIncrement),
      objectsContainer(settings.objectsContainer),
      isRuntimeCreated(!registry.PoolExists(settings.name)),
      registry_(&registry) {}

// ---- filling ----------------------------------------------------------------------------------

void Pool::Initialize() {
    if (type == PoolType::Single) {
        InitializeSingle();
    } else {
        InitializeMulti();
    }
}

void Pool::InitializeSingle() {
    pooledObjects.clear();
    // Leaving here keeps inited false, so the next request runs the fill again and logs again.
    if (singlePoolTemplate.empty()) {
        LogNoTemplate();
        return;
    }
    for (int i = 0; i < size; ++i) AddObjectToPoolSingleType(" ");
    inited = true;
}

void Pool::InitializeMulti() {
    multiPooledObjects.clear();
    for (size_t k = 0; k < multiPoolTemplatesList.size(); ++k) {
        // The list is added before the template is checked, so list k belongs to template k.
        multiPooledObjects.emplace_back();
        if (multiPoolTemplatesList[k].objectTemplate.empty()) {
            LogNoTemplate();
            return;
        }
        for (int i = 0; i < size; ++i) AddObjectToPoolMultiType(static_cast<int>(k), " ");
        // Set after each filled template, not once at the end. With templates 0 and 1 set and 2
        // empty, the pool counts as inited, list 2 exists but is empty, and there is no list for
        // template 3.
        inited = true;
    }
}

void Pool::LogNoTemplate() const {
    engine::Log::Error("[Pool manager] There is no template attached to the pool \"{}\".", name);
}

// A multi pool with no templates at all also gives true.
bool Pool::IsAllTemplatesAssigned() const {
    if (type == PoolType::Single) return !singlePoolTemplate.empty();
    for (const auto& t : multiPoolTemplatesList) {
        if (t.objectTemplate.empty()) return false;
    }
    return true;
}

// Looked up on each call, so once the container is gone, new and returned copies go to the
// registry's default parent.
engine::Transform* Pool::ParentOfCopies() const {
    if (engine::Transform* container = objectsContainer.Get()) return container;
    return registry_->DefaultParent();
}

engine::GameObject* Pool::MakeCopy(const std::string& objectTemplate,
                                   std::string_view nameAddition) {
    engine::GameObject* copy = registry_->SpawnObject(objectTemplate, ParentOfCopies());
    if (!copy) return nullptr;
    // The addition tells where a copy came from. With a spawn count of 12, a "Coin" made during
    // the fill becomes "Coin 12" and one made by growth becomes "Coin e12".
    copy->SetName(
        fmt::format("{}{}{}", copy->Name(), nameAddition, registry_->SpawnedObjectsAmount()));
    // Inactive means free, so a new copy can be handed out as soon as it is in a list.
    copy->SetActive(false);
    return copy;
}

engine::GameObject* Pool::AddObjectToPoolSingleType(std::string_view nameAddition) {
    engine::GameObject* copy = MakeCopy(singlePoolTemplate, nameAddition);
    if (!copy) return nullptr;
    pooledObjects.emplace_back(copy);
    // The hook runs once the copy is the last entry of its list, so a derived pool can rely on
    // finding it there.
    InitGenericSingleObject(copy);
    return copy;
}

engine::GameObject* Pool::AddObjectToPoolMultiType(int poolIndex, std::string_view nameAddition) {
    if (poolIndex < 0 || poolIndex >= static_cast<int>(multiPooledObjects.size())) return nullptr;
    engine::GameObject* copy =
        MakeCopy(multiPoolTemplatesList[poolIndex].objectTemplate, nameAddition);
    if (!copy) return nullptr;
    multiPooledObjects[poolIndex].emplace_back(copy);
    InitGenericMultiObject(poolIndex, copy);
    return copy;
}

// ---- handing out ------------------------------------------------------------------------------

engine::GameObject* Pool::GetPooledObject(bool activateObject) {
    return GetPooledObject(PooledObjectSettings(activateObject, false));
}

engine::GameObject* Pool::GetPooledObject(const engine::Vec3& position, bool activateObject) {
    return GetPooledObject(PooledObjectSettings(activateObject, false).SetPosition(position));
}

engine::GameObject* Pool::GetHierarchyPooledObject(bool activateObject) {
    return GetPooledObject(PooledObjectSettings(activateObject, true));
}

engine::GameObject* Pool::GetHierarchyPooledObject(const engine::Vec3& position,
                                                   bool activateObject) {
    return GetPooledObject(PooledObjectSettings(activateObject, true).SetPosition(position));
}

engine::GameObject* Pool::GetPooledObject(bool checkTypeActiveSelf, bool activateObject,
                                          bool setPosition, const engine::Vec3& position) {
    // The flag is inverted: checking the copy's own active state means not using the hierarchy
    // state.
    PooledObjectSettings settings(activateObject, !checkTypeActiveSelf);
    if (setPosition) settings.SetPosition(position);
    return GetPooledObject(settings);
}

engine::GameObject* Pool::GetPooledObject(const PooledObjectSettings& settings) {
    if (type == PoolType::Single) return GetPooledObjectSingleType(settings);
    return GetPooledObjectMultiType(settings, -1);
}

// Scans from the oldest copy and erases dead entries on the way, keeping the order of the rest. In
// hierarchy mode a copy that is active itself but sits under an inactive parent counts as free.
engine::GameObject* Pool::FirstFree(std::vector<engine::Ref<engine::GameObject>>& copies,
                                    bool hierarchy) {
    for (size_t i = 0; i < copies.size();) {
        engine::GameObject* copy = copies[i].Get();
        if (!copy) {
            // Destroyed with a parent or by hand: no longer ours to hand out.
            copies.erase(copies.begin() + static_cast<std::ptrdiff_t>(i));
            // The erase moved the next entry into slot i, so i must not advance.
            continue;
        }
        const bool inUse = hierarchy ? copy->ActiveInHierarchy() : copy->ActiveSelf();
        // A copy being destroyed can still be reachable and inactive, so it is passed over until
        // its reference turns null.
        if (!inUse && !copy->IsDestroying()) return copy;
        ++i;
    }
    return nullptr;
}

engine::GameObject* Pool::GetPooledObjectSingleType(const PooledObjectSettings& settings) {
    if (!inited) InitializeSingle();
    engine::GameObject* copy = FirstFree(pooledObjects, settings.useActiveOnHierarchy);
    if (!copy && autoSizeIncrement) copy = AddObjectToPoolSingleType(" e");
    if (copy) SetupPooledObject(copy, settings);
    return copy;
}

engine::GameObject* Pool::GetPooledObjectMultiType(const PooledObjectSettings& settings,
                                                   int poolIndex) {
    if (!inited) InitializeMulti();

    int chosen = poolIndex;
    if (chosen == -1) {
        // Picks the first template whose running weight sum reaches r. With weights 30 and 70 and
        // r = 45, the sum 30 is too small and 100 is enough, so template 1 is chosen. A template
        // of weight 0 adds nothing and is not picked.
        const int r = engine::Random::Range(1, 101);
        int sum = 0;
        chosen = -1;
        for (size_t k = 0; k < multiPoolTemplatesList.size(); ++k) {
            sum += multiPoolTemplatesList[k].weight;
            if (sum >= r) {
                chosen = static_cast<int>(k);
                break;
            }
        }
        // Reached when the weights add up to less than r, for example a total of 50 with r = 80.
        // The error is logged and template 0 is used.
        if (chosen == -1) {
            engine::Log::Error(
                "[Pool Manager] Random value({}) is out of weights sum range at pool: \"{}\"", r,
                name);
            chosen = 0;
        }
    }

    if (chosen < 0 || chosen >= static_cast<int>(multiPooledObjects.size())) {
        // A cleared pool, or a template whose list was never filled.
        engine::Log::Error("[Pool manager] The pool \"{}\" has no copies of template {}.", name,
                           chosen);
        return nullptr;
    }

    engine::GameObject* copy = FirstFree(multiPooledObjects[chosen], settings.useActiveOnHierarchy);
    if (!copy && autoSizeIncrement) copy = AddObjectToPoolMultiType(chosen, " e");
    if (copy) SetupPooledObject(copy, settings);
    return copy;
}

engine::GameObject* Pool::GetMultiPooledObjectByIndex(int index,
                                                      const PooledObjectSettings& setting) {
    return GetPooledObjectMultiType(setting, index);
}

Pool::MultiPoolTemplate Pool::MultiPoolTemplateByIndex(int index) const {
    // An index out of range gives a default entry with an empty template path and weight 0.
    if (index < 0 || index >= MultiPoolTemplatesAmount()) return {};
    return multiPoolTemplatesList[index];
}

// The order matters. The parent comes first so that local values apply under the new parent, a
// local position overrides a world position when both are set, and activation comes last so the
// copy is already in place when it switches on. With activate false the copy stays free, and the
// next request can return the same one.
void Pool::SetupPooledObject(engine::GameObject* copy, const PooledObjectSettings& settings) {
    engine::Transform* t = copy->GetTransform();
    if (settings.applyParrent) {
        engine::Transform* parent = settings.parrent.Get();
        copy->SetParent(parent ? parent->GetGameObject() : nullptr, true);
    }
    if (settings.applyPosition) t->SetPosition(settings.position);
    if (settings.applyLocalPosition) t->SetLocalPosition(settings.localPosition);
    if (settings.applyEulerRotation) t->SetEulerAngles(settings.eulerRotation);
    if (settings.applyLocalScale) t->SetLocalScale(settings.localScale);
    copy->SetActive(settings.activate);
}

// ---- taking back and clearing -----------------------------------------------------------------

namespace {

// Visits both kinds of list, so callers need not check the pool type. Dead references are skipped
// but stay in the lists, and fn must not add or remove entries while the loops run.
template <typename F>
void ForEachCopy(std::vector<engine::Ref<engine::GameObject>>& single,
                 std::vector<std::vector<engine::Ref<engine::GameObject>>>& multi, F&& fn) {
    for (auto& copy : single) {
        if (engine::GameObject* o = copy.Get()) fn(o);
    }
    for (auto& list : multi) {
        for (auto& copy : list) {
            if (engine::GameObject* o = copy.Get()) fn(o);
        }
    }
}

}  // namespace

void Pool::ReturnToPoolEverything(bool resetParent) {
    engine::Transform* parent = ParentOfCopies();
    ForEachCopy(pooledObjects, multiPooledObjects, [&](engine::GameObject* copy) {
        if (resetParent) copy->SetParent(parent ? parent->GetGameObject() : nullptr, true);
        copy->SetActive(false);
    });
}

void Pool::ResetParents() {
    engine::Transform* parent = ParentOfCopies();
    ForEachCopy(pooledObjects, multiPooledObjects, [&](engine::GameObject* copy) {
        copy->SetParent(parent ? parent->GetGameObject() : nullptr, true);
    });
}

void Pool::Clear() {
    ForEachCopy(pooledObjects, multiPooledObjects,
                [](engine::GameObject* copy) { engine::Destroy(copy); });
    pooledObjects.clear();
    multiPooledObjects.clear();
    // Called with both lists already empty, so a derived pool can drop its cached components here.
    // As inited is unchanged, a later request does not refill: a single pool can only grow copy by
    // copy, and a multi pool returns nullptr until Initialize runs again.
    OnPoolCleared();
}

}  // namespace Vantor
