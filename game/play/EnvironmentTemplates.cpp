/*
 * Builds an environment skin and its tap props in code as trees of game objects. BuildEnvironment
 * hangs the ground pieces, roads, parking areas and exit barrier under one root and stores their
 * transforms in an EnvironmentController; parts that follow the grid have no final place until its
 * Init has run. The props' animator controllers are built on first use and shared, so a clip works
 * on the Animator it is handed and not on a fixed object. Clips find children by name and the pole
 * volumes look to their parent, so names and nesting must stay in step.
 */
#include "game/play/EnvironmentTemplates.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/procedural/PropModels.h"
#include "game/play/ArrowSign.h"
#include "game/play/BuildingSign.h"
#include "game/play/EnvironmentController.h"
#include "game/play/EnvironmentPoleDown.h"
#include "game/play/EnvironmentPoleUp.h"
#include "game/play/TrafficLight.h"

namespace {

using engine::AnimatorController;
using engine::AnimatorState;
using engine::GameObject;
using engine::ModelLibrary;
using engine::Transform;
using engine::Vec3;

constexpr float PI = std::numbers::pi_v<float>;

GameObject* Renderer(std::string name, const std::string& mesh, std::string_view material,
                     GameObject* parent) {
    return ModelLibrary::CreateRenderer(std::move(name), mesh,
                                        ModelLibrary::Get().GetMaterial(material), parent);
}

GameObject* Empty(std::string name, GameObject* parent, const Vec3& position = Vec3(0.0f),
                  float yaw = 0.0f) {
    GameObject* o = GameObject::Create(std::move(name), parent);
    o->GetTransform()->SetLocalPosition(position);
    o->GetTransform()->SetLocalEulerAngles({0.0f, yaw, 0.0f});
    return o;
}

// A road: its object is the trigger volume (local z along the road, scaled 150 long), with its
// surface and its end point as children. Returns the end point through `end`.
Transform* Road(GameObject* roads, const char* name, const char* endName, float yaw,
                const Vec3& origin, const std::string& skin, Transform*& end, Transform** surface) {
    GameObject* road = Empty(name, roads, origin, yaw);
    // The scale also applies to the children, which is why the controller divides world lengths by
    // it before setting a child's local z.
    road->GetTransform()->SetLocalScale({1.0f, 1.0f, EnvironmentController::ROAD_SCALE});
    const float inset = EnvironmentTemplates::TRIGGER_INSET;
    const float width = 5.0f - inset;
    // The box reaches from -inset to -5 in local x, since its centre is half a width beyond the
    // inset; the strip next to the park stays free. In z it covers 0 to 1, which the scale turns
    // into 150 world units.
    auto* box = road->AddComponent<engine::BoxCollider>(Vec3(-inset - width * 0.5f, 0.5f, 0.5f),
                                                        Vec3(width, 1.0f, 1.0f));
    box->SetIsTrigger(true);
    // The road mesh runs x 0..5 away from the park and z 0..1 along: turned half round and
    // shifted to the far end, it lies outside the park along the road.
    GameObject* face = Renderer("Surface", "env/" + skin + "/road", "lit", road);
    face->GetTransform()->SetLocalPosition({0.0f, 0.005f, 1.0f});
    face->GetTransform()->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    if (surface) *surface = face->GetTransform();
    // The end point starts at z 0, and the controller's layout later moves it along the road. Its
    // x stays in the lane.
    GameObject* point = Empty(endName, road, {-EnvironmentTemplates::LANE_OFFSET, 0.0f, 0.0f});
    end = point->GetTransform();
    return road->GetTransform();
}

// A kerb strip along a side; its depth (mesh z) points away from the park.
Transform* Border(const char* name, GameObject* parent, float localYaw, const Vec3& position,
                  const std::string& skin) {
    GameObject* border = Empty(name, parent, position, localYaw);
    Renderer("Kerb", "env/" + skin + "/border", "lit", border);
    return border->GetTransform();
}

// A ground piece anchored at one end of a side; its buildings stand along local z, `out` (+1
// or -1 along local x, or along local z for the top piece) away from the park.
GameObject* Piece(const char* name, GameObject* root, float yaw, const std::string& skin,
                  bool alongX) {
    GameObject* piece = Empty(name, root, Vec3(0.0f), yaw);
    const char* blocks[] = {"block_a", "block_b", "block_c"};
    for (int i = 0; i < 4; ++i) {
        const float along = 3.5f + 6.5f * static_cast<float>(i);
        const Vec3 p = alongX ? Vec3(along, 0.0f, 4.8f) : Vec3(-4.8f, 0.0f, along);
        // A turned piece starts with another block, which varies the sides: the right piece at 180
        // begins with (0 + 2) % 3, block_c. yaw must not be negative, or the index could be
        // negative too.
        GameObject* block = Renderer(
            std::string("Block") + std::to_string(i),
            "env/" + skin + "/" + blocks[(i + static_cast<int>(yaw / 90.0f)) % 3], "lit", piece);
        block->GetTransform()->SetLocalPosition(p);
    }
    return piece;
}

// A parking area: the unit quad x -1..0, z -1..0 carries this environment's pattern material.
Transform* Parking(const char* name, GameObject* parent, float yaw, float lift,
                   const engine::MaterialPtr& material) {
    // The layout moves and scales the area object, while the lift sits on the face below it; a
    // different lift for each area helps to keep overlapping faces apart. The material has to be
    // the environment's own clone, because the controller writes tiling and blend into it and a
    // shared one would change other environments as well.
    GameObject* area = Empty(name, parent, Vec3(0.0f), yaw);
    GameObject* face = ModelLibrary::CreateRenderer("Surface", "env/city/parking", material, area);
    face->GetTransform()->SetLocalPosition({0.0f, lift, 0.0f});
    return area->GetTransform();
}

engine::BoxCollider* TapBox(GameObject* prop, const Vec3& centre, const Vec3& size) {
    auto* box = prop->AddComponent<engine::BoxCollider>(centre, size);
    box->SetIsTrigger(true);
    return box;
}

// A clip that swings the object about z by `degrees` and settles back.
engine::AnimatorState Swing(std::string name, float length, float degrees, int swings) {
    AnimatorState s;
    s.name = std::move(name);
    s.length = length;
    s.next = "Idle";
    s.clip = [degrees, swings](engine::Animator& a, float t) {
        // t runs from 0 to 1 over the state, and the factor 1 - t fades the swing out to 0 at the
        // end. With 14 degrees and 2 swings, t = 0.125 gives 14 * 1 * 0.875 = 12.25.
        const float angle =
            degrees * std::sin(PI * 2.0f * static_cast<float>(swings) * t) * (1.0f - t);
        // Only z is replaced, since the traffic light stands turned by a yaw of 90 that must
        // survive the swing.
        Vec3 e = a.GetTransform()->LocalEulerAngles();
        e.z = angle;
        a.GetTransform()->SetLocalEulerAngles(e);
    };
    return s;
}

std::shared_ptr<const AnimatorController> TrafficLightController() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->AddState(AnimatorState{.name = "Idle", .length = 0});
        c->AddState(Swing("Slight Rotation", 1.2f, 4.0f, 1));
        c->AddState(Swing("Tap Rotation", 1.0f, 14.0f, 2));
        c->AddAnyStateTransition("Slight Rotation Trigger", "Slight Rotation");
        c->AddAnyStateTransition("Tap Rotation Trigger", "Tap Rotation", true);
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return controller;
}

std::shared_ptr<const AnimatorController> ArrowSignController() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->AddState(AnimatorState{.name = "Idle", .length = 0});
        // Each state pulses one arrow (child "Arrow<i>") and leaves it as it was.
        const std::pair<const char*, int> states[] = {
            {"Bottom Arrow", 0},     {"Middle Arrow", 1},    {"Top Arrow First", 2},
            {"Top Arrow Second", 2}, {"Top Arrow Third", 2}, {"Top Arrow Fourth", 2}};
        for (const auto& [name, arrow] : states) {
            AnimatorState s;
            s.name = name;
            s.length = 0.5f;
            s.next = "Idle";
            const int index = arrow;
            // The pulse peaks at 1.35 halfway and is back at 1 when t reaches 1. The child's name
            // has to match the one given in BuildArrowSign; without a match the clip does nothing.
            s.clip = [index](engine::Animator& a, float t) {
                GameObject* child = a.GetGameObject()->FindChild("Arrow" + std::to_string(index));
                if (child)
                    child->GetTransform()->SetLocalScale(Vec3(1.0f + 0.35f * std::sin(PI * t)));
            };
            c->AddState(std::move(s));
            c->AddAnyStateTransition(std::string(name) + " Trigger", name, true);
        }
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return controller;
}

std::shared_ptr<const AnimatorController> BuildingSignController() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->AddState(AnimatorState{.name = "Idle", .length = 0});
        // Fallen names no next state, so nothing in this controller leads the sign back to Idle.
        AnimatorState fall;
        fall.name = "Fallen";
        fall.length = 0.7f;
        fall.clip = [](engine::Animator& a, float t) {
            // Tips forward off its wall and lies face down.
            const float k = t * t;
            a.GetTransform()->SetLocalEulerAngles({85.0f * k, 0.0f, 0.0f});
        };
        c->AddState(std::move(fall));
        c->AddAnyStateTransition("Has Fallen Trigger", "Fallen");
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return controller;
}

std::shared_ptr<const AnimatorController> BarrierController() {
    static const auto controller = [] {
        auto c = std::make_shared<AnimatorController>();
        // Makes a clip that turns the arm between two angles with a soft start and stop. At t =
        // 0.25, s is 0.0625 * 2.5 = 0.15625, so a lift to 80 has reached 12.5 degrees.
        const auto lift = [](float from, float to) {
            return [from, to](engine::Animator& a, float t) {
                if (GameObject* arm = a.GetGameObject()->FindChild("Arm")) {
                    const float s = t * t * (3.0f - 2.0f * t);
                    arm->GetTransform()->SetLocalEulerAngles({0.0f, 0.0f, from + (to - from) * s});
                }
            };
        };
        c->AddState(AnimatorState{.name = "Down", .length = 0});
        c->AddState(
            AnimatorState{.name = "Lifting", .length = 0.2f, .next = "Up", .clip = lift(0, 80)});
        // Both angles are 80, so the clip holds the arm up whatever t is in a state of length 0.
        c->AddState(AnimatorState{.name = "Up", .length = 0, .clip = lift(80, 80)});
        c->AddState(
            AnimatorState{.name = "Lowering", .length = 0.4f, .next = "Down", .clip = lift(80, 0)});
        c->AddAnyStateTransition("up", "Lifting");
        c->AddAnyStateTransition("down", "Lowering");
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return controller;
}

}  // namespace

GameObject* EnvironmentTemplates::BuildTrafficLight(GameObject* parent) {
    GameObject* root = Empty("TrafficLight", parent);
    root->SetLayer(PROP_LAYER);
    Renderer("Body", "prop/traffic_light", "lit", root);
    TapBox(root, {0.0f, 1.3f, 0.0f}, {0.7f, 2.6f, 0.7f});
    root->AddComponent<engine::Animator>(TrafficLightController());
    auto* light = root->AddComponent<TrafficLight>();
    const char* paints[] = {"paint/#E5484D", "paint/#F5C542", "paint/#4CC764"};
    // The first three slots hold the coloured lamps from top to bottom, the last three the gray
    // ones at the same places. The gray ones start switched off, so changing a lamp means swapping
    // which of the pair is active.
    GameObject* lamps[6];
    for (int i = 0; i < 3; ++i) {
        const Vec3 p = engine::procedural::PropModels::TrafficLampPosition(i);
        lamps[i] = Renderer("Lamp" + std::to_string(i), "prop/traffic_light/lamp", paints[i], root);
        lamps[i]->GetTransform()->SetLocalPosition(p);
        lamps[i + 3] =
            Renderer("LampOff" + std::to_string(i), "prop/traffic_light/lamp_off", "lit", root);
        lamps[i + 3]->GetTransform()->SetLocalPosition(p);
        lamps[i + 3]->SetActive(false);
    }
    light->topColoredLight = lamps[0];
    light->middleColoredLight = lamps[1];
    light->bottomColoredLight = lamps[2];
    light->topGrayLight = lamps[3];
    light->middleGrayLight = lamps[4];
    light->bottomGrayLight = lamps[5];
    return root;
}

GameObject* EnvironmentTemplates::BuildArrowSign(GameObject* parent) {
    GameObject* root = Empty("ArrowSign", parent);
    root->SetLayer(PROP_LAYER);
    Renderer("Body", "prop/arrow_sign", "lit", root);
    for (int i = 0; i < 3; ++i) {
        GameObject* arrow =
            Renderer("Arrow" + std::to_string(i), "prop/arrow_sign/arrow", "unlit", root);
        // The three arrows stand at x -0.4, 0 and 0.4.
        arrow->GetTransform()->SetLocalPosition(
            {-0.4f + 0.4f * static_cast<float>(i), 1.45f, 0.06f});
    }
    TapBox(root, {0.0f, 1.0f, 0.0f}, {1.6f, 2.0f, 0.5f});
    root->AddComponent<engine::Animator>(ArrowSignController());
    root->AddComponent<ArrowSign>();
    return root;
}

GameObject* EnvironmentTemplates::BuildBuildingSign(GameObject* parent) {
    GameObject* root = Empty("BuildingSign", parent);
    root->SetLayer(PROP_LAYER);
    Renderer("Body", "prop/building_sign", "lit", root);
    TapBox(root, {0.0f, 1.4f, 0.0f}, {1.2f, 2.6f, 0.5f});
    auto* animator = root->AddComponent<engine::Animator>(BuildingSignController());
    // The sign is a child of the top piece, which the controller switches off and on; without this
    // a fallen sign could come back upright.
    animator->SetKeepStateOnDisable(true);
    root->AddComponent<BuildingSign>();
    return root;
}

GameObject* EnvironmentTemplates::BuildBarrierPole(GameObject* parent) {
    // Stands on the outer pavement of the left-out road; its arm spans the lane when down.
    GameObject* root = Empty("ExitBarrier", parent);
    Renderer("Base", "prop/barrier_pole/base", "lit", root);
    // The barrier's clips look for a child called Arm; under another name the pole would stay
    // still.
    GameObject* arm = Renderer("Arm", "prop/barrier_pole/arm", "lit", root);
    arm->GetTransform()->SetLocalPosition({0.0f, 0.85f, 0.0f});
    root->AddComponent<engine::Animator>(BarrierController());
    // Volumes across the lane: one far enough before the arm that it is up when a car at top
    // speed arrives, one just after it.
    GameObject* up = Empty("PoleUp", root, {2.5f, 0.5f, -6.0f});
    // Both volumes cover x 0.3 to 4.7. This one starts at z -6.5, so with a lift of 0.2 seconds
    // the arm is up in time for cars slower than about 32 units a second.
    TapBox(up, Vec3(0.0f), {4.4f, 1.0f, 1.0f});
    // The volumes must be direct children of the root, because EnvironmentPole takes its Animator
    // from the parent.
    up->AddComponent<EnvironmentPoleUp>();
    GameObject* down = Empty("PoleDown", root, {2.5f, 0.5f, 1.25f});
    TapBox(down, Vec3(0.0f), {4.4f, 1.0f, 1.0f});
    down->AddComponent<EnvironmentPoleDown>();
    return root;
}

GameObject* EnvironmentTemplates::BuildEnvironment(const std::string& name,
                                                   const std::string& skin) {
    GameObject* root = GameObject::Create(name);
    auto* env = root->AddComponent<EnvironmentController>();

    // Lies 0.02 below zero, under the road surfaces and parking areas, so that they do not flicker
    // against it.
    GameObject* ground = Renderer("Ground", "env/" + skin + "/ground", "lit", root);
    ground->GetTransform()->SetLocalPosition({8.0f, -0.02f, 8.0f});
    ground->GetTransform()->SetLocalScale({160.0f, 1.0f, 160.0f});

    // Ground pieces, each anchored at one end of its side (Init places them).
    GameObject* top = Piece("TopEnvironment", root, 0.0f, skin, true);
    // The yaw makes a piece's local z run along its side: 180 goes back down the right side, 270
    // leftwards along the bottom. The top piece is the exception and lines its blocks up along x.
    GameObject* right = Piece("RightEnvironment", root, 180.0f, skin, false);
    GameObject* bottom = Piece("BottomEnvironment", root, 270.0f, skin, false);
    GameObject* left = Piece("LeftEnvironment", root, 0.0f, skin, false);
    // The left side does not move with the grid, so the piece gets its final place here; the
    // layout has no entry for it.
    left->GetTransform()->SetLocalPosition({-5.0f, 0.0f, 0.0f});
    env->topEnvironment = top->GetTransform();
    env->rightEnvironment = right->GetTransform();
    env->bottomEnvironment = bottom->GetTransform();
    env->leftEnvironment = left->GetTransform();

    // Kerbs 0.1 outside the park; their pieces' frames put them there (see the layout).
    env->topBorder = Border("TopBorder", top, 0.0f, {0.0f, 0.0f, -4.9f}, skin);
    env->rightBorder = Border("RightBorder", right, -90.0f, {4.9f, 0.0f, 0.0f}, skin);
    env->bottomBorder = Border("BottomBorder", bottom, -90.0f, {4.9f, 0.0f, 0.0f}, skin);
    env->leftBorder = Border("LeftBorder", left, 270.0f, {4.9f, 0.0f, 0.0f}, skin);

    // The roads share one parent: a car tells them apart by name.
    GameObject* roads = Empty("Roads", root);
    // Yaws of 90, 180, 270 and 0 make local z follow the driving direction round the park, with
    // local -x pointing away from it on each road.
    env->topRoad = Road(roads, "TopRoad", "TopRoadEndPoint", 90.0f, Vec3(0.0f), skin,
                        env->topRoadEndPoint, &env->topRoadSurface);
    env->rightRoad = Road(roads, "RightRoad", "RightRoadEndPoint", 180.0f, Vec3(0.0f), skin,
                          env->rightRoadEndPoint, &env->rightRoadSurface);
    env->bottomRoad = Road(roads, "BottomRoad", "BottomRoadEndPoint", 270.0f, Vec3(0.0f), skin,
                           env->bottomRoadEndPoint, &env->bottomRoadSurface);
    // This surface has a fixed length, so its transform is not stored in the controller. Offset
    // and scale are both 60 / 150 = 0.4, which covers world z -0.25 to 59.75.
    Transform* leftSurface = nullptr;
    env->leftOutRoad = Road(roads, "LeftOutRoad", "LeftOutRoadEndPoint", 0.0f,
                            {-0.25f, 0.0f, -0.25f}, skin, env->leftOutRoadEndPoint, &leftSurface);
    if (leftSurface) {
        leftSurface->SetLocalPosition({0.0f, 0.005f, 60.0f / EnvironmentController::ROAD_SCALE});
        leftSurface->SetLocalScale({1.0f, 1.0f, 60.0f / EnvironmentController::ROAD_SCALE});
    }

    // Parking areas with this environment's own pattern material.
    env->parkingPatternMaterial =
        ModelLibrary::Get().GetMaterial("parking")->Clone("parking/" + name);
    GameObject* parking = Empty("Parking", root);
    env->bottomParking =
        Parking("BottomParking", parking, 0.0f, 0.001f, env->parkingPatternMaterial);
    // The quad reaches from its corner towards -x and -z. Turned by 180, the middle and top areas
    // grow towards +x and +z instead, so the layout gives their low corner, but the high corner
    // for the bottom area.
    env->middleParking =
        Parking("MiddleParking", parking, 180.0f, 0.0f, env->parkingPatternMaterial);
    env->topParking = Parking("TopParking", parking, 180.0f, 0.002f, env->parkingPatternMaterial);
    env->topFreeParking = Empty("TopFreeParking", parking)->GetTransform();
    env->bottomFreeParking = Empty("BottomFreeParking", parking)->GetTransform();

    // The exit barrier on the left-out road; its place along the road follows the park.
    GameObject* barrier = BuildBarrierPole(roads);
    // The barrier hangs on the unscaled roads parent and not on the road itself, whose scale of
    // 150 would stretch it. z 20 holds until SetRoadLengths puts the barrier 7 beyond the park; x
    // stays.
    barrier->GetTransform()->SetPosition({-5.6f, 0.0f, 20.0f});
    env->barrierPole = barrier->GetTransform();

    // Props on the pavements, where a tap reaches them.
    GameObject* light = BuildTrafficLight(right);
    // The props are children of the ground pieces and slide along with them. The 1.9 offset adds
    // to the piece's 5, so they stand 6.9 outside the grid.
    light->GetTransform()->SetLocalPosition({-1.9f, 0.0f, -1.6f});
    light->GetTransform()->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    GameObject* arrows = BuildArrowSign(bottom);
    arrows->GetTransform()->SetLocalPosition({-1.9f, 0.0f, 2.5f});
    arrows->GetTransform()->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    GameObject* sign = BuildBuildingSign(top);
    sign->GetTransform()->SetLocalPosition({3.5f, 1.2f, 1.9f});
    sign->GetTransform()->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    return root;
}
