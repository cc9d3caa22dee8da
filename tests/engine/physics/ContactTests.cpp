// Contact detection and delivery: Enter/Exit once per pair, trigger versus collision pairs,
// owning objects, leaving the world while touching, and changes made from callbacks.
#include <gtest/gtest.h>

#include <memory>

#include "PhysicsFixture.h"
#include "engine/core/Scene.h"
#include "support/AssertCapture.h"

using namespace engine;
using physics_test::Heard;
using physics_test::Recorder;
using physics_test::Slider;

namespace {

class Contacts : public physics_test::PhysicsFixture {};

TEST_F(Contacts, SlidingIntoABoxEntersOnceAndPullingBackExitsOnce) {
    auto* car = Box("car", {-3, 0, 0}, {.rigidbody = true});
    auto* wall = Box("wall", {0, 0, 0});
    auto* carEars = car->AddComponent<Recorder>();
    auto* wallEars = wall->AddComponent<Recorder>();
    auto* slider = car->AddComponent<Slider>();
    slider->velocity = {2.5f, 0, 0};  // 0.05 per step

    Steps(60);  // the faces meet after 40 steps; the car then sinks 1 unit into the wall
    ASSERT_EQ(carEars->Whats(), (std::vector<std::string>{"CollisionEnter:wall"}));
    ASSERT_EQ(wallEars->Whats(), (std::vector<std::string>{"CollisionEnter:car"}));
    const Heard& enter = carEars->heard[0];
    EXPECT_GE(enter.step, 40u);
    EXPECT_LE(enter.step, 41u);
    EXPECT_EQ(wallEars->heard[0].step, enter.step);
    EXPECT_GT(enter.contacts, 0);
    // Normals point out of the other collider towards the listener.
    EXPECT_NEAR(enter.normal.x, -1, 1e-4);
    EXPECT_NEAR(wallEars->heard[0].normal.x, 1, 1e-4);
    EXPECT_NEAR(enter.point.x, -0.5f, 0.06f);
    EXPECT_EQ(world.TouchingPairCount(), 1);

    slider->velocity = {-2.5f, 0, 0};
    Steps(80);
    EXPECT_EQ(carEars->Whats(),
              (std::vector<std::string>{"CollisionEnter:wall", "CollisionExit:wall"}));
    EXPECT_EQ(wallEars->Whats(),
              (std::vector<std::string>{"CollisionEnter:car", "CollisionExit:car"}));
    EXPECT_EQ(carEars->heard[1].contacts, 0);
    EXPECT_EQ(world.TouchingPairCount(), 0);
}

TEST_F(Contacts, FacesThatJustTouchCountAndAHairlineGapDoesNot) {
    auto* car = Box("car", {-1.0f, 0, 0}, {.rigidbody = true});  // faces meet at x = -0.5
    Box("wall", {0, 0, 0});
    auto* ears = car->AddComponent<Recorder>();
    Steps(1);
    EXPECT_EQ(ears->Count("CollisionEnter"), 1);
    car->GetTransform()->SetPosition({-1.001f, 0, 0});
    Steps(1);
    EXPECT_EQ(ears->Count("CollisionExit"), 1);
}

// Pairs whose boxes did not change since the last step keep their points without a new test;
// any change of pose, size, rigid body or layer must still be seen in the very next step.
TEST_F(Contacts, PairsAtRestStayTouchingAndEveryKindOfChangeIsSeenAtOnce) {
    auto* car = Box("car", {-1.0f, 0, 0}, {.rigidbody = true});
    auto* wall = Box("wall", {0, 0, 0});
    auto* ears = car->AddComponent<Recorder>();
    Steps(30);
    EXPECT_EQ(ears->Whats(), (std::vector<std::string>{"CollisionEnter:wall"}));
    EXPECT_EQ(world.TouchingPairCount(), 1);

    wall->GetComponent<BoxCollider>()->SetSize({0.9f, 1, 1});  // shrinks away from the car
    Steps(1);
    EXPECT_EQ(ears->Count("CollisionExit"), 1);
    wall->GetComponent<BoxCollider>()->SetSize({1, 1, 1});
    Steps(1);
    EXPECT_EQ(ears->Count("CollisionEnter"), 2);

    // Two static colliders never report: taking the car's body away ends the pair.
    Scene::Current().DestroyImmediate(car->GetComponent<Rigidbody>());
    Steps(2);
    EXPECT_EQ(ears->Count("CollisionExit"), 2);
    car->AddComponent<Rigidbody>();
    Steps(1);
    EXPECT_EQ(ears->Count("CollisionEnter"), 3);

    // A collider that moves under another object's rigid body reports, to that object, at once.
    auto* carrier = Box("carrier", {-5, 0, 0}, {.rigidbody = true});
    auto* carrierEars = carrier->AddComponent<Recorder>();
    Scene::Current().DestroyImmediate(car->GetComponent<Rigidbody>());
    Steps(1);
    EXPECT_EQ(ears->Count("CollisionExit"), 3);
    car->SetParent(carrier);
    Steps(1);
    EXPECT_EQ(carrierEars->Count("CollisionEnter"), 1);
    car->SetParent(nullptr);
    car->AddComponent<Rigidbody>();
    Steps(1);
    EXPECT_EQ(world.TouchingPairCount(), 1);

    Physics::IgnoreLayerCollision(0, 0, true);
    Steps(1);
    EXPECT_EQ(world.TouchingPairCount(), 0);
    Physics::IgnoreLayerCollision(0, 0, false);
    Steps(1);
    EXPECT_EQ(world.TouchingPairCount(), 1);

    // Nothing moves here: an object's own layer change must end and begin the pair as well.
    Physics::IgnoreLayerCollision(0, 5);
    car->SetLayer(5);
    Steps(1);
    EXPECT_EQ(world.TouchingPairCount(), 0);
    car->SetLayer(0);
    Steps(1);
    EXPECT_EQ(world.TouchingPairCount(), 1);
}

// Resting pairs are carried from step to step without a new narrow phase, while pairs around
// them end and begin (which reorders Bullet's manifolds): they must neither repeat nor lose
// an event, and a pair keeps the kind it began with.
TEST_F(Contacts, RestingPairsStayQuietWhileOthersComeAndGo) {
    std::vector<GameObject*> cars;
    std::vector<Recorder*> ears;
    for (int lane = 0; lane < 4; ++lane) {
        const std::string n = std::to_string(lane);
        Box("wall" + n, {0, 0, 3.0f * lane});
        cars.push_back(Box("car" + n, {-1, 0, 3.0f * lane}, {.rigidbody = true}));
        ears.push_back(cars.back()->AddComponent<Recorder>());
    }
    auto heard = [&] {
        std::vector<std::string> all;
        for (Recorder* r : ears) {
            for (const std::string& w : r->Whats()) all.push_back(w);
        }
        return all;
    };
    Steps(5);
    EXPECT_EQ(heard(), (std::vector<std::string>{"CollisionEnter:wall0", "CollisionEnter:wall1",
                                                 "CollisionEnter:wall2", "CollisionEnter:wall3"}));

    cars[1]->GetTransform()->SetLocalPosition({-5, 0, 3});
    Steps(1);
    EXPECT_EQ(ears[1]->Whats(),
              (std::vector<std::string>{"CollisionEnter:wall1", "CollisionExit:wall1"}));
    Steps(10);
    EXPECT_EQ(heard().size(), 5u);
    EXPECT_EQ(world.TouchingPairCount(), 3);

    cars[2]->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Steps(3);
    cars[2]->GetTransform()->SetLocalPosition({-5, 0, 6});
    cars[1]->GetTransform()->SetLocalPosition({-1, 0, 3});
    Steps(1);
    EXPECT_EQ(ears[2]->Whats(),
              (std::vector<std::string>{"CollisionEnter:wall2", "CollisionExit:wall2"}));
    ASSERT_EQ(ears[1]->heard.size(), 3u);
    EXPECT_EQ(ears[1]->Whats().back(), "CollisionEnter:wall1");
    EXPECT_GT(ears[1]->heard.back().contacts, 0);
    EXPECT_NEAR(ears[1]->heard.back().normal.x, -1, 1e-4);
    Steps(10);
    EXPECT_EQ(heard().size(), 7u);
    EXPECT_EQ(ears[0]->heard.size(), 1u);
    EXPECT_EQ(ears[3]->heard.size(), 1u);
    EXPECT_EQ(world.TouchingPairCount(), 3);
}

// A trigger pair is settled by a quick box test unless it is near its boundary; wherever a
// car stands, it must touch a trigger area exactly when it would touch a solid box there.
TEST_F(Contacts, TriggerAreasTouchExactlyWhereSolidBoxesWould) {
    struct Pose {
        Vec3 at;
        float yaw;
    };
    // The area is 2 x 1 x 2 at the origin, the car 1 x 1 x 1: faces meet at |x| = 1.5.
    const std::vector<Pose> poses = {
        {{-3, 0, 0}, 0},       {{-1.5f, 0, 0}, 0},   {{-1.5001f, 0, 0}, 0},
        {{-1.4995f, 0, 0}, 0}, {{-1.2f, 0, 0}, 0},   {{0, 0, 0}, 0},
        {{1.0f, 0, 0}, 0},     {{1.5f, 0, 0}, 0},    {{1.5008f, 0, 0}, 0},
        {{1.503f, 0, 0}, 0},   {{3, 0, 0}, 0},       {{0, 0.99f, 0}, 0},
        {{0, 1.0f, 0}, 0},     {{0, 1.0002f, 0}, 0}, {{1.7f, 0, 1.7f}, 45},
        {{1.70f, 0, 0}, 45},   {{1.71f, 0, 0}, 45},  {{1.0f + 0.70710678f, 0, 0}, 45},
        {{-1.2f, 0, 0}, 0},
    };
    for (const bool moverIsTrigger : {false, true}) {
        SCOPED_TRACE(moverIsTrigger ? "the moving car is the trigger" : "the area is the trigger");
        auto* area = Box("area", {0, 0, 0}, {.size = {2, 1, 2}, .trigger = !moverIsTrigger});
        auto* solid = Box("solid", {0, 0, 10}, {.size = {2, 1, 2}});
        auto* car = Box("car", {-3, 0, 0}, {.trigger = moverIsTrigger, .rigidbody = true});
        auto* twin = Box("twin", {-3, 0, 10}, {.rigidbody = true});
        auto* carEars = car->AddComponent<Recorder>();
        auto* twinEars = twin->AddComponent<Recorder>();
        for (const Pose& p : poses) {
            SCOPED_TRACE(testing::Message() << "car at " << p.at.x << ", " << p.at.y << ", "
                                            << p.at.z << " turned " << p.yaw);
            car->GetTransform()->SetPosition(p.at);
            car->GetTransform()->SetLocalEulerAngles({0, p.yaw, 0});
            twin->GetTransform()->SetPosition(p.at + Vec3(0, 0, 10));
            twin->GetTransform()->SetLocalEulerAngles({0, p.yaw, 0});
            // Twice, so that a pair kept from the step before is checked too.
            for (int step = 0; step < 2; ++step) {
                Steps(1);
                EXPECT_EQ(carEars->Count("TriggerEnter"), twinEars->Count("CollisionEnter"));
                EXPECT_EQ(carEars->Count("TriggerExit"), twinEars->Count("CollisionExit"));
            }
        }
        EXPECT_GE(twinEars->Count("CollisionEnter"), 4);
        EXPECT_GE(twinEars->Count("CollisionExit"), 4);
        for (GameObject* go : {area, solid, car, twin}) Scene::Current().DestroyImmediate(go);
        Steps(1);
    }
}

struct KindCase {
    const char* name;
    bool aTrigger, bTrigger, aBody, bBody;
    const char* expected;  // what each side hears, or "" for nothing
};

class PairKinds : public physics_test::PhysicsFixture,
                  public ::testing::WithParamInterface<KindCase> {};

TEST_P(PairKinds, PairKindDecidesTheCallbacks) {
    const KindCase& c = GetParam();
    auto* a = Box("a", {0, 0, 0}, {.trigger = c.aTrigger, .rigidbody = c.aBody});
    auto* b = Box("b", {0.5f, 0, 0}, {.trigger = c.bTrigger, .rigidbody = c.bBody});
    auto* aEars = a->AddComponent<Recorder>();
    auto* bEars = b->AddComponent<Recorder>();
    Steps(3);
    const std::string expected = c.expected;
    if (expected.empty()) {
        EXPECT_TRUE(aEars->heard.empty());
        EXPECT_TRUE(bEars->heard.empty());
    } else {
        EXPECT_EQ(aEars->Whats(), (std::vector<std::string>{expected + ":b"}));
        EXPECT_EQ(bEars->Whats(), (std::vector<std::string>{expected + ":a"}));
    }
    // Apart again: the matching Exit, and nothing for a pair that never began.
    b->GetTransform()->SetPosition({5, 0, 0});
    Steps(1);
    if (!expected.empty()) {
        const std::string exit = expected.substr(0, expected.find("Enter")) + "Exit";
        EXPECT_EQ(aEars->heard.back().what, exit);
        EXPECT_EQ(bEars->heard.back().what, exit);
        EXPECT_EQ(aEars->heard.size(), 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PairKinds,
    ::testing::Values(KindCase{"BodyAgainstStatic", false, false, true, false, "CollisionEnter"},
                      KindCase{"StaticAgainstBody", false, false, false, true, "CollisionEnter"},
                      KindCase{"TwoBodies", false, false, true, true, "CollisionEnter"},
                      KindCase{"BodyIntoTrigger", false, true, true, false, "TriggerEnter"},
                      KindCase{"TriggerBodyIntoStatic", true, false, true, false, "TriggerEnter"},
                      KindCase{"TwoTriggers", true, true, true, false, "TriggerEnter"},
                      KindCase{"TwoStaticBoxes", false, false, false, false, ""},
                      KindCase{"StaticBoxInStaticTrigger", false, true, false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Contacts, BoxesInNeighbouringLanesNeverTouchWhileOneSlidesPast) {
    // Parked cars 0.9 wide in lane x = 0, one per cell; a car in lane x = 1 drives past
    // all of them: 0.1 apart the whole way. A car in a lane 0.85 away is the control.
    std::vector<Recorder*> parked;
    for (int z = 0; z < 6; ++z) {
        auto* go = Box("parked" + std::to_string(z), {0, 0, static_cast<float>(z)},
                       {.size = {0.9f, 1, 0.9f}, .rigidbody = true, .layer = 8});
        parked.push_back(go->AddComponent<Recorder>());
    }
    // The passing car lies along z, turned by 180 (its footprint stays 0.9 wide).
    auto* passing = Box("passing", {1, 0, -3},
                        {.size = {0.9f, 1, 1.9f}, .rigidbody = true, .layer = 8, .yaw = 180});
    auto* control =
        Box("control", {-0.85f, 0, -3}, {.size = {0.9f, 1, 1.9f}, .rigidbody = true, .layer = 8});
    auto* passingEars = passing->AddComponent<Recorder>();
    auto* controlEars = control->AddComponent<Recorder>();
    passing->AddComponent<Slider>()->velocity = {0, 0, 5};
    control->AddComponent<Slider>()->velocity = {0, 0, 5};
    Steps(110);  // to z = 8, past the last parked car
    EXPECT_GT(passing->GetTransform()->Position().z, 7.5f);
    EXPECT_TRUE(passingEars->heard.empty()) << passingEars->Whats().front();
    for (auto* p : parked) {
        for (const auto& h : p->heard) EXPECT_NE(h.other, "passing");
    }
    // The control grazes every parked car: one Enter and one Exit each.
    EXPECT_EQ(controlEars->Count("CollisionEnter"), 6);
    EXPECT_EQ(controlEars->Count("CollisionExit"), 6);
}

TEST_F(Contacts, ColliderFollowsRotationAndLossyScale) {
    auto* parent = GameObject::Create("parent");
    auto* longBox =
        Box("long", {0, 0, 0}, {.size = {0.2f, 1, 3}, .rigidbody = true, .parent = parent});
    Box("side", {1.3f, 0, 0});
    auto* ears = longBox->AddComponent<Recorder>();
    Steps(1);
    EXPECT_TRUE(ears->heard.empty());
    parent->GetTransform()->SetLocalEulerAngles({0, 90, 0});  // the long side now points along x
    Steps(1);
    EXPECT_EQ(ears->Whats(), (std::vector<std::string>{"CollisionEnter:side"}));
    parent->GetTransform()->SetLocalScale(
        {0.5f, 1, 0.5f});  // 1.5 long: reaches x = 0.75, short of 0.8
    Steps(1);
    EXPECT_EQ(ears->Count("CollisionExit"), 1);
    longBox->GetComponent<BoxCollider>()->SetCenter(
        {0, 0, 1});  // shifted towards +x after the turn
    Steps(1);
    EXPECT_EQ(ears->Count("CollisionEnter"), 2);
}

TEST_F(Contacts, ChildCollidersReportToTheirRigidbodysObject) {
    auto* car = GameObject::Create("car");
    car->AddComponent<Rigidbody>();
    auto* carEars = car->AddComponent<Recorder>();
    auto* body = Box("body", {0, 0, 0}, {.parent = car});
    auto* bumper =
        Box("bumper", {0, 0, 0.4f}, {.size = {1, 0.5f, 0.5f}, .parent = car});  // overlaps body
    auto* bodyEars = body->AddComponent<Recorder>();
    auto* wall = Box("wall", {0, 0, 2});
    auto* wallEars = wall->AddComponent<Recorder>();
    Steps(1);
    EXPECT_TRUE(carEars->heard.empty()) << "parts of one body never collide with each other";
    car->GetTransform()->SetPosition({0, 0, 1.2f});  // body and bumper both reach the wall
    Steps(1);
    EXPECT_EQ(carEars->Whats(),
              (std::vector<std::string>{"CollisionEnter:wall", "CollisionEnter:wall"}));
    EXPECT_TRUE(bodyEars->heard.empty());
    ASSERT_EQ(wallEars->heard.size(), 2u);
    EXPECT_EQ(wallEars->heard[0].other, "body");
    EXPECT_EQ(wallEars->heard[0].owner, "car");
    EXPECT_EQ(wallEars->heard[1].other, "bumper");
    (void)bumper;
}

TEST_F(Contacts, DisabledComponentsDoNotHear) {
    auto* car = Box("car", {0, 0, 0}, {.rigidbody = true});
    Box("wall", {0.5f, 0, 0});
    auto* ears = car->AddComponent<Recorder>();
    ears->SetEnabled(false);
    Steps(1);
    EXPECT_TRUE(ears->heard.empty());
}

TEST_F(Contacts, IgnoredLayerPairsStaySilent) {
    auto* car = Box("car", {0, 0, 0}, {.rigidbody = true, .layer = 8});
    Box("obstacle", {0.5f, 0, 0}, {.layer = 9});
    Box("prop", {-0.5f, 0, 0}, {.layer = 13});
    auto* ears = car->AddComponent<Recorder>();
    Physics::IgnoreLayerCollision(9, 8);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    Steps(1);
    EXPECT_EQ(ears->Whats(), (std::vector<std::string>{"CollisionEnter:prop"}));
}

// Leaving the world while touching ends the pair without an Exit; coming back while still
// touching begins it again.
enum class Leave { Deactivate, DeactivateParent, DisableCollider, Destroy, DestroyImmediate };

class LeavingWhileTouching : public physics_test::PhysicsFixture,
                             public ::testing::WithParamInterface<Leave> {};

TEST_P(LeavingWhileTouching, NoExitAndAFreshEnterOnReturn) {
    auto* holder = GameObject::Create("holder");
    auto* car = Box("car", {0, 0, 0}, {.rigidbody = true, .parent = holder});
    auto* trigger = Box("road", {0.5f, 0, 0}, {.trigger = true});
    auto* carEars = car->AddComponent<Recorder>();
    auto* roadEars = trigger->AddComponent<Recorder>();
    Steps(2);
    ASSERT_EQ(roadEars->Whats(), (std::vector<std::string>{"TriggerEnter:car"}));

    const Leave how = GetParam();
    switch (how) {
        case Leave::Deactivate:
            car->SetActive(false);
            break;
        case Leave::DeactivateParent:
            holder->SetActive(false);
            break;
        case Leave::DisableCollider:
            car->GetComponent<BoxCollider>()->SetEnabled(false);
            break;
        case Leave::Destroy:
            Destroy(car);
            break;
        case Leave::DestroyImmediate:
            scene.DestroyImmediate(car);
            break;
    }
    Steps(3);
    EXPECT_EQ(roadEars->Whats(), (std::vector<std::string>{"TriggerEnter:car"}))
        << "no Exit on leaving";
    EXPECT_EQ(world.TouchingPairCount(), 0);
    if (how == Leave::Destroy || how == Leave::DestroyImmediate) return;
    EXPECT_EQ(carEars->Whats(), (std::vector<std::string>{"TriggerEnter:road"}));

    switch (how) {
        case Leave::Deactivate:
            car->SetActive(true);
            break;
        case Leave::DeactivateParent:
            holder->SetActive(true);
            break;
        default:
            car->GetComponent<BoxCollider>()->SetEnabled(true);
            break;
    }
    Steps(1);
    EXPECT_EQ(roadEars->Whats(),
              (std::vector<std::string>{"TriggerEnter:car", "TriggerEnter:car"}));
    EXPECT_EQ(carEars->Whats(),
              (std::vector<std::string>{"TriggerEnter:road", "TriggerEnter:road"}));
    car->GetTransform()->SetPosition({-5, 0, 0});
    Steps(1);
    EXPECT_EQ(roadEars->heard.back().what, "TriggerExit");
    EXPECT_EQ(roadEars->heard.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Modes, LeavingWhileTouching,
                         ::testing::Values(Leave::Deactivate, Leave::DeactivateParent,
                                           Leave::DisableCollider, Leave::Destroy,
                                           Leave::DestroyImmediate));

TEST_F(Contacts, ALeaverIsNotMistakenForTheColliderThatTakesItsPlace) {
    auto* road = Box("road", {0, 0, 0}, {.trigger = true});
    auto* car = Box("car", {0, 0, 0}, {.rigidbody = true});
    auto* roadEars = road->AddComponent<Recorder>();
    Steps(1);
    // The car leaves and, before the next step, a newcomer far away joins (and may reuse
    // the car's slot in the world): the road hears nothing about either.
    car->SetActive(false);
    Box("newcomer", {10, 0, 0}, {.rigidbody = true});
    Steps(2);
    EXPECT_EQ(roadEars->Whats(), (std::vector<std::string>{"TriggerEnter:car"}));
}

TEST_F(Contacts, WorldIsLockedWhileCallbacksChangeIt) {
    // A road trigger; two cars enter it in the same step. The first car's handler
    // deactivates the second and spawns a new box inside the road.
    auto* road = Box("road", {0, 0, 0}, {.size = {4, 1, 1}, .trigger = true});
    auto* first = Box("first", {-1, 0, 3}, {.rigidbody = true});
    auto* second = Box("second", {1, 0, 3}, {.rigidbody = true});
    auto* roadEars = road->AddComponent<Recorder>();
    auto* firstEars = first->AddComponent<Recorder>();
    auto* secondEars = second->AddComponent<Recorder>();
    bool sawLocked = false;
    int collidersSeenInside = -1;
    firstEars->onHear = [&](const Heard& h) {
        if (h.what != "TriggerEnter") return;
        sawLocked = world.IsLocked();
        second->SetActive(false);
        Box("spawned", {0.2f, 0, 0}, {.rigidbody = true})->AddComponent<Recorder>();
        collidersSeenInside = world.ColliderCount();
        // Queries still answer inside a callback; the newcomer joins after delivery.
        std::vector<Collider*> found;
        Physics::OverlapBox({0, 0, 0}, {0.1f, 0.1f, 0.1f}, Quat(1, 0, 0, 0), LayerMask::kEverything,
                            found);
        EXPECT_EQ(found.size(), 1u);  // the road only
    };
    Steps(1);
    first->GetTransform()->SetPosition({-1, 0, 0});
    second->GetTransform()->SetPosition({1, 0, 0});
    Steps(1);
    EXPECT_TRUE(sawLocked);
    EXPECT_EQ(collidersSeenInside, 2) << "the second car has left; the newcomer waits";
    EXPECT_EQ(world.ColliderCount(), 3);  // road, first, spawned
    EXPECT_FALSE(world.IsLocked());
    EXPECT_EQ(roadEars->Whats(), (std::vector<std::string>{"TriggerEnter:first"}));
    EXPECT_TRUE(secondEars->heard.empty());
    Steps(1);
    EXPECT_EQ(roadEars->Whats(),
              (std::vector<std::string>{"TriggerEnter:first", "TriggerEnter:spawned"}));
    firstEars->onHear = nullptr;
    second->SetActive(true);
    Steps(1);
    EXPECT_EQ(roadEars->heard.back().what + ":" + roadEars->heard.back().other,
              "TriggerEnter:second");
}

// The world is locked while it delivers: stepping it (or destroying it) from a callback is a
// programmer error.
using ContactsDeathTest = Contacts;

TEST_F(ContactsDeathTest, SteppingTheWorldFromAContactCallbackIsFatal) {
    Box("road", {0, 0, 0}, {.trigger = true});
    auto* car = Box("car", {0, 0, 0}, {.rigidbody = true});
    car->AddComponent<Recorder>()->onHear = [&](const Heard&) { world.Step(); };
    EXPECT_DEATH(Steps(1),
                 "PhysicsWorld::Step from a contact callback; the world is locked while it "
                 "delivers events, so let the frame loop step it");
}

TEST_F(ContactsDeathTest, DestroyingTheWorldFromItsOwnContactCallbackIsFatal) {
    auto own = std::make_unique<PhysicsWorld>();  // stepped by hand; the boxes below join it
    Box("road", {0, 0, 0}, {.trigger = true});
    auto* car = Box("car", {0, 0, 0}, {.rigidbody = true});
    car->AddComponent<Recorder>()->onHear = [&](const Heard&) { own.reset(); };
    EXPECT_DEATH(own->Step(),
                 "PhysicsWorld destroyed from one of its own contact callbacks; destroy it after "
                 "the step");
}

TEST_F(Contacts, PastTheAssertAStepFromAContactCallbackIsIgnored) {
    testing_support::ReleaseAsserts asserts;
    auto* road = Box("road", {0, 0, 0}, {.trigger = true});
    auto* car = Box("car", {0, 0, 0}, {.rigidbody = true});
    auto* roadEars = road->AddComponent<Recorder>();
    auto* carEars = car->AddComponent<Recorder>();
    roadEars->onHear = [&](const Heard&) { world.Step(); };
    Steps(1);
    // The nested step did nothing, and the delivery it interrupted went on to the car.
    EXPECT_EQ(roadEars->Whats(), (std::vector<std::string>{"TriggerEnter:car"}));
    EXPECT_EQ(carEars->Whats(), (std::vector<std::string>{"TriggerEnter:road"}));
    EXPECT_EQ(asserts.failures.size(), 1u);
    EXPECT_FALSE(world.IsLocked());
    Steps(1);
    EXPECT_EQ(roadEars->heard.size(), 1u);
    EXPECT_EQ(asserts.failures.size(), 1u);
}

TEST_F(Contacts, DestroyingObjectsInsideACallbackIsSafe) {
    auto* road = Box("road", {0, 0, 0}, {.size = {4, 1, 1}, .trigger = true});
    auto* car = Box("car", {0, 0, 0}, {.rigidbody = true});
    auto* pedestrian = Box("pedestrian", {0.9f, 0, 0}, {.rigidbody = true});
    car->AddComponent<Recorder>();
    auto* roadEars = road->AddComponent<Recorder>();
    // Pairs this step: road-car, road-pedestrian, car-pedestrian. The road hears first and
    // destroys both others at once; none of their pending callbacks may run.
    roadEars->onHear = [&](const Heard&) {
        scene.DestroyImmediate(pedestrian);
        scene.DestroyImmediate(car);
    };
    Steps(1);
    EXPECT_EQ(roadEars->Whats(), (std::vector<std::string>{"TriggerEnter:car"}));
    EXPECT_EQ(world.ColliderCount(), 1);
    EXPECT_EQ(world.TouchingPairCount(), 0);
    Steps(2);
    EXPECT_EQ(roadEars->heard.size(), 1u);
}

TEST_F(Contacts, ExitsComeBeforeEntersThenRegistrationOrder) {
    auto* a = Box("a", {5, 0, 0}, {.rigidbody = true});
    Box("b", {0, 0, 0});
    Box("c", {5.6f, 0, 0});
    Box("d", {0.6f, 0, 0});
    auto* ears = a->AddComponent<Recorder>();
    Steps(1);
    // Leave c and meet b and d in the same step: the Exit of the later-registered c
    // still comes first.
    a->GetTransform()->SetPosition({0.3f, 0, 0});
    Steps(1);
    EXPECT_EQ(ears->Whats(), (std::vector<std::string>{"CollisionEnter:c", "CollisionExit:c",
                                                       "CollisionEnter:b", "CollisionEnter:d"}));
}

class NoWorld : public testing_support::EngineFixture {
protected:
    GameObject* Box(const std::string& name, const Vec3& position, bool body) {
        auto* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(position);
        if (body) go->AddComponent<Rigidbody>();
        go->AddComponent<BoxCollider>();
        return go;
    }
};

TEST_F(NoWorld, QueriesAnswerNothingAndAWorldPicksUpActiveColliders) {
    auto* car = Box("car", {0, 0, 0}, true);
    Box("wall", {0.5f, 0, 0}, false);
    Box("asleep", {-0.5f, 0, 0}, false)->SetActive(false);
    auto* ears = car->AddComponent<Recorder>();
    EXPECT_FALSE(car->GetComponent<BoxCollider>()->InWorld());
    EXPECT_FALSE(Physics::Raycast(Ray({-5, 0, 0}, {1, 0, 0})));
    std::vector<Collider*> found{nullptr};
    EXPECT_EQ(
        Physics::OverlapBox({0, 0, 0}, {1, 1, 1}, Quat(1, 0, 0, 0), LayerMask::kEverything, found),
        0);
    EXPECT_TRUE(found.empty());

    PhysicsWorld w(loop);
    EXPECT_EQ(w.ColliderCount(), 2);
    EXPECT_TRUE(car->GetComponent<BoxCollider>()->InWorld());
    loop.Step(0.02f);
    EXPECT_EQ(ears->Whats(), (std::vector<std::string>{"CollisionEnter:wall"}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({-5, 0, 0}, {1, 0, 0}), 100, LayerMask::kEverything, &hit));
    EXPECT_EQ(hit.gameObject, car);
}

}  // namespace
