/*
 * Keeps the object tree and drives component callbacks over it. Creating or activating objects
 * wakes and enables their components, which then wait in pendingStart_ until RunStarts makes them
 * live; from then on the three update passes visit them. behaviours_, live_ and wants_ are
 * parallel arrays sharing one index, and version counters tell RunPhase when its cached index
 * lists are out of date. Callbacks may create, disable or destroy things, so the loops around them
 * go by index, hold Ref handles across calls, and leave null slots that are compacted once no walk
 * is running.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/Assert.h"
#include "engine/core/Component.h"
#include "engine/core/FrameTaskScheduler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {
Scene* g_current = nullptr;

int CountTree(const GameObject* o) {
    int n = 1;
    for (int i = 0; i < o->ChildCount(); ++i) n += CountTree(o->Child(i));
    return n;
}
}  // namespace

Scene::Scene() {
    if (!g_current) g_current = this;
}

Scene::~Scene() {
    // Clear runs before g_current is dropped, so that, if this scene is current, OnDestroy hooks
    // can still reach it through Scene::Current().
    Clear();
    if (g_current == this) g_current = nullptr;
}

Scene& Scene::Current() {
    if (!UNPARK_ASSERT(g_current,
                       "Scene::Current() with no scene; create a Scene (or call Scene::SetCurrent) "
                       "before making or finding objects")) {
        static Scene fallback;  // release builds carry on in an empty scene
        g_current = &fallback;
    }
    return *g_current;
}

bool Scene::HasCurrent() {
    return g_current != nullptr;
}
void Scene::SetCurrent(Scene* scene) {
    g_current = scene;
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent,
                                std::unique_ptr<Transform> transform) {
    if (!transform) transform = std::make_unique<Transform>();
    std::unique_ptr<GameObject> object(
        new GameObject(*this, std::move(name), std::move(transform)));
    GameObject* raw = object.get();
    Attach(std::move(object), parent);
    raw->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    ++objectCount_;
    return raw;
}

std::vector<std::unique_ptr<GameObject>>& Scene::SiblingsOf(GameObject* object) {
    return object->parent_ ? object->parent_->children_ : roots_;
}

// The object must be in its sibling list, as the search result is used unchecked. Ownership passes
// to the caller, and dropping the result destroys the whole subtree.
std::unique_ptr<GameObject> Scene::Detach(GameObject* object) {
    ++structureVersion_;
    auto& siblings = SiblingsOf(object);
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [object](const auto& p) { return p.get() == object; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    object->parent_ = nullptr;
    return owned;
}

// An index of -1 or past the end appends. With three siblings, 0 to 3 insert at that position and
// 4 appends.
void Scene::Attach(std::unique_ptr<GameObject> object, GameObject* parent, int index) {
    ++structureVersion_;
    object->parent_ = parent;
    auto& siblings = parent ? parent->children_ : roots_;
    if (index < 0 || index > static_cast<int>(siblings.size())) {
        siblings.push_back(std::move(object));
    } else {
        siblings.insert(siblings.begin() + index, std::move(object));
    }
}

// ---- life cycle -----------------------------------------------------------------------

void Scene::Register(Component* c) {
    ++structureVersion_;
    if (dynamic_cast<Transform*>(c)) return;  // transforms have no per-frame work
    c->behaviourIndex_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(c);
    live_.push_back(0);
    wants_.push_back(static_cast<std::uint8_t>((c->wantsUpdate_ ? 1 : 0) |
                                               (c->wantsFixedUpdate_ ? 2 : 0) |
                                               (c->wantsLateUpdate_ ? 4 : 0)));
    SyncLive(c);
}

bool Scene::Listed(const Component* c) const {
    const int i = c->behaviourIndex_;
    return i >= 0 && i < static_cast<int>(behaviours_.size()) && behaviours_[i] == c;
}

void Scene::SyncLive(const Component* c) {
    if (!Listed(c)) return;
    const int i = c->behaviourIndex_;
    const std::uint8_t live = c->started_ && c->enabledInScene_ ? 1 : 0;
    // The version moves only on a real change, so a redundant enable or disable does not force the
    // phase lists to be rebuilt.
    if (live_[static_cast<size_t>(i)] != live) ++liveVersion_;
    live_[static_cast<size_t>(i)] = live;
}

void Scene::WantsChanged(const Component* c) {
    // One that joins must be picked up by a walk under way; one that leaves is passed over by
    // the walk anyway (it checks the wish), so its list is only remade before the next walk.
    if (c->wantsUpdate_) {
        ++updateWishVersion_;
    } else {
        updateListStale_ = true;
    }
    if (!Listed(c)) return;
    auto& bits = wants_[static_cast<size_t>(c->behaviourIndex_)];
    bits = static_cast<std::uint8_t>(c->wantsUpdate_ ? bits | 1 : bits & ~1);
}

void Scene::Unregister(Component* c) {
    ++structureVersion_;
    if (Listed(c)) {
        // The slot is nulled, not erased, because a walk under way and the phase lists hold
        // indices into the array.
        behaviours_[c->behaviourIndex_] = nullptr;
        live_[static_cast<size_t>(c->behaviourIndex_)] = 0;
        ++liveVersion_;
        behavioursDirty_ = true;
    }
    c->behaviourIndex_ = -1;
}

void Scene::Wake(Component* c) {
    if (c->awoken_) return;
    // Set before the call so that a nested activation cannot run Awake twice. Awake may also
    // destroy the component or switch it off, hence the checks after it.
    c->awoken_ = true;
    Ref<Component> alive(c);
    c->Awake();
    if (alive && c->enabled_ && c->gameObject_->activeInHierarchy_) EnableComponent(c);
}

void Scene::EnableComponent(Component* c) {
    if (c->enabledInScene_ || c->destroying_) return;
    // Set before OnEnable so a nested call returns at once. A component switched off and on before
    // its first Start is queued twice; RunStarts skips the second entry through started_.
    c->enabledInScene_ = true;
    SyncLive(c);
    Ref<Component> alive(c);
    c->OnEnable();
    if (alive && !c->started_) pendingStart_.emplace_back(c);
}

void Scene::DisableComponent(Component* c) {
    if (!c->enabledInScene_) return;
    c->enabledInScene_ = false;
    SyncLive(c);
    c->OnDisable();
}

void Scene::ActivateTree(GameObject* o) {
    o->activeInHierarchy_ = true;
    Ref<GameObject> alive(o);
    for (size_t i = 0; i < o->components_.size() && alive && o->activeInHierarchy_; ++i) {
        Component* c = o->components_[i].get();
        if (!c->awoken_) {
            if (constructionDepth_ > 0) {
                pendingWake_.emplace_back(c);
            } else {
                Wake(c);
            }
        } else if (c->enabled_) {
            EnableComponent(c);
        }
    }
    for (size_t i = 0; alive && i < o->children_.size(); ++i) {
        GameObject* child = o->children_[i].get();
        if (child->activeSelf_ && !child->activeInHierarchy_ && o->activeInHierarchy_)
            ActivateTree(child);
    }
}

void Scene::DeactivateTree(GameObject* o) {
    // The flag falls first, so hooks already see the object as inactive. Each component's
    // scheduled tasks are stopped as well, and ActivateTree does not resume them.
    o->activeInHierarchy_ = false;
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        DisableComponent(c);
        FrameTaskScheduler::Get().StopAll(c);
    }
    for (size_t i = 0; i < o->children_.size(); ++i) {
        GameObject* child = o->children_[i].get();
        if (child->activeInHierarchy_) DeactivateTree(child);
    }
}

void Scene::EndConstruction() {
    if (--constructionDepth_ > 0) return;
    // Awake may open and close a scope of its own. That inner close walks this queue from the
    // start, skips what is already awake, wakes the rest and clears it, so this loop then finds
    // nothing left.
    for (size_t i = 0; i < pendingWake_.size(); ++i) {
        Component* c = pendingWake_[i].Get();
        if (c && !c->awoken_ && c->gameObject_->activeInHierarchy_) Wake(c);
    }
    pendingWake_.clear();
}

void Scene::RunStarts() {
    // The size is read on each turn, so components enabled by a Start run theirs in this same
    // pass. One that is disabled now is dropped, and EnableComponent queues it again later.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].Get();
        if (c && c->enabledInScene_ && !c->started_) {
            c->started_ = true;
            SyncLive(c);
            c->Start();
        }
    }
    pendingStart_.clear();
}

// The phase number is also the bit position in wants_: 0, 1 and 2 stand for the values 1, 2 and 4
// that Register stores.
void Scene::RunUpdate() {
    RunPhase(0, &Component::wantsUpdate_, &Component::Update);
}

void Scene::RunFixedUpdate() {
    RunPhase(1, &Component::wantsFixedUpdate_, &Component::FixedUpdate);
}

void Scene::RunLateUpdate() {
    RunPhase(2, &Component::wantsLateUpdate_, &Component::LateUpdate);
}

void Scene::RunPhase(int phase, bool Component::*wants, void (Component::*call)()) {
    ++iterating_;
    // The components that were live and wanted this phase when the list was made; remade when
    // any component became live or stopped being live (or, for Update, changed its wish).
    auto& list = phaseLists_[static_cast<size_t>(phase)];
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << phase);
    // phaseVersions_ starts at 0 and liveVersion_ at 1, so the first walk of a phase always makes
    // its list.
    if (phaseVersions_[static_cast<size_t>(phase)] != PhaseVersion(phase) ||
        (phase == 0 && updateListStale_)) {
        if (phase == 0) updateListStale_ = false;
        // Eight components a step: most sit on pooled, inactive objects, so a whole word of
        // them is usually passed over at once; the listed ones come out in creation order.
        const size_t all = behaviours_.size();
        list.resize(all);
        std::uint32_t* out = list.data();
        size_t listed = 0;
        constexpr std::uint64_t LOW_BITS = 0x0101010101010101ull;
        static_assert(std::endian::native == std::endian::little, "byte k of a word is entry i + k");
        size_t i = 0;
        for (; i + 8 <= all; i += 8) {
            std::uint64_t live = 0, wants = 0;
            std::memcpy(&live, live_.data() + i, 8);
            std::memcpy(&wants, wants_.data() + i, 8);
            // Bit 0 of each byte: live and wishing (the shift stays inside a byte once masked).
            for (std::uint64_t m = live & (wants >> phase) & LOW_BITS; m != 0; m &= m - 1) {
                // Each flag sits in bit 0 of its byte, so the bit position divided by 8 is the
                // byte. With i = 16 and the lowest set bit at 24, the entry is 16 + 3 = 19.
                out[listed++] = static_cast<std::uint32_t>(i + (std::countr_zero(m) >> 3));
            }
        }
        // The last zero to seven entries. The index is written every time but kept only if listed
        // advances; with 10 components, entries 8 and 9 are handled here.
        for (; i < all; ++i) {
            out[listed] = static_cast<std::uint32_t>(i);
            listed += (live_[i] & (wants_[i] >> phase)) & 1u;
        }
        list.resize(listed);
        phaseVersions_[static_cast<size_t>(phase)] = PhaseVersion(phase);
    }
    // Fixed before the walk, so components registered during it wait for the next one.
    const size_t n = behaviours_.size();
    const std::uint64_t version = PhaseVersion(phase);
    auto visit = [&](size_t i) {
        if (!live_[i]) return;
        Component* c = behaviours_[i];
        if (!c) return;
        // WantsChanged tracks only the Update bit, so for the other phases a dropped wish is
        // noticed here and its bit cleared for the next rebuild.
        if (!(c->*wants)) {
            wants_[i] &= static_cast<std::uint8_t>(~bit);
            return;
        }
        (c->*call)();
    };
    for (size_t k = 0; k < list.size(); ++k) {
        const size_t i = list[k];
        visit(i);
        // For example, with a list of 2 and 9 and n = 12, if entry 2 makes entry 5 live, the walk
        // goes on over 3 to 11 and reaches both 5 and 9. Entries before 2 are not revisited.
        if (PhaseVersion(phase) != version) {
            // A component was enabled, disabled or removed (or left or joined the Update walk)
            // on the way: go on in creation order over everything, as if there were no list.
            for (size_t j = i + 1; j < n; ++j) visit(j);
            break;
        }
    }
    --iterating_;
}

void Scene::Broadcast(const std::function<void(Component&)>& fn) {
    ++iterating_;
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        if (c && c->enabledInScene_) fn(*c);
    }
    --iterating_;
}

void Scene::CompactBehaviours() {
    if (!behavioursDirty_ || iterating_ > 0) return;
    behavioursDirty_ = false;
    // Entries slide down in order, so creation order holds: A, null, C becomes A, C, and the index
    // of C goes from 2 to 1.
    size_t kept = 0;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        if (!behaviours_[i]) continue;
        behaviours_[kept] = behaviours_[i];
        live_[kept] = live_[i];
        wants_[kept] = wants_[i];
        behaviours_[kept]->behaviourIndex_ = static_cast<int>(kept);
        ++kept;
    }
    behaviours_.resize(kept);
    live_.resize(kept);
    wants_.resize(kept);
    ++liveVersion_;  // indices moved
}

// ---- destruction ----------------------------------------------------------------------

void Scene::Destroy(GameObject* object) {
    if (!object || object->destroying_ || object->destroyRequested_) return;
    object->destroyRequested_ = true;
    destroyObjects_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component) return;
    if (!UNPARK_ASSERT(!dynamic_cast<Transform*>(component),
                       "Destroy on the Transform of '{}'; destroy its GameObject instead",
                       component->Name())) {
        return;
    }
    destroyComponents_.emplace_back(component);
}

void Scene::NotifyDestroy(GameObject* o) {
    // The object, and each component before its own hooks, is flagged first, so a nested destroy
    // returns early and EnableComponent refuses. Nothing is freed here; OnDestroy goes only to
    // components that were awoken, parents before children.
    o->destroying_ = true;
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        c->destroying_ = true;
        DisableComponent(c);
        FrameTaskScheduler::Get().StopAll(c);
        if (c->awoken_ && !dynamic_cast<Transform*>(c)) c->OnDestroy();
    }
    for (size_t i = 0; i < o->children_.size(); ++i) NotifyDestroy(o->children_[i].get());
}

void Scene::DestroyImmediate(GameObject* object) {
    if (!object || object->destroying_) return;
    Ref<GameObject> alive(object);
    NotifyDestroy(object);
    if (!alive) return;
    // Counted after the hooks, because OnDestroy may have added or destroyed children, and a child
    // destroyed there has already lowered objectCount_ itself.
    const int count = CountTree(object);
    auto owned = Detach(object);
    owned.reset();
    objectCount_ -= count;
    CompactBehaviours();
}

void Scene::DestroyImmediate(Component* c) {
    if (!c || c->destroying_) return;
    if (!UNPARK_ASSERT(!dynamic_cast<Transform*>(c),
                       "DestroyImmediate on the Transform of '{}'; destroy its GameObject instead",
                       c->Name())) {
        return;
    }
    c->destroying_ = true;
    DisableComponent(c);
    FrameTaskScheduler::Get().StopAll(c);
    if (c->awoken_) c->OnDestroy();
    auto& list = c->gameObject_->components_;
    std::erase_if(list, [c](const auto& p) { return p.get() == c; });
    CompactBehaviours();
}

void Scene::FlushDestroyed() {
    // OnDestroy may destroy more; run until both queues stay empty.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // Components go before objects. Entries queued by a hook while a loop runs are picked up
        // by that loop or a later one.
        for (size_t i = 0; i < destroyComponents_.size(); ++i)
            DestroyImmediate(destroyComponents_[i].Get());
        destroyComponents_.clear();
        for (size_t i = 0; i < destroyObjects_.size(); ++i)
            DestroyImmediate(destroyObjects_[i].Get());
        destroyObjects_.clear();
    }
    CompactBehaviours();
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
    if (auto slash = nameOrPath.find('/'); slash != std::string_view::npos) {
        // For "UI/Panel/Title" each root named UI is asked for "Panel/Title" until one has it, so
        // roots may share a name.
        const auto first = nameOrPath.substr(0, slash);
        for (const auto& root : roots_) {
            if (root->Name() == first) {
                if (auto* found = root->Find(nameOrPath.substr(slash + 1))) return found;
            }
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    std::function<bool(GameObject*)> visit = [&](GameObject* o) {
        if (o->Name() == nameOrPath) {
            found = o;
            return true;
        }
        for (const auto& c : o->children_) {
            if (visit(c.get())) return true;
        }
        return false;
    };
    for (const auto& root : roots_) {
        if (visit(root.get())) break;
    }
    return found;
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& fn) const {
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        fn(o);
        for (size_t i = 0; i < o.children_.size(); ++i) visit(*o.children_[i]);
    };
    for (size_t i = 0; i < roots_.size(); ++i) visit(*roots_[i]);
}

void Scene::UnloadNonPersistent() {
    // Gathered first because destroying a root erases it from roots_. The Ref entries cope with a
    // root that another one's OnDestroy has already destroyed. Only the root's own flag counts, so
    // a persistent child goes with its root.
    std::vector<Ref<GameObject>> doomed;
    for (const auto& root : roots_) {
        if (!root->persistent_) doomed.emplace_back(root.get());
    }
    for (auto& r : doomed) DestroyImmediate(r.Get());
    FlushDestroyed();
}

// Persistent roots go too, and the loop runs until none is left, including roots made by
// OnDestroy. Leftover queue entries are then dropped.
void Scene::Clear() {
    while (!roots_.empty()) DestroyImmediate(roots_.back().get());
    destroyObjects_.clear();
    destroyComponents_.clear();
    pendingStart_.clear();
    pendingWake_.clear();
    CompactBehaviours();
}

}  // namespace engine
