/*
 * Assembles the game object trees for cars, obstacles and pedestrians in code. Each builder makes
 * a root with its controller and collider, hangs the visual children under it, then stores
 * pointers to those children in the controller, so the tree has to exist before the wiring. Sizes
 * come from the mesh name through FootprintOf, and obstacles also ask the level database whether
 * their kind moves. The three animator controllers are built once and shared by the objects of
 * their sort, so clips reach an object only through the Animator they are given.
 */
#include "game/play/TrafficTemplates.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/ParticlePresets.h"
#include "engine/render/PedestrianPose.h"
#include "engine/render/procedural/ObstacleModels.h"
#include "game/model/LevelDatabase.h"
#include "game/play/GameState.h"
#include "game/play/MovableAnimation.h"
#include "game/play/MovableController.h"
#include "game/play/ObstacleCollisionAnimation.h"
#include "game/play/ObstacleCollisionParticle.h"
#include "game/play/ObstacleController.h"
#include "game/play/PeopleAnimationDone.h"
#include "game/play/PeopleController.h"

namespace {

using engine::AnimatorController;
using engine::AnimatorState;
using engine::GameObject;
using engine::ModelLibrary;
using engine::Vec3;

constexpr float PI = std::numbers::pi_v<float>;
constexpr float CAR_HEIGHT = 0.8f;
constexpr float OBSTACLE_HEIGHT = 1.0f;
constexpr int GATE_KIND = engine::procedural::ObstacleModels::GATE_KIND;

GameObject* Renderer(std::string name, const std::string& mesh, GameObject* parent) {
    return ModelLibrary::CreateRenderer(std::move(name), mesh,
                                        ModelLibrary::Get().GetMaterial("lit"), parent);
}

engine::BoxCollider* Box(GameObject* object, glm::ivec2 footprint, float height, bool trigger) {
    // The inset comes off both edges, so a 1x2 footprint gives a box 0.9 wide and 1.9 long. The
    // centre sits at half the height, which puts the underside level with the object's origin.
    const float inset = 2.0f * TrafficTemplates::COLLIDER_INSET;
    auto* box = object->AddComponent<engine::BoxCollider>(
        Vec3(0.0f, height * 0.5f, 0.0f), Vec3(static_cast<float>(footprint.x) - inset, height,
                                              static_cast<float>(footprint.y) - inset));
    box->SetIsTrigger(trigger);
    return box;
}

// The thrown car after a pedestrian strike: it rears up, slides back a little and stays there.
std::shared_ptr<const AnimatorController> CarController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->AddState(AnimatorState{.name = "Idle", .length = 0});
        for (const auto& [state, sign] : {std::pair{"ThrownFront", 1.0f}, {"ThrownBack", -1.0f}}) {
            AnimatorState s;
            s.name = state;
            s.length = 0.6f;
            const float dir = sign;
            // The arc rises from 0 to 1 at t = 0.5 and falls back to 0 at t = 1, while the slide
            // and the yaw grow steadily. ThrownFront is thus 0.35 up, 0.3 back and tilted by -18
            // degrees halfway, and ends at height 0, 0.6 back, at yaw 98.
            s.clip = [dir](engine::Animator& a, float t) {
                const float arc = std::sin(PI * t);
                engine::Transform* part = a.GetTransform();
                part->SetLocalPosition({0.0f, 0.35f * arc, -dir * 0.6f * t});
                // The part rests at yaw 90: its own z is the car's right axis.
                part->SetLocalEulerAngles({0.0f, 90.0f + 8.0f * dir * t, -dir * 18.0f * arc});
            };
            // The name has to match the one BuildCar passes to SetEventHandler. No next state is
            // set, so the car is not sent back to Idle.
            s.events.push_back({1.0f, "ThrowCarFinishAnimationEvent", nullptr});
            c->AddState(std::move(s));
        }
        c->AddAnyStateTransition("Front", "ThrownFront");
        c->AddAnyStateTransition("Back", "ThrownBack");
        return c;
    }();
    return controller;
}

// A short nudge of the obstacle's body away from the car that struck it.
std::shared_ptr<const AnimatorController> ObstacleController_() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->AddState(AnimatorState{.name = "Idle", .length = 0});
        // Each push is a direction in the parent's axes, and the degrees in the names go round in
        // quarter turns: 0 is -z, 90 is +x, 180 is +z, 270 is -x.
        const std::pair<const char*, Vec3> pushes[] = {
            {"Collided", {0, 0, -1}},
            {"Collided 90", {1, 0, 0}},
            {"Collided 180", {0, 0, 1}},
            {"Collided 270", {-1, 0, 0}},
        };
        for (const auto& [state, push] : pushes) {
            AnimatorState s;
            s.name = state;
            s.length = 0.3f;
            s.next = "Idle";
            const Vec3 p = push;
            // The arc is 0 at both ends, so the body leaves from and returns to its local origin
            // at scale 1. Halfway it is 0.12 away, 6 percent wider and 10 percent flatter. The
            // values are set outright, so a body placed elsewhere under its parent would jump to
            // the origin.
            s.clip = [p](engine::Animator& a, float t) {
                const float arc = std::sin(PI * t);
                a.GetTransform()->SetLocalPosition(p * (0.12f * arc));
                a.GetTransform()->SetLocalScale(
                    Vec3(1.0f + 0.06f * arc, 1.0f - 0.1f * arc, 1.0f + 0.06f * arc));
            };
            c->AddState(std::move(s));
        }
        c->AddAnyStateTransition("Collided Trigger", "Collided", true);
        c->AddAnyStateTransition("Collided 90 Degrees Trigger", "Collided 90", true);
        c->AddAnyStateTransition("Collided 180 Degrees Trigger", "Collided 180", true);
        c->AddAnyStateTransition("Collided 270 Degrees Trigger", "Collided 270", true);
        return c;
    }();
    return controller;
}

std::shared_ptr<const AnimatorController> PedestrianController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        // Walking and standing are posed by the model itself from its movement.
        c->AddState(AnimatorState{.name = "Walk", .length = 0});
        c->AddState(AnimatorState{.name = "Blocked", .length = 0});
        AnimatorState fall;
        fall.name = "Fall";
        fall.length = 0.6f;
        // The state itself has no clip: entering it starts the fall in PedestrianPose, and its
        // length of 0.6 only sets when the event at the end is due.
        fall.onEnter.push_back([](engine::Animator& a, const engine::AnimatorStateInfo&) {
            if (auto* pose = a.GetComponent<engine::PedestrianPose>()) pose->Fall();
        });
        fall.events.push_back({1.0f, "DefeatAnimationDone", nullptr});
        c->AddState(std::move(fall));
        c->AddAnyStateTransition("Blocked", "Blocked");
        c->AddAnyStateTransition("Move", "Walk");
        c->AddAnyStateTransition("DefeatFall", "Fall");
        return c;
    }();
    return controller;
}

}  // namespace

std::optional<glm::ivec2> TrafficTemplates::FootprintOf(std::string_view mesh) {
    const size_t slash = mesh.rfind('/');
    // Only the part after the last slash is read, so an x in a style or skin name cannot be taken
    // for the separator.
    const std::string_view last = slash == std::string_view::npos ? mesh : mesh.substr(slash + 1);
    const size_t x = last.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    glm::ivec2 size;
    const auto a = std::from_chars(last.data(), last.data() + x, size.x);
    const auto b = std::from_chars(last.data() + x + 1, last.data() + last.size(), size.y);
    // Both numbers have to use up their text, so 1x2 gives (1, 2) while 1x2b, x2 and 0x3 give no
    // footprint. The conversion errors are tested first because from_chars does not write its
    // value when it fails, and size starts unset.
    if (a.ec != std::errc() || a.ptr != last.data() + x || b.ec != std::errc() ||
        b.ptr != last.data() + last.size() || size.x < 1 || size.y < 1) {
        return std::nullopt;
    }
    return size;
}

GameObject* TrafficTemplates::BuildCar(const std::string& name, const std::string& mesh) {
    const glm::ivec2 footprint = FootprintOf(mesh).value_or(glm::ivec2(1, 2));
    GameObject* root = GameObject::Create(name);
    root->SetLayer(CAR_LAYER);
    auto* car = root->AddComponent<MovableController>();
    car->acceleration = CAR_ACCELERATION;
    car->maxSpeed = CAR_MAX_SPEED;
    root->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    Box(root, footprint, CAR_HEIGHT, false);

    GameObject* model = GameObject::Create("Model", root);
    model->SetLayer(CAR_LAYER);
    model->GetTransform()->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    auto* animator = model->AddComponent<engine::Animator>(CarController());
    animator->SetKeepStateOnDisable(true);
    animator->SetEventHandler("ThrowCarFinishAnimationEvent",
                              [car] { car->ThrowCarFinishAnimationEvent(); });
    model->AddComponent<MovableAnimation>();
    GameObject* body = Renderer("Body", mesh, model);
    body->SetLayer(CAR_LAYER);
    body->GetTransform()->SetLocalEulerAngles({0.0f, -90.0f, 0.0f});

    GameObject* effects = GameObject::Create("Effects", root);
    engine::ParticleSystem* hit =
        engine::ParticlePresets::Create("Hit", engine::ParticlePresets::HitPuff(), effects);
    // The car faces +z, so half the length is its front edge: z = 1 for a 1x2 car.
    hit->GetTransform()->SetLocalPosition({0.0f, 0.4f, static_cast<float>(footprint.y) * 0.5f});

    car->movableRenderer = body->GetComponent<engine::MeshRenderer>();
    car->collidablePart = model->GetTransform();
    car->animatorCar = model->GetTransform();
    car->hitParticle = hit;
    // Room for what hangs under the car in play: the first level's arrow and the exhaust on
    // the road (the car's own component is made before its children, too early to tell).
    root->ReserveChildren(2);
    return root;
}

GameObject* TrafficTemplates::BuildObstacle(const std::string& name, const std::string& mesh) {
    const glm::ivec2 footprint = FootprintOf(mesh).value_or(glm::ivec2(1, 1));
    // "obstacle/<skin>/<kind>/<w>x<l>": the kind decides whether this is a moving gate.
    std::string skin = "city";
    int index = -1;
    {
        // For obstacle/city/3/1x2 the rest is city/3/1x2, giving the skin city and the index 3. A
        // name without a slash keeps the defaults, and a kind that is not a number leaves the
        // index at -1.
        std::string_view rest(mesh);
        if (rest.starts_with("obstacle/")) rest.remove_prefix(9);
        const size_t a = rest.find('/');
        if (a != std::string_view::npos) {
            skin = std::string(rest.substr(0, a));
            // If no second slash follows, find gives npos and the count becomes huge; substr cuts
            // it at the end of the text.
            const std::string_view k = rest.substr(a + 1, rest.find('/', a + 1) - a - 1);
            std::from_chars(k.data(), k.data() + k.size(), index);
        }
    }
    const LevelDatabase* db = GameState::LevelDatabase();
    const Obstacle* kind = db ? db->GetObstacle(index) : nullptr;
    // Without a level database kind is null, and the obstacle is built as a still one from the
    // mesh it was given.
    const bool gate = kind != nullptr && kind->isMoving;
    const std::string size = std::to_string(footprint.x) + "x" + std::to_string(footprint.y);

    GameObject* root = GameObject::Create(name);
    root->SetLayer(OBSTACLE_LAYER);
    auto* obstacle = root->AddComponent<ObstacleController>();
    engine::BoxCollider* box = Box(root, footprint, OBSTACLE_HEIGHT, false);

    GameObject* model = GameObject::Create("Model", root);
    model->SetLayer(OBSTACLE_LAYER);
    // A gate trades its own mesh for the gate model of the same skin and size. The name is put
    // together from the footprint, so a mesh with no readable size asks for the 1x1 gate.
    GameObject* body = Renderer(
        "Body", gate ? "obstacle/" + skin + "/" + std::to_string(GATE_KIND) + "/" + size : mesh,
        model);
    body->SetLayer(OBSTACLE_LAYER);
    // The animator goes on Body because its clips overwrite the position and scale of their own
    // transform. The tilt turns Model one level up, so the two motions add up and neither wipes
    // out the other.
    body->AddComponent<engine::Animator>(ObstacleController_());
    auto* struck = body->AddComponent<ObstacleCollisionAnimation>();
    if (gate) {
        GameObject* arm = Renderer(
            "Arm", "obstacle/" + skin + "/" + std::to_string(GATE_KIND) + "/arm/" + size, model);
        arm->SetLayer(OBSTACLE_LAYER);
        obstacle->movablePart = arm->GetTransform();
        obstacle->isMoving = true;
        // gate is true only when kind was found, so no second null test is needed here.
        obstacle->movementData = kind->movementData;
    }

    GameObject* effect = GameObject::Create("Effect", root);
    auto* puff = effect->AddComponent<ObstacleCollisionParticle>();
    puff->particle =
        engine::ParticlePresets::Create("Puff", engine::ParticlePresets::ObstacleStruck(), effect);
    puff->changeRotation = true;

    obstacle->collidablePart = model->GetTransform();
    obstacle->collisionAnimation = struck;
    obstacle->collisionParticle = puff;
    obstacle->blockingCollider = box;
    return root;
}

GameObject* TrafficTemplates::BuildPedestrian() {
    // Every skin model is a child (only the first active); the spawner shows the selected one.
    GameObject* root = ModelLibrary::CreatePedestrian("Pedestrian", nullptr, 0);
    root->SetLayer(OBSTACLE_LAYER);
    root->SetTag("People");
    auto* box =
        root->AddComponent<engine::BoxCollider>(Vec3(0.0f, 0.5f, 0.0f), Vec3(0.45f, 1.0f, 0.45f));
    box->SetIsTrigger(true);
    auto* person = root->AddComponent<PeopleController>();
    person->isPerson = true;
    person->blockingCollider = box;
    for (int i = 0; i < root->ChildCount(); ++i) {
        GameObject* skin = root->Child(i);
        // Each skin has an animator of its own, because only the skin on show is active and it
        // must answer the triggers by itself.
        auto* animator = skin->AddComponent<engine::Animator>(PedestrianController());
        animator->SetKeepStateOnDisable(false);
        skin->AddComponent<PeopleAnimationDone>();
    }
    person->collidablePart = root->ChildCount() > 0 ? root->Child(0)->GetTransform() : nullptr;
    return root;
}
