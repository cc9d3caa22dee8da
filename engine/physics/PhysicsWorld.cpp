// PhysicsWorld on Bullet's collision world: colliders as exact boxes, touching pairs found
// after each fixed step and reported as Enter/Exit events to both sides, box and ray queries.
//
// Index (search the file for "[SECTION] Name"):
//   [SECTION] Bullet glue          conversions, the Bullet side of a collider
//   [SECTION] World state          the event of a pair, the world's bodies and pair lists
//   [SECTION] Life and hook        construction, the frame-loop hook, counts
//   [SECTION] Registration         colliders joining and leaving, deferred while locked
//   [SECTION] Stepping             pose sync, Step, which pairs may report
//   [SECTION] Narrow phase         pair keys, Bullet's near callback, gathering contacts
//   [SECTION] Detection            one step's pairs against the last step's: exits, enters
//   [SECTION] Contact events       delivery to the components of both sides, world locked
//   [SECTION] Queries              ray cast, box overlap, box check
#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletAllocator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// [SECTION] Bullet glue -------------------------------------------------------------------

namespace {

PhysicsWorld* g_current = nullptr;

// Bullet's manifold points at or below this separation count as touching. The box-box
// detector only reports touching or overlapping boxes; the slack absorbs rounding.
constexpr float kTouchSlop = 1e-5f;
// Rays longer than this are cut here for the broadphase walk.
constexpr float kLongestRay = 1e6f;

btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// The Bullet side of one collider. A unit box scaled by writing its dimensions directly,
// with no margin, so the shape is the exact box.
struct BodyData {
    BodyData() : shape(btVector3(0.5f, 0.5f, 0.5f)) {
        shape.setMargin(0);
        object.setCollisionShape(&shape);
        object.setActivationState(DISABLE_DEACTIVATION);
    }
    btBoxShape shape;
    btCollisionObject object;
};

struct RawContact {
    Vec3 point;
    Vec3 normal;  // from the pair's second body towards its first
    float distance;
};

}  // namespace

// [SECTION] World state -------------------------------------------------------------------

struct PhysicsWorld::Event {
    // User-provided, so that emplace_back() does not zero the contacts first.
    Event() {}  // NOLINT(modernize-use-equals-default)
    std::uint64_t key = 0;
    int a = -1, b = -1;  // bodies; a registered first
    bool trigger = false;
    bool enter = false;
    int contactCount = 0;
    // Only the first contactCount are set: filling the rest each step was measurable.
    std::array<RawContact, Collision::kMaxContacts> contacts;
};

struct PhysicsWorld::Impl {
    struct Body {
        std::unique_ptr<BodyData> data;
        Collider* collider = nullptr;          // null once the collider has left
        const Transform* transform = nullptr;  // the collider's, read every step
        std::uint32_t seq = 0;                 // registration order
        std::uint32_t transformVersion = 0;
        std::uint32_t shapeVersion = 0;
        std::uint32_t changes = 0;              // pose or shape changes synced so far
        std::uint32_t changesAtDetect = 0;      // ... when the last narrow phase ran
        const Rigidbody* rigidbody = nullptr;   // the collider's attached rigid body ...
        const Collider* rigidbodyOf = nullptr;  // ... looked up for this collider
        int layer = 0;
        OrientedBox box;
        bool inWorld = false;
        bool joining = false;
        bool pending = false;
    };

    Impl() : dispatcher(&config), world(&dispatcher, &broadphase, &config) {
        world.setForceUpdateAllAabbs(false);
    }

    bool Sync(Body& b) {
        const std::uint32_t tv = b.transform->Version(), sv = b.collider->ShapeVersion();
        if (tv == b.transformVersion && sv == b.shapeVersion) return false;
        b.transformVersion = tv;
        b.shapeVersion = sv;
        ++b.changes;
        b.box = b.collider->WorldBox();
        b.data->shape.setImplicitShapeDimensions(ToBt(b.box.halfExtents));
        b.data->object.setWorldTransform(btTransform(ToBt(b.box.rotation), ToBt(b.box.center)));
        return true;
    }

    bool Passes(const Body& b, std::uint32_t mask, QueryTriggers triggers) const {
        const Collider* c = b.collider;
        if (!c || !b.inWorld) return false;
        if (!LayerMask::Contains(mask, c->GetGameObject()->Layer())) return false;
        return !(triggers == QueryTriggers::Ignore && c->IsTrigger());
    }

    // A park has a few hundred touching pairs at most; Bullet's default pools of 4,096 take
    // 4 MB up front (a fuller pool falls back to the heap, so nothing else changes).
    static btDefaultCollisionConstructionInfo Pools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 1024;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return info;
    }
    btDefaultCollisionConfiguration config{Pools()};
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;

    std::vector<Body> bodies;
    std::vector<int> freeBodies;
    std::vector<std::unique_ptr<BodyData>> spare;
    std::vector<int> pending;
    std::uint32_t nextSeq = 1;

    std::uint64_t structureSeen = 0;  // the scene structure the rigid bodies were read under
    // What the last narrow phase ran under, so that a step in which none of it changed can
    // keep every pair without walking them: a collider joined or left, the layer matrix, the
    // number of broadphase pairs (the broadphase only drops pairs when no box moved).
    bool membershipChanged = true;
    std::uint32_t layersSeen = 0;
    int pairsAfterDispatch = -1;
    std::vector<Event> touching;      // sorted by key; contacts of the step they began
    // During the narrow phase: which touching pairs were kept without a test (by index in
    // touching), and the events of the pairs tested afresh.
    std::vector<std::uint64_t> touchingKeys;  // the keys of touching, packed for the search
    std::vector<std::uint8_t> kept;
    std::vector<Event> fresh;
    btManifoldArray manifolds;  // reused: a new array allocates
    std::vector<Event> current;
    std::vector<Event> events;
    std::vector<Event> enters;
    std::vector<int> queryHits;
};

// [SECTION] Life and hook -----------------------------------------------------------------

PhysicsWorld::PhysicsWorld() {
    Construct();
}

PhysicsWorld::PhysicsWorld(FrameLoop& loop, int hookOrder) : loop_(&loop) {
    Construct();
    hook_ = loop.AddHook(
        FramePhase::Physics, [this] { Step(); }, hookOrder);
}

void PhysicsWorld::Construct() {
    BulletAllocator::Install();  // already done before main; this also links it in
    impl_ = std::make_unique<Impl>();
    // Sized for the largest levels (every car against its neighbours, the props and the
    // trigger areas), so that a busy step does not grow them mid-level.
    constexpr size_t kPairs = 256;
    impl_->bodies.reserve(128);
    impl_->touching.reserve(kPairs);
    impl_->touchingKeys.reserve(kPairs);
    impl_->kept.reserve(kPairs);
    impl_->current.reserve(kPairs);
    impl_->fresh.reserve(kPairs);
    impl_->events.reserve(kPairs);
    impl_->enters.reserve(kPairs);
    impl_->queryHits.reserve(64);
    g_current = this;
    // Colliders that are already active join now; later ones join on enable.
    if (Scene::HasCurrent()) {
        std::vector<Collider*> existing;
        Scene::Current().FindObjectsOfType<Collider>(existing, false);
        for (Collider* c : existing) {
            if (c->IsActiveAndEnabled()) Add(*c);
        }
    }
}

PhysicsWorld::~PhysicsWorld() {
    // Nothing can refuse a destructor: this only says why what follows goes wrong.
    UNPARK_ASSERT(locked_ == 0,
                  "PhysicsWorld destroyed from one of its own contact callbacks; destroy it after "
                  "the step, from a frame task or the frame end");
    if (loop_) loop_->RemoveHook(hook_);
    for (auto& b : impl_->bodies) {
        if (b.collider) {
            b.collider->world_ = nullptr;
            b.collider->body_ = -1;
        }
        if (b.inWorld) impl_->world.removeCollisionObject(&b.data->object);
    }
    impl_.reset();
    if (g_current == this) g_current = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
    return g_current;
}

int PhysicsWorld::ColliderCount() const {
    int n = 0;
    for (const auto& b : impl_->bodies) n += b.collider && b.inWorld ? 1 : 0;
    return n;
}

int PhysicsWorld::TouchingPairCount() const {
    return static_cast<int>(impl_->touching.size());
}

// [SECTION] Registration ------------------------------------------------------------------

void PhysicsWorld::Add(Collider& collider) {
    if (collider.world_) return;
    auto& im = *impl_;
    int index;
    if (!im.freeBodies.empty()) {
        index = im.freeBodies.back();
        im.freeBodies.pop_back();
    } else {
        index = static_cast<int>(im.bodies.size());
        im.bodies.emplace_back();
        // The lists of freed and pending bodies never outgrow the bodies: room for all of
        // them now, so that removing colliders (a level's end) does not allocate.
        if (im.freeBodies.capacity() < im.bodies.capacity()) {
            im.freeBodies.reserve(im.bodies.capacity());
            im.spare.reserve(im.bodies.capacity());
            im.pending.reserve(im.bodies.capacity());
        }
    }
    auto& b = im.bodies[index];
    if (!im.spare.empty()) {
        b.data = std::move(im.spare.back());
        im.spare.pop_back();
    } else {
        b.data = std::make_unique<BodyData>();
    }
    b.data->object.setUserIndex(index);
    b.collider = &collider;
    b.transform = collider.GetTransform();
    b.seq = im.nextSeq++;
    b.transformVersion = b.shapeVersion = 0;
    b.inWorld = false;
    collider.world_ = this;
    collider.body_ = index;
    if (locked_ > 0) {
        b.joining = true;
        if (!b.pending) {
            b.pending = true;
            im.pending.push_back(index);
        }
        return;
    }
    im.Sync(b);
    im.world.addCollisionObject(&b.data->object, btBroadphaseProxy::DefaultFilter,
                                btBroadphaseProxy::AllFilter);
    b.inWorld = true;
    im.membershipChanged = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.world_ != this) return;
    auto& im = *impl_;
    const int index = collider.body_;
    collider.world_ = nullptr;
    collider.body_ = -1;
    auto& b = im.bodies[index];
    b.collider = nullptr;
    if (locked_ > 0) {
        if (!b.pending) {
            b.pending = true;
            im.pending.push_back(index);
        }
        return;
    }
    if (b.inWorld) im.world.removeCollisionObject(&b.data->object);
    b.inWorld = false;
    b.joining = false;
    DropPairsOf(index);
    im.spare.push_back(std::move(b.data));
    im.freeBodies.push_back(index);
}

void PhysicsWorld::ApplyPending() {
    auto& im = *impl_;
    for (size_t i = 0; i < im.pending.size(); ++i) {
        const int index = im.pending[i];
        auto& b = im.bodies[index];
        b.pending = false;
        if (!b.collider) {
            if (b.inWorld) im.world.removeCollisionObject(&b.data->object);
            b.inWorld = false;
            b.joining = false;
            DropPairsOf(index);
            im.spare.push_back(std::move(b.data));
            im.freeBodies.push_back(index);
        } else if (b.joining) {
            b.joining = false;
            im.Sync(b);
            im.world.addCollisionObject(&b.data->object, btBroadphaseProxy::DefaultFilter,
                                        btBroadphaseProxy::AllFilter);
            b.inWorld = true;
            im.membershipChanged = true;
        }
    }
    im.pending.clear();
}

void PhysicsWorld::DropPairsOf(int body) {
    impl_->membershipChanged = true;
    std::erase_if(impl_->touching, [body](const Event& e) { return e.a == body || e.b == body; });
}

// [SECTION] Stepping ----------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    auto& im = *impl_;
    for (auto& b : im.bodies) {
        if (b.collider && b.inWorld && im.Sync(b)) im.world.updateSingleAabb(&b.data->object);
    }
}

void PhysicsWorld::Step() {
    if (!UNPARK_ASSERT(locked_ == 0,
                       "PhysicsWorld::Step from a contact callback; the world is locked while it "
                       "delivers events, so let the frame loop step it (or step after the callback "
                       "returns)")) {
        return;
    }
    Detect();
    Deliver();
}

bool PhysicsWorld::Eligible(int bodyA, int bodyB) const {
    const auto& a = impl_->bodies[static_cast<size_t>(bodyA)];
    const auto& b = impl_->bodies[static_cast<size_t>(bodyB)];
    if (!a.collider || !b.collider) return false;
    if (!a.rigidbody && !b.rigidbody) return false;  // two static colliders never report
    if (a.rigidbody && a.rigidbody == b.rigidbody) return false;  // parts of one body
    return !Physics::GetIgnoreLayerCollision(a.layer, b.layer);
}

// [SECTION] Narrow phase ------------------------------------------------------------------

namespace {

// The world whose pairs are being dispatched (the near callback has no user pointer).
thread_local PhysicsWorld* dispatching = nullptr;

// A pair's key: the registration orders of its bodies, the earlier one high.
std::uint64_t PairKey(std::uint32_t seqA, std::uint32_t seqB) {
    if (seqA > seqB) std::swap(seqA, seqB);
    return (static_cast<std::uint64_t>(seqA) << 32) | seqB;
}

// Far beyond the rounding of either box test, far below any size in a park.
constexpr float kClearly = 1e-3f;

// Whether two boxes clearly overlap (+1: they still do when both shrink by kClearly), are
// clearly apart (-1: not even when one grows by it), or neither (0: only the exact test knows).
int ClearOverlap(const OrientedBox& a, const OrientedBox& b) {
    OrientedBox grown = a;
    grown.halfExtents += Vec3(kClearly);
    if (!grown.Overlaps(b)) return -1;
    OrientedBox sa = a, sb = b;
    sa.halfExtents = glm::max(sa.halfExtents - Vec3(kClearly), Vec3(0));
    sb.halfExtents = glm::max(sb.halfExtents - Vec3(kClearly), Vec3(0));
    return sa.Overlaps(sb) ? 1 : 0;
}

}  // namespace

void PhysicsWorld::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                const btDispatcherInfo& info) {
    PhysicsWorld& self = *dispatching;
    auto& im = *self.impl_;
    const int a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject)->getUserIndex();
    const int b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject)->getUserIndex();
    const auto& ba = im.bodies[static_cast<size_t>(a)];
    const auto& bb = im.bodies[static_cast<size_t>(b)];
    const bool eligible = self.Eligible(a, b);
    // Neither box changed since the last narrow phase: its points still stand. Parked cars
    // touch their neighbours all level long, and testing them again was most of a step.
    // The event built from those points last step is the event now; a kept pair that did not
    // touch then does not touch now.
    if (eligible && pair.m_algorithm && ba.changes == ba.changesAtDetect &&
        bb.changes == bb.changesAtDetect) {
        const std::uint64_t key = PairKey(ba.seq, bb.seq);
        const auto it = std::lower_bound(im.touchingKeys.begin(), im.touchingKeys.end(), key);
        if (it != im.touchingKeys.end() && *it == key) im.kept[it - im.touchingKeys.begin()] = 1;
        return;
    }
    if (!eligible) {
        // Dropped with its points, so that once it may report again it is tested afresh.
        if (pair.m_algorithm) im.world.getPairCache()->cleanOverlappingPair(pair, &dispatcher);
        return;
    }
    // Otherwise fresh points: a pair touches when this step's narrow phase says so.
    auto eachManifold = [&](auto&& fn) {
        if (!pair.m_algorithm) return;
        im.manifolds.resizeNoInitialize(0);
        pair.m_algorithm->getAllContactManifolds(im.manifolds);
        for (int i = 0; i < im.manifolds.size(); ++i) fn(*im.manifolds[i]);
    };
    eachManifold([](btPersistentManifold& m) { m.clearManifold(); });
    // A trigger pair hands on no points, only whether it touches: a car driving through an
    // area is tested every step, and Bullet's contact search was most of that. Only a pair
    // near its boundary needs the exact test. (Its manifold stays empty: nothing reads it,
    // and a later test clears it first.)
    if (pair.m_algorithm && (ba.collider->IsTrigger() || bb.collider->IsTrigger())) {
        const int clear = ClearOverlap(ba.box, bb.box);
        if (clear < 0) return;
        if (clear > 0) {
            const bool swapped = ba.seq > bb.seq;
            Event& e = im.fresh.emplace_back();
            e.a = swapped ? b : a;
            e.b = swapped ? a : b;
            e.key = PairKey(ba.seq, bb.seq);
            e.trigger = true;
            e.contactCount = 0;
            return;
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    eachManifold([&self](const btPersistentManifold& m) { self.Gather(m); });
}

void PhysicsWorld::Gather(const btPersistentManifold& m) {
    auto& im = *impl_;
    int a = m.getBody0()->getUserIndex(), b = m.getBody1()->getUserIndex();
    int touchingPoints = 0;
    for (int k = 0; k < m.getNumContacts(); ++k) {
        touchingPoints += m.getContactPoint(k).getDistance() <= kTouchSlop ? 1 : 0;
    }
    if (touchingPoints == 0) return;
    const bool swapped = im.bodies[a].seq > im.bodies[b].seq;
    if (swapped) std::swap(a, b);
    Event& e = im.fresh.emplace_back();
    e.a = a;
    e.b = b;
    e.key = PairKey(im.bodies[a].seq, im.bodies[b].seq);
    e.trigger = im.bodies[a].collider->IsTrigger() || im.bodies[b].collider->IsTrigger();
    for (int k = 0; k < m.getNumContacts() && e.contactCount < Collision::kMaxContacts; ++k) {
        const btManifoldPoint& p = m.getContactPoint(k);
        if (p.getDistance() > kTouchSlop) continue;
        const Vec3 n = FromBt(p.m_normalWorldOnB);  // from body1 towards body0
        e.contacts[e.contactCount++] = {
            (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f,
            swapped ? -n : n, p.getDistance()};
    }
}

// [SECTION] Detection ---------------------------------------------------------------------

void PhysicsWorld::Detect() {
    auto& im = *impl_;
    SyncTransforms();
    // What decides whether a pair may report, once per body rather than once per pair; the
    // rigid body only when the scene's structure changed or the body has another collider.
    const std::uint64_t structure = Scene::StructureVersion();
    const bool restructured = structure != im.structureSeen;
    im.structureSeen = structure;
    bool changed = false;  // a box, a rigid body or a layer since the last narrow phase
    for (auto& body : im.bodies) {
        if (!body.collider) continue;
        if (restructured || body.rigidbodyOf != body.collider) {
            const Rigidbody* rigidbody = body.collider->AttachedRigidbody();
            changed |= rigidbody != body.rigidbody;
            body.rigidbody = rigidbody;
            body.rigidbodyOf = body.collider;
        }
        const int layer = body.collider->GetGameObject()->Layer();
        changed |= layer != body.layer || body.changes != body.changesAtDetect;
        body.layer = layer;
    }
    im.world.computeOverlappingPairs();
    // A step in which nothing moved (a level waiting on a pedestrian or a page): every pair
    // would be kept as it stands, so there is nothing to walk and nothing to deliver.
    const std::uint32_t layers = Physics::LayerCollisionVersion();
    const int pairs = im.world.getPairCache()->getNumOverlappingPairs();
    if (!changed && !im.membershipChanged && layers == im.layersSeen &&
        pairs == im.pairsAfterDispatch) {
        return;
    }
    im.membershipChanged = false;
    im.layersSeen = layers;
    // resize() grows by doubling; assign() past the capacity would allocate exactly the new
    // size, every step in which the touching pairs crept up by one.
    im.kept.resize(im.touching.size());
    std::fill(im.kept.begin(), im.kept.end(), 0);
    im.touchingKeys.clear();
    for (const Event& e : im.touching) im.touchingKeys.push_back(e.key);
    im.fresh.clear();
    im.dispatcher.setNearCallback(&PhysicsWorld::NearCallback);
    dispatching = this;
    im.dispatcher.dispatchAllCollisionPairs(im.world.getPairCache(), im.world.getDispatchInfo(),
                                            &im.dispatcher);
    dispatching = nullptr;
    im.pairsAfterDispatch = im.world.getPairCache()->getNumOverlappingPairs();
    for (auto& body : im.bodies) body.changesAtDetect = body.changes;

    // Compare with the pairs touching after the previous step: a kept pair still touches; a
    // fresh one begins unless it touched already (then it keeps its kind); a pair neither kept
    // nor fresh ends. Exits in key order, then enters in key order.
    std::sort(im.fresh.begin(), im.fresh.end(),
              [](const Event& x, const Event& y) { return x.key < y.key; });
    im.events.clear();
    im.enters.clear();
    bool ended = false;
    size_t j = 0;
    auto enter = [&](Event& e) {
        e.enter = true;
        im.enters.push_back(e);
    };
    for (size_t i = 0; i < im.touching.size(); ++i) {
        const Event& was = im.touching[i];
        for (; j < im.fresh.size() && im.fresh[j].key < was.key; ++j) enter(im.fresh[j]);
        if (im.kept[i]) continue;
        ended = true;
        if (j < im.fresh.size() && im.fresh[j].key == was.key) {
            im.fresh[j++].trigger = was.trigger;  // a pair keeps its kind
        } else {
            Event exit = was;
            exit.enter = false;
            exit.contactCount = 0;
            im.events.push_back(exit);
        }
    }
    for (; j < im.fresh.size(); ++j) enter(im.fresh[j]);
    im.events.insert(im.events.end(), im.enters.begin(), im.enters.end());

    // Touching now: the kept pairs (in key order already) and the fresh ones, which are few
    // (only pairs with a box that changed). Most steps keep every pair as it was.
    if (im.fresh.empty()) {
        if (ended) {
            size_t w = 0;
            for (size_t i = 0; i < im.touching.size(); ++i) {
                if (im.kept[i]) im.touching[w++] = im.touching[i];
            }
            im.touching.resize(w);
        }
        return;
    }
    im.current.clear();
    size_t i = 0;
    j = 0;
    while (true) {
        while (i < im.touching.size() && !im.kept[i]) ++i;
        if (i == im.touching.size()) break;
        if (j < im.fresh.size() && im.fresh[j].key < im.touching[i].key) {
            im.current.push_back(im.fresh[j++]);
        } else {
            im.current.push_back(im.touching[i++]);
        }
    }
    im.current.insert(im.current.end(), im.fresh.begin() + static_cast<long>(j), im.fresh.end());
    im.touching.swap(im.current);
}

// [SECTION] Contact events ----------------------------------------------------------------

void PhysicsWorld::Deliver() {
    auto& im = *impl_;
    ++locked_;
    for (size_t i = 0; i < im.events.size(); ++i) {
        const Event& e = im.events[i];
        CallSide(e.a, e.b, e);
        CallSide(e.b, e.a, e);
    }
    --locked_;
    im.events.clear();
    ApplyPending();
}

void PhysicsWorld::CallSide(int self, int other, const Event& e) {
    auto& im = *impl_;
    Collider* me = im.bodies[self].collider;
    Collider* them = im.bodies[other].collider;
    if (!me || !them) return;  // one of them left during this delivery
    GameObject* owner = me->OwnerObject();
    if (!owner->ActiveInHierarchy()) return;
    Ref<GameObject> alive(owner);
    auto stillThere = [&] {
        return alive && owner->ActiveInHierarchy() && im.bodies[self].collider == me &&
               im.bodies[other].collider == them;
    };

    Collision collision;
    if (!e.trigger) {
        collision.collider = them;
        collision.gameObject = them->OwnerObject();
        collision.rigidbody = them->AttachedRigidbody();
        collision.transform = collision.gameObject->GetTransform();
        collision.contactCount = e.contactCount;
        const float sign = self == e.a ? 1.0f : -1.0f;  // normals point at the receiver
        for (int k = 0; k < e.contactCount; ++k) {
            collision.contacts[k] = {e.contacts[k].point, e.contacts[k].normal * sign,
                                     e.contacts[k].distance, me, them};
        }
    }
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        Component* c = owner->ComponentAt(i);
        if (!c->Enabled()) continue;
        if (e.trigger) {
            e.enter ? c->OnTriggerEnter(*them) : c->OnTriggerExit(*them);
        } else {
            e.enter ? c->OnCollisionEnter(collision) : c->OnCollisionExit(collision);
        }
        if (!stillThere()) return;
    }
}

// [SECTION] Queries -----------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                           RaycastHit* hit, QueryTriggers triggers) {
    const float lengthSquared = glm::dot(ray.direction, ray.direction);
    if (!(lengthSquared >= 1e-12f) || !std::isfinite(lengthSquared) || !(maxDistance >= 0))
        return false;
    if (!std::isfinite(ray.origin.x + ray.origin.y + ray.origin.z)) return false;
    SyncTransforms();
    const Ray r(ray.origin, ray.direction);  // normalised
    const float length = std::min(maxDistance, kLongestRay);

    struct Callback : btBroadphaseRayCallback {
        Impl* im;
        const Ray* ray;
        std::uint32_t mask;
        QueryTriggers triggers;
        float best;
        int bestBody = -1;
        Vec3 bestNormal{0};
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const int index = object->getUserIndex();
            const auto& b = im->bodies[index];
            if (!im->Passes(b, mask, triggers)) return true;
            float d;
            Vec3 n;
            if (!b.box.Raycast(*ray, best, &d, &n)) return true;
            if (bestBody < 0 || d < best || (d == best && b.seq < im->bodies[bestBody].seq)) {
                best = d;
                bestBody = index;
                bestNormal = n;
            }
            return true;
        }
    } cb;
    cb.im = impl_.get();
    cb.ray = &r;
    cb.mask = layerMask;
    cb.triggers = triggers;
    cb.best = maxDistance;
    const btVector3 from = ToBt(r.origin), to = ToBt(r.GetPoint(length));
    const btVector3 dir = ToBt(r.direction);
    for (int i = 0; i < 3; ++i) {
        cb.m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0;
    }
    cb.m_lambda_max = dir.dot(to - from);
    impl_->broadphase.rayTest(from, to, cb);
    if (cb.bestBody < 0) return false;
    if (hit) {
        Collider* c = impl_->bodies[cb.bestBody].collider;
        hit->collider = c;
        hit->gameObject = c->OwnerObject();
        hit->rigidbody = c->AttachedRigidbody();
        hit->transform = hit->gameObject->GetTransform();
        hit->distance = cb.best;
        hit->point = r.GetPoint(cb.best);
        hit->normal = cb.bestNormal;
    }
    return true;
}

int PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                             std::uint32_t layerMask, std::vector<Collider*>& results,
                             QueryTriggers triggers) {
    results.clear();
    SyncTransforms();
    auto& im = *impl_;
    const OrientedBox query{center, glm::abs(halfExtents), glm::normalize(rotation)};
    Vec3 lo, hi;
    query.Bounds(&lo, &hi);

    struct Callback : btBroadphaseAabbCallback {
        Impl* im;
        const OrientedBox* query;
        std::uint32_t mask;
        QueryTriggers triggers;
        bool process(const btBroadphaseProxy* proxy) override {
            const int index =
                static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex();
            const auto& b = im->bodies[index];
            if (im->Passes(b, mask, triggers) && query->Overlaps(b.box))
                im->queryHits.push_back(index);
            return true;
        }
    } cb;
    cb.im = &im;
    cb.query = &query;
    cb.mask = layerMask;
    cb.triggers = triggers;
    im.queryHits.clear();
    im.broadphase.aabbTest(ToBt(lo), ToBt(hi), cb);
    std::sort(im.queryHits.begin(), im.queryHits.end(),
              [&](int x, int y) { return im.bodies[x].seq < im.bodies[y].seq; });
    for (int index : im.queryHits) results.push_back(im.bodies[index].collider);
    return static_cast<int>(results.size());
}

bool PhysicsWorld::CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                            std::uint32_t layerMask, QueryTriggers triggers) {
    SyncTransforms();
    auto& im = *impl_;
    const OrientedBox query{center, glm::abs(halfExtents), glm::normalize(rotation)};
    Vec3 lo, hi;
    query.Bounds(&lo, &hi);

    struct Callback : btBroadphaseAabbCallback {
        Impl* im;
        const OrientedBox* query;
        std::uint32_t mask;
        QueryTriggers triggers;
        bool found = false;
        bool process(const btBroadphaseProxy* proxy) override {
            if (found) return false;
            const int index =
                static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex();
            const auto& b = im->bodies[index];
            found = im->Passes(b, mask, triggers) && query->Overlaps(b.box);
            return !found;
        }
    } cb;
    cb.im = &im;
    cb.query = &query;
    cb.mask = layerMask;
    cb.triggers = triggers;
    im.broadphase.aabbTest(ToBt(lo), ToBt(hi), cb);
    return cb.found;
}

}  // namespace engine
