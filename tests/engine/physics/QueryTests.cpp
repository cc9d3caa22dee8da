// Ray casts and box overlaps: nearest hit, layer masks, triggers, owning objects, exact box
// shapes, agreement with the contact detection, and picking through the camera.
#include <gtest/gtest.h>

#include <random>

#include "PhysicsFixture.h"
#include "engine/core/Screen.h"
#include "engine/physics/OrientedBox.h"
#include "engine/render/Camera.h"

using namespace engine;
using physics_test::Recorder;

namespace {

class Queries : public physics_test::PhysicsFixture {};

TEST_F(Queries, RayHitsTheNearestColliderWithPointNormalAndDistance) {
    Box("far", {0, 0, 10});
    Box("near", {0, 0, 5}, {.size = {2, 2, 2}});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, LayerMask::kEverything, &hit));
    EXPECT_EQ(hit.gameObject->Name(), "near");
    EXPECT_EQ(hit.collider, hit.gameObject->GetComponent<BoxCollider>());
    EXPECT_FLOAT_EQ(hit.distance, 4);
    EXPECT_NEAR(glm::distance(hit.point, Vec3(0, 0, 4)), 0, 1e-5);
    EXPECT_NEAR(glm::distance(hit.normal, Vec3(0, 0, -1)), 0, 1e-5);
    // Max distance is a hard limit; a ray pointing away hits nothing.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 3.99f));
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 4.0f));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, -1}), 100));
    // Degenerate rays hit nothing.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 0}), 100));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, std::nanf("")}), 100));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), -1));
    // The direction need not be unit length.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 7}), 100, LayerMask::kEverything, &hit));
    EXPECT_FLOAT_EQ(hit.distance, 4);
}

TEST_F(Queries, RayHitsRotatedAndScaledBoxesExactly) {
    // A 2 x 1 x 1 box turned 45 degrees: a ray along x at z = 0 enters where the box's
    // local |x| <= 1 and |z| <= 0.5 first hold, at world x = -sqrt(0.5).
    auto* turned = Box("turned", {0, 0, 0}, {.yaw = 45});
    turned->GetTransform()->SetLocalScale({2, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({-5, 0, 0}, {1, 0, 0}), 10, LayerMask::kEverything, &hit));
    EXPECT_NEAR(hit.distance, 5 - std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(glm::distance(hit.normal, Vec3(-std::sqrt(0.5f), 0, -std::sqrt(0.5f))), 0, 1e-5);
    // Its extent along z is 1 * sin 45 + 0.5 * cos 45 = 1.0607: just inside hits, just
    // outside misses (an axis-aligned bound would still say yes there).
    EXPECT_TRUE(Physics::Raycast(Ray({-5, 0, 1.05f}, {1, 0, 0}), 10));
    EXPECT_FALSE(Physics::Raycast(Ray({-5, 0, 1.07f}, {1, 0, 0}), 10));
    EXPECT_FALSE(Physics::Raycast(Ray({-5, 0, 1.0f}, {1, 0, 0.1f}), 10))
        << "passes over the far corner";
}

TEST_F(Queries, LayerMasksSelectWhatRaysAndBoxesSee) {
    Box("car", {0, 0, 2}, {.layer = 8});
    Box("obstacle", {0, 0, 4}, {.layer = 9});
    Box("prop", {0, 0, 6}, {.layer = 13});
    Box("default", {0, 0, 8});
    struct Case {
        std::uint32_t mask;
        const char* rayHits;  // "" for none
        std::vector<std::string> inBox;
    };
    const Case cases[] = {
        {LayerMask::kEverything, "car", {"car", "obstacle", "prop", "default"}},
        {LayerMask::Of(8), "car", {"car"}},
        {LayerMask::Of(9), "obstacle", {"obstacle"}},
        {LayerMask::Of(13), "prop", {"prop"}},
        {LayerMask::Of({9, 13}), "obstacle", {"obstacle", "prop"}},
        {LayerMask::Of(0), "default", {"default"}},
        {LayerMask::Of(31), "", {}},
        {LayerMask::kNothing, "", {}},
    };
    std::vector<Collider*> found;
    for (const auto& c : cases) {
        RaycastHit hit;
        const bool any = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, c.mask, &hit);
        EXPECT_EQ(any ? hit.gameObject->Name() : std::string(), c.rayHits) << "mask " << c.mask;
        Physics::OverlapBox({0, 0, 5}, {0.5f, 0.5f, 3.5f}, Quat(1, 0, 0, 0), c.mask, found);
        std::vector<std::string> names;
        for (auto* f : found) names.push_back(f->GetGameObject()->Name());
        EXPECT_EQ(names, c.inBox) << "mask " << c.mask;
        EXPECT_EQ(Physics::CheckBox({0, 0, 5}, {0.5f, 0.5f, 3.5f}, Quat(1, 0, 0, 0), c.mask),
                  !c.inBox.empty());
    }
}

TEST_F(Queries, TriggersCountUnlessIgnoredAndInsideStartsDoNotHit) {
    Box("road", {0, 0, 3}, {.trigger = true});
    Box("wall", {0, 0, 6});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, LayerMask::kEverything, &hit));
    EXPECT_EQ(hit.gameObject->Name(), "road");
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, LayerMask::kEverything, &hit,
                                 QueryTriggers::Ignore));
    EXPECT_EQ(hit.gameObject->Name(), "wall");
    // Starting inside the road: it is not hit, the wall is.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 3}, {0, 0, 1}), 100, LayerMask::kEverything, &hit));
    EXPECT_EQ(hit.gameObject->Name(), "wall");
    EXPECT_FLOAT_EQ(hit.distance, 2.5f);

    std::vector<Collider*> found;
    EXPECT_EQ(Physics::OverlapBox({0, 0, 3}, {0.1f, 0.1f, 0.1f}, Quat(1, 0, 0, 0),
                                  LayerMask::kEverything, found),
              1);
    EXPECT_EQ(Physics::OverlapBox({0, 0, 3}, {0.1f, 0.1f, 0.1f}, Quat(1, 0, 0, 0),
                                  LayerMask::kEverything, found, QueryTriggers::Ignore),
              0);
}

TEST_F(Queries, HitsNameTheOwningObjectAndSkipWhatIsNotInTheWorld) {
    auto* car = GameObject::Create("car");
    car->AddComponent<Rigidbody>();
    car->GetTransform()->SetPosition({0, 0, 5});
    auto* body = Box("body", {0, 0, 0}, {.parent = car});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, LayerMask::kEverything, &hit));
    EXPECT_EQ(hit.gameObject, car);
    EXPECT_EQ(hit.collider->GetGameObject(), body);
    EXPECT_EQ(hit.rigidbody, car->GetComponent<Rigidbody>());
    EXPECT_EQ(hit.transform, car->GetTransform());

    body->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100));
    body->GetComponent<BoxCollider>()->SetEnabled(true);
    car->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100));
    car->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100));
}

TEST_F(Queries, QueriesSeePosesSetSinceTheLastStep) {
    auto* car = Box("car", {0, 0, 5}, {.layer = 8});
    Steps(1);
    car->GetTransform()->SetPosition({3, 0, 5});  // moved in Update, no physics step since
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100));
    EXPECT_TRUE(Physics::Raycast(Ray({3, 0, 0}, {0, 0, 1}), 100));
    EXPECT_TRUE(
        Physics::CheckBox({3, 0, 5}, {0.1f, 0.1f, 0.1f}, Quat(1, 0, 0, 0), LayerMask::Of(8)));
    car->GetComponent<BoxCollider>()->SetSize({8, 1, 1});
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100));
}

TEST_F(Queries, OverlapBoxUsesTheExactOrientedShape) {
    Box("a", {0, 0, 0});
    Box("b", {3, 0, 0});
    // A thin box turned 45 degrees along the line x + z = 1.5, between the two cubes: its
    // bounds reach into both, the box itself touches neither. Moved to x + z = 1 it grazes
    // the first cube's corner.
    const Quat turn = math::Yaw(45);
    std::vector<Collider*> found;
    EXPECT_EQ(
        Physics::OverlapBox({1.5f, 0, 0}, {2.2f, 0.5f, 0.05f}, turn, LayerMask::kEverything, found),
        0);
    EXPECT_EQ(
        Physics::OverlapBox({1.0f, 0, 0}, {2.2f, 0.5f, 0.05f}, turn, LayerMask::kEverything, found),
        1);
    EXPECT_EQ(found[0]->GetGameObject()->Name(), "a");
    // Touching faces count; a gap does not.
    EXPECT_TRUE(Physics::CheckBox({1, 0, 0}, {0.5f, 0.5f, 0.5f}, Quat(1, 0, 0, 0)));
    EXPECT_FALSE(Physics::CheckBox({1.001f, 0, 0}, {0.5f, 0.5f, 0.5f}, Quat(1, 0, 0, 0)));
    // Results come in registration order and the vector keeps its storage.
    found.reserve(8);
    const auto* storage = found.data();
    EXPECT_EQ(Physics::OverlapBox({1.5f, 0, 0}, {2, 1, 1}, Quat(1, 0, 0, 0), LayerMask::kEverything,
                                  found),
              2);
    EXPECT_EQ(found[0]->GetGameObject()->Name(), "a");
    EXPECT_EQ(found[1]->GetGameObject()->Name(), "b");
    EXPECT_EQ(found.data(), storage);
}

TEST_F(Queries, OverlapBoxAgreesWithContactDetection) {
    // Random box pairs: the contact pass (Bullet's box-box test) and OverlapBox (separating
    // axes) must agree, except within a hair of touching where either answer is fair.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-1.5f, 1.5f), size(0.2f, 2.0f), angle(0, 360);
    auto* mover = Box("mover", {0, 0, 0}, {.rigidbody = true, .layer = 8});
    auto* fixed = Box("fixed", {0, 0, 0}, {.layer = 9});
    auto* ears = mover->AddComponent<Recorder>();
    auto* moverBox = mover->GetComponent<BoxCollider>();
    int compared = 0, touching = 0;
    for (int i = 0; i < 400; ++i) {
        mover->GetTransform()->SetPosition({pos(rng), pos(rng), pos(rng)});
        mover->GetTransform()->SetEulerAngles({angle(rng), angle(rng), angle(rng)});
        moverBox->SetSize({size(rng), size(rng), size(rng)});
        fixed->GetTransform()->SetEulerAngles({angle(rng), angle(rng), angle(rng)});
        fixed->GetComponent<BoxCollider>()->SetSize({size(rng), size(rng), size(rng)});
        ears->heard.clear();
        world.Step();
        const bool contact = world.TouchingPairCount() == 1;
        const OrientedBox m = moverBox->WorldBox();
        auto grown = m, shrunk = m;
        grown.halfExtents += Vec3(1e-3f);
        shrunk.halfExtents -= Vec3(1e-3f);
        const OrientedBox f = fixed->GetComponent<BoxCollider>()->WorldBox();
        if (grown.Overlaps(f) != shrunk.Overlaps(f)) continue;  // too close to call
        ++compared;
        touching += contact ? 1 : 0;
        EXPECT_EQ(contact, Physics::CheckBox(m.center, m.halfExtents, m.rotation, LayerMask::Of(9)))
            << "case " << i;
    }
    EXPECT_GT(compared, 350);
    EXPECT_GT(touching, 50);
    EXPECT_LT(touching, compared - 50);
}

class Picking : public physics_test::PhysicsFixture {
protected:
    Picking() { Screen::SetResolution(1080, 1920); }
    ~Picking() override { Screen::Reset(); }
};

TEST_F(Picking, ARayThroughAScreenPointHitsTheBoxDrawnThere) {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->GetTransform()->SetPosition({2, 14, -6});
    camGo->GetTransform()->SetEulerAngles({60, 0, 0});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetFieldOfView(40);
    ASSERT_EQ(Camera::Main(), cam);
    // A small car park: 3 x 4 cars 0.9 wide, one cell apart.
    std::vector<GameObject*> cars;
    for (int x = 0; x < 3; ++x) {
        for (int z = 0; z < 4; ++z) {
            cars.push_back(Box("car" + std::to_string(x) + std::to_string(z),
                               {float(x), 0.5f, float(z)},
                               {.size = {0.9f, 1, 0.9f}, .rigidbody = true, .layer = 8}));
        }
    }
    for (auto* car : cars) {
        // The top face's centre is what the player sees and presses.
        const Vec3 screen =
            Camera::Main()->WorldToScreenPoint(car->GetTransform()->Position() + Vec3(0, 0.5f, 0));
        ASSERT_GT(screen.z, 0);
        ASSERT_TRUE(screen.x > 0 && screen.x < 1080 && screen.y > 0 && screen.y < 1920);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Camera::Main()->ScreenPointToRay({screen.x, screen.y}), 200,
                                     LayerMask::Of(8), &hit))
            << car->Name();
        EXPECT_EQ(hit.gameObject, car);
        EXPECT_NEAR(glm::distance(hit.point, car->GetTransform()->Position() + Vec3(0, 0.5f, 0)), 0,
                    2e-3);
    }
    // Beside the car park the same kind of ray finds nothing on the car layer.
    const Vec3 beside = cam->WorldToScreenPoint({-1.0f, 1.0f, 1.5f});
    EXPECT_FALSE(
        Physics::Raycast(cam->ScreenPointToRay({beside.x, beside.y}), 200, LayerMask::Of(8)));
}

}  // namespace
