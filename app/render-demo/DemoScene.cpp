/*
 * Builds a repeatable level for the renderer, animates it frame by frame and lays a fixed set of
 * UI quads and texts over it. Build stores the options, seeds the shared random generator and
 * fills the model library before it places scenery, cars, obstacles, pedestrians and the camera,
 * so the order of the random draws decides the layout. Placement works on one-unit cells with a
 * grid corner at the world origin, and a shared occupancy table keeps footprints apart. Ui
 * projects a car through the camera, so it belongs after Build, and the list it returns refers to
 * strings that last until its next call.
 */
#include "app/render-demo/DemoScene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/ParticlePresets.h"
#include "engine/render/procedural/CarModels.h"
#include "engine/render/procedural/EnvironmentModels.h"
#include "engine/render/procedural/PropModels.h"

namespace demo {

using namespace engine;

namespace {

// PlaceCars uses each string twice, parsed as the car's paint and appended to "paint/" as the
// material name, so an entry must be a well-formed hex colour. The index there is placed % 9,
// which must change together with the length of this table.
const char* kPalette[] = {"#EF5B5B", "#FF9F43", "#FFD23F", "#3BB273", "#2EC4B6",
                          "#3A86FF", "#8E7DBE", "#FF7EB6", "#F4F4F8"};

// Position, yaw (degrees about y) and scale are set in local space, so with a parent they are
// relative to it. Callers keep the returned object to hang parts on it or to change its renderer;
// it relies on CreateRenderer having attached a MeshRenderer.
GameObject* Piece(const std::string& name, const std::string& mesh, const MaterialPtr& m,
                  const Vec3& pos, float yaw, const Vec3& scale = Vec3(1),
                  GameObject* parent = nullptr, bool isStatic = false) {
    GameObject* go = ModelLibrary::CreateRenderer(name, mesh, m, parent);
    go->GetComponent<MeshRenderer>()->isStatic = isStatic;
    go->GetTransform()->SetLocalPosition(pos);
    go->GetTransform()->SetLocalEulerAngles({0, yaw, 0});
    go->GetTransform()->SetLocalScale(scale);
    return go;
}

}  // namespace

// The options are copied first because the later steps read options_ and not the argument. The
// steps append to the public lists, so a DemoScene is meant for one Build.
void DemoScene::Build(const DemoOptions& options) {
    options_ = options;
    // Seeding comes before the first placement draw, so equal options give the same cars,
    // obstacles and pedestrians again.
    Random::InitState(options.seed);
    // The later steps ask the library for meshes and materials by name, so it is filled first.
    ModelLibrary::Get().BuildAll();
    BuildEnvironment();
    BuildProps();
    PlaceCars();
    PlaceCamera();
}

// The grid covers x from 0 to S and z from 0 to T. Most coordinates here start from one of those
// edges and step outwards by a 0.25 margin, so the surroundings follow the grid when its size
// changes.
void DemoScene::BuildEnvironment() {
    ModelLibrary& lib = ModelLibrary::Get();
    // The environment name picks the mesh variant: "city" turns "ground" into "env/city/ground".
    const std::string env = "env/" + options_.environment + "/";
    const float S = static_cast<float>(options_.width), T = static_cast<float>(options_.height);
    GameObject* root = GameObject::Create("Environment");
    const MaterialPtr flat = lib.GetMaterial("flat");
    const MaterialPtr lit = lib.GetMaterial("lit");
    // The ground lies 0.02 below the roads and parking areas at y = 0, which keeps coplanar
    // surfaces from flickering through one another.
    Piece("Ground", env + "ground", flat, {S / 2, -0.02f, T / 2}, 0, {220, 1, 220}, root, true);

    // Parking areas: bottom, middle and top, as the environment lays them out.
    const MaterialPtr parking = lib.GetMaterial("parking");
    // The three areas share one material and differ through a property block on each renderer, so
    // the tiling set here does not leak into the material. The tiling is a whole number: S = 15
    // gives floor(15 / 3) = 5.
    auto area = [&](const char* name, const Vec3& pos, float yaw, const Vec3& scale) {
        GameObject* go = Piece(name, env + "parking", parking, pos, yaw, scale, root);
        MaterialPropertyBlock b;
        b.SetVector(shader_property::Tiling(), Vec4(std::floor(S / 3), 1, 0, 0));
        b.SetFloat(shader_property::BlendCoef(), 0.0f);
        go->GetComponent<MeshRenderer>()->SetPropertyBlock(b);
    };
    // Depth of the middle strip between two outer strips of depth 5. With T = 15 the gap runs from
    // z = 4.75 to 10.25, which is 5.5, and m is 5.54, so it reaches 0.02 under each neighbour and
    // leaves no seam. Below T = 10 the outer strips already meet and T - 9.5 could turn negative,
    // hence the thin 0.04.
    const float m = T < 10 ? 0.04f : T - 9.5f + 0.04f;
    area("bottomParking", {S + 0.25f, 0, 4.75f}, 0, {S + 0.5f, 1, 5});
    // Raised by 0.003 so that the small overlaps with the outer strips do not share a plane with
    // them.
    area("middleParking", {-0.25f, 0.003f, 4.73f}, 180, {S + 0.5f, 1, m});
    area("topParking", {-0.25f, 0, T - 5 + 0.25f}, 180, {S + 0.5f, 1, 5});

    // Ring road: four sides and four corners.
    const float o = procedural::EnvironmentModels::ROAD_OUTER;
    Piece("topRoad", env + "road", flat, {S + 0.25f, 0, T + 0.25f}, -90, {1, 1, S + 0.5f}, root,
          true);
    // A side is stretched along its local z. The right and left roads keep that axis, while the
    // top and bottom ones are turned by 90 degrees to run along x. T + 0.5 is the grid plus the
    // 0.25 margin at both ends, where the corner pieces take over.
    Piece("rightRoad", env + "road", flat, {S + 0.25f, 0, -0.25f}, 0, {1, 1, T + 0.5f}, root, true);
    Piece("bottomRoad", env + "road", flat, {-0.25f, 0, -0.25f}, 90, {1, 1, S + 0.5f}, root, true);
    Piece("leftOutRoad", env + "road", flat, {-0.25f, 0, T + 0.25f}, 180, {1, 1, T + 0.5f}, root,
          true);
    Piece("cornerTR", env + "road_corner", flat, {S + 0.25f, 0, T + 0.25f}, 0, Vec3(1), root, true);
    Piece("cornerTL", env + "road_corner", flat, {-0.25f, 0, T + 0.25f}, -90, Vec3(1), root, true);
    Piece("cornerBR", env + "road_corner", flat, {S + 0.25f, 0, -0.25f}, 90, Vec3(1), root, true);
    Piece("cornerBL", env + "road_corner", flat, {-0.25f, 0, -0.25f}, 180, Vec3(1), root, true);
    // Distance of the dashed line from the inner edge of the road, used alike on the four sides.
    const float lane = 2.3f;
    // Dashes follow the straight part only. S = 15 gives x = 0.4, 1.7 and so on up to 14.7, twelve
    // on each of the two sides.
    for (float x = 0.4f; x < S; x += 1.3f) {
        Piece("dash", env + "road_dash", flat, {x, 0, T + 0.25f + lane}, 90, Vec3(1), root, true);
        Piece("dash", env + "road_dash", flat, {x, 0, -0.25f - lane}, 90, Vec3(1), root, true);
    }
    for (float z = 0.4f; z < T; z += 1.3f) {
        Piece("dash", env + "road_dash", flat, {S + 0.25f + lane, 0, z}, 0, Vec3(1), root, true);
        Piece("dash", env + "road_dash", flat, {-0.25f - lane, 0, z}, 0, Vec3(1), root, true);
    }
    // Borders along the park's edges.
    Piece("topBorder", env + "border", flat, {S / 2, 0, T + 0.02f}, 180, {S - 1.5f, 1, 1}, root,
          true);
    Piece("bottomBorder", env + "border", flat, {S / 2, 0, -0.02f}, 0, {S - 1.5f, 1, 1}, root,
          true);
    Piece("leftBorder", env + "border", flat, {-0.02f, 0, T / 2}, -90, {T - 1.5f, 1, 1}, root,
          true);
    Piece("rightBorder", env + "border", flat, {S + 0.02f, 0, T / 2}, 90, {T - 1.5f, 1, 1}, root,
          true);

    // Blocks all round, beyond the pavements.
    const char* kinds[3] = {"block_a", "block_b", "block_c"};
    // One counter runs through both loops, so the kinds keep rotating and two blocks facing each
    // other across the grid get different ones.
    int k = 0;
    // How far outside the grid the blocks stand: the margin, the outer extent of the road, then
    // 3.2 more.
    const float ring = 0.25f + o + 3.2f;
    for (float x = -ring + 0.25f; x <= S + ring; x += 6.3f) {
        Piece("block", env + kinds[k++ % 3], lit, {x, 0, T + ring}, 0, Vec3(1), root, true);
        Piece("block", env + kinds[k++ % 3], lit, {x, 0, -ring}, 180, Vec3(1), root, true);
    }
    // The rows above already fill the corners, so these columns start one 6.3 step further in and
    // stop 3 short of the far row to avoid standing in a corner block.
    for (float z = -ring + 6.3f; z < T + ring - 3; z += 6.3f) {
        Piece("block", env + kinds[k++ % 3], lit, {-ring, 0, z}, 90, Vec3(1), root, true);
        Piece("block", env + kinds[k++ % 3], lit, {S + ring, 0, z}, -90, Vec3(1), root, true);
    }
}

// Props stand at y = 0.09 beside the road, and parts that belong to a prop are its children,
// placed in its local space.
void DemoScene::BuildProps() {
    ModelLibrary& lib = ModelLibrary::Get();
    const float S = static_cast<float>(options_.width), T = static_cast<float>(options_.height);
    const MaterialPtr lit = lib.GetMaterial("lit");
    GameObject* props = GameObject::Create("Props");
    // Distance from the grid's edge to the line of props: the margin, the road's width and 0.7
    // more. The left and bottom sides use it negated, the right and top ones add it to S or T.
    const float walk = 0.25f + procedural::EnvironmentModels::ROAD_WIDTH + 0.7f;
    // Traffic light at the top-left corner with its six lamps.
    GameObject* light = Piece("TrafficLight", "prop/traffic_light", lit, {-walk, 0.09f, T + walk},
                              135, Vec3(1), props);
    const Color lamp[3] = {{0.95f, 0.2f, 0.2f}, {1.0f, 0.75f, 0.15f}, {0.2f, 0.85f, 0.35f}};
    // Lamps 0 and 2 are shown lit in their own colour and lamp 1 is grey. The colour becomes part
    // of the material name, so lamps of equal colour ask for the same material.
    for (int i = 0; i < 3; ++i) {
        const bool on = i != 1;
        auto m = lib.GetMaterial("paint/" + (on ? lamp[i] : Color(0.35f, 0.35f, 0.38f)).ToHex());
        GameObject* l = Piece(on ? "coloredLight" : "grayLight", "prop/traffic_light/lamp", m,
                              procedural::PropModels::TrafficLampPosition(i), 0, Vec3(1), light);
        l->GetComponent<MeshRenderer>()->castShadows = false;
    }
    // Arrow sign on the right pavement, building sign on a block, barrier pole at the exit.
    GameObject* sign = Piece("ArrowSign", "prop/arrow_sign", lit, {S + walk, 0.09f, T * 0.55f}, -90,
                             Vec3(1), props);
    // The arrows sit at x = -0.35, 0 and 0.35 in the sign's space and so turn with its -90 yaw.
    for (int i = 0; i < 3; ++i) {
        Piece("Arrow", "prop/arrow_sign/arrow", lit, {-0.35f + i * 0.35f, 1.45f, 0.06f}, 0, Vec3(1),
              sign)
            ->GetComponent<MeshRenderer>()
            ->castShadows = false;
    }
    Piece("BuildingSign", "prop/building_sign", lit, {S + walk + 0.4f, 0.09f, 2.0f}, -60, Vec3(1),
          props);
    GameObject* pole = Piece("BarrierPole", "prop/barrier_pole/base", lit, {-walk, 0.09f, T * 0.3f},
                             0, Vec3(1), props);
    // The arm is a child set 0.82 above the pole's origin, so rotating it would swing it about
    // that point and leave the base still.
    GameObject* arm = Piece("Arm", "prop/barrier_pole/arm", lit, {0, 0.82f, 0}, 0, Vec3(1), pole);
    arm->GetTransform()->SetLocalEulerAngles({0, 0, 0});
    const std::string deco = "deco/" + options_.environment + "/";
    Piece("Hydrant", deco + "hydrant", lit, {S + walk - 0.6f, 0.09f, T * 0.75f}, 0, Vec3(1), props,
          true);
    Piece("Bins", deco + "bins", lit, {-walk + 0.3f, 0.09f, T * 0.62f}, 90, Vec3(1), props, true);
    Piece("Crates", deco + "crates", lit, {S * 0.7f, 0.09f, -walk + 0.2f}, 0, Vec3(1), props, true);
    // The two sides are staggered by 2.2. With T = 15 the right side gets lamps at z = 1.5, 6 and
    // 10.5, the left side at 3.7, 8.2 and 12.7.
    for (float z = 1.5f; z < T; z += 4.5f) {
        Piece("Lamp", "prop/street_lamp", lit, {S + walk, 0.09f, z}, -90, Vec3(1), props, true);
        Piece("Lamp", "prop/street_lamp", lit, {-walk, 0.09f, z + 2.2f}, 90, Vec3(1), props, true);
    }
}

// Places by trial: draw a spot, test it against the occupancy table, claim it or draw again. Cars
// go first, then obstacles, then pedestrians, so the later ones get what is left. The attempt
// limits end the loops on a crowded grid, and the lists may then be shorter than the options ask.
void DemoScene::PlaceCars() {
    ModelLibrary& lib = ModelLibrary::Get();
    const int S = options_.width, T = options_.height;
    // Row-major by z: cell (3, 2) on a grid 15 wide is entry 2 * 15 + 3 = 33. freeRect and take
    // must use the same formula.
    occupied_.assign(static_cast<size_t>(S * T), false);
    // Bounds are tested before the table is read, so the index stays inside it. A rectangle may
    // touch the far edge: with S = 15 and w = 2, x = 13 fits and x = 14 does not.
    auto freeRect = [&](int x, int z, int w, int h) {
        if (x < 0 || z < 0 || x + w > S || z + h > T) return false;
        for (int j = z; j < z + h; ++j)
            for (int i = x; i < x + w; ++i)
                if (occupied_[static_cast<size_t>(j * S + i)]) return false;
        return true;
    };
    // Does no bounds test of its own, so call it only for a rectangle that freeRect has just
    // accepted.
    auto take = [&](int x, int z, int w, int h) {
        for (int j = z; j < z + h; ++j)
            for (int i = x; i < x + w; ++i) occupied_[static_cast<size_t>(j * S + i)] = true;
    };
    GameObject* root = GameObject::Create("Level");
    const std::string skinsUsed[3] = {"sedan", "sports", "jeep"};
    int placed = 0, attempts = 0;
    while (placed < options_.cars && attempts < 20000) {
        ++attempts;
        // The draw weights the sizes: r up to 10 gives length 2, 11 to 15 length 3, 16 and 17
        // length 4, and from 18 on a length of 3 that is also two cells wide.
        const int r = Random::Range(0, 20);
        const int length = r < 11 ? 2 : r < 16 ? 3 : r < 18 ? 4 : 3;
        const int across = r >= 18 ? 2 : 1;  // the 2x3 truck
        const bool alongZ = Random::Value() < 0.55f;
        // The footprint is stored as across by length, while the grid needs x by z. The truck
        // covers 2 by 3 cells along z and 3 by 2 along x.
        const int w = alongZ ? across : length, h = alongZ ? length : across;
        const int x = Random::Range(0, S), z = Random::Range(0, T);
        // A refused spot throws away the drawn size and direction as well, so long cars get rarer
        // as the grid fills.
        if (!freeRect(x, z, w, h)) continue;
        take(x, z, w, h);
        // The style changes after every three cars: 0 to 2 are sedans, 3 to 5 sports cars, 6 to 8
        // jeeps, and car 9 is a sedan again.
        const std::string style = skinsUsed[(placed / 3) % 3];
        DemoCar car;
        car.footprint = {across, length};
        car.mesh = "car/" + style + "/" + std::to_string(across) + "x" + std::to_string(length);
        car.paint = *Color::FromHex(kPalette[placed % 9]);
        // Middle of the claimed cells, not of the first one: x = 4 with w = 2 gives 5.0, with w =
        // 1 it gives 4.5.
        car.center = {x + w * 0.5f, 0, z + h * 0.5f};
        // Two headings fit either direction, and both cover the same cells, so facing is drawn
        // after the spot has been claimed.
        const float yaw = alongZ ? (Random::Value() < 0.5f ? 0.0f : 180.0f)
                                 : (Random::Value() < 0.5f ? 90.0f : 270.0f);
        GameObject* go = GameObject::Create("Car" + std::to_string(placed), root);
        go->GetTransform()->SetLocalPosition(car.center);
        go->GetTransform()->SetLocalEulerAngles({0, yaw, 0});
        GameObject* body = GameObject::Create("Body", go);
        ModelLibrary::CreateRenderer(
            "Model", car.mesh, lib.GetMaterial(std::string("paint/") + kPalette[placed % 9]), body);
        car.object = go;
        // Matches cars 4, 17 and 30 out of 40. Car 17 is odd and gets smoke, the other two
        // sparkle.
        if (placed % 13 == 4) {
            ParticleSystem* ps = ParticlePresets::Create(
                "Exhaust", ParticlePresets::Exhaust(placed % 2 ? "smoke" : "sparkle"), go);
            ps->settings.offset = {0, 0.2f, -length * 0.5f};  // out of the exhaust at the back
            ps->Play();
        }
        cars.push_back(car);
        ++placed;
    }
    // Obstacles in free cells, with the level catalogue's footprints; the gate gets its
    // panel as a separate part.
    const std::string obs = "obstacle/" + options_.environment + "/";
    // Indexed by kind. The size is also written into the mesh name, so a changed entry asks for a
    // different mesh.
    const Vec2i footprints[9] = {{1, 1}, {1, 1}, {1, 2}, {1, 3}, {1, 2},
                                 {2, 2}, {1, 4}, {1, 1}, {2, 3}};
    const int mix[20] = {0, 1, 2, 0, 7, 3, 1, 4, 0, 5, 2, 6, 0, 8, 1, 7, 0, 3, 4, 2};
    int next = 0;
    attempts = 0;
    while (static_cast<int>(obstacles.size()) < options_.obstacles && attempts < 20000) {
        ++attempts;
        // next moves on after a successful placement, so a kind that does not fit keeps its turn
        // and is tried again with a new spot and direction until the attempts run out.
        const int kind = mix[next % 20];
        const Vec2i fp = footprints[kind];
        const bool alongZ = Random::Value() < 0.5f;
        const int w = alongZ ? fp.x : fp.y, h = alongZ ? fp.y : fp.x;
        const int x = Random::Range(0, S), z = Random::Range(0, T);
        if (!freeRect(x, z, w, h)) continue;
        take(x, z, w, h);
        ++next;
        const std::string size = std::to_string(fp.x) + "x" + std::to_string(fp.y);
        const float yaw = (alongZ ? 0.0f : 90.0f) + (Random::Value() < 0.5f ? 180.0f : 0.0f);
        GameObject* o =
            Piece("Obstacle", obs + std::to_string(kind) + "/" + size, lib.GetMaterial("lit"),
                  {x + w * 0.5f, 0, z + h * 0.5f}, yaw, Vec3(1), root);
        if (kind == 7) {
            Piece("MovablePart", obs + "7/arm/" + size, lib.GetMaterial("lit"), Vec3(0), 0, Vec3(1),
                  o);
        }
        obstacles.push_back(o);
    }
    // Two pedestrians on free cells.
    for (int p = 0; p < 2; ++p) {
        // Each pedestrian has its own 1000 tries; if none hits a free cell, that pedestrian is
        // left out.
        for (int tries = 0; tries < 1000; ++tries) {
            const int x = Random::Range(0, S), z = Random::Range(0, T);
            if (!freeRect(x, z, 1, 1)) continue;
            take(x, z, 1, 1);
            GameObject* ped = ModelLibrary::CreatePedestrian("People", root, p * 4 + 2);
            ped->GetTransform()->SetLocalPosition({x + 0.5f, 0, z + 0.5f});
            ped->GetTransform()->SetLocalEulerAngles({0, p ? 90.0f : 200.0f, 0});
            pedestrians.push_back(ped);
            break;
        }
    }
}

// Works out how far back the camera must stand, then moves it from the grid's centre against its
// own viewing direction.
void DemoScene::PlaceCamera() {
    const float S = static_cast<float>(options_.width), T = static_cast<float>(options_.height);
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    camera = go->AddComponent<Camera>();
    camera->SetPixelSize(options_.pixelWidth, options_.pixelHeight);
    camera->SetNearClipPlane(0.5f);
    camera->SetFarClipPlane(300);
    // The game's framing: the grid's diagonal plus one fills the horizontal view at yaw -15.
    const float aspect = static_cast<float>(options_.pixelWidth) / options_.pixelHeight;
    // This reference angle serves the distance alone. The lens itself gets its 55 degrees below,
    // so changing one does not change the other.
    const float v = glm::radians(60.0f);
    // Turns the vertical angle into a horizontal one through the tangent of the half angle: 720 by
    // 1280 gives 0.577 * 0.5625 = 0.325, about 36 degrees in full.
    const float hfov = 2 * std::atan(std::tan(v / 2) * aspect);
    camera->SetFieldOfView(55);
    const float W = std::sqrt(S * S + T * T) + 1;
    // A 15 by 15 grid has W = 22.2, and 22.2 / (2 * 0.325) puts the camera about 34.2 units away.
    const float d = W / (2 * std::tan(hfov / 2));
    go->GetTransform()->SetEulerAngles({62, -15, 0});
    // Read after the angles are set, because the position below is derived from this direction.
    const Vec3 f = go->GetTransform()->Forward();
    // Zoom divides the distance, so 2 halves it. The floor of 0.1 keeps a zero or negative zoom
    // from dividing by zero or putting the camera on the far side.
    go->GetTransform()->SetPosition(Vec3(S / 2, 0, T / 2) -
                                    f * (d / std::max(0.1f, options_.zoom)));
}

// Pedestrians walk at 0.6 units a second without consulting the occupancy table. Turning back
// regularly is what keeps them near their start.
void DemoScene::Animate(float dt) {
    time_ += dt;
    for (size_t i = 0; i < pedestrians.size(); ++i) {
        Transform* t = pedestrians[i]->GetTransform();
        // Walk forward, turning round now and then, so the walk cycle shows.
        t->SetPosition(t->Position() + t->Forward() * 0.6f * dt);
        // The remainder is below dt just after the clock passes a multiple of 1.6, so a turn comes
        // once per 1.6 seconds as long as dt is shorter than that. Adding i shifts the second
        // pedestrian's turns by a second.
        if (std::fmod(time_ + i, 1.6f) < dt) t->SetEulerAngles(t->EulerAngles() + Vec3(0, 180, 0));
    }
}

// Rebuilds the whole list on each call. Coordinates are pixels with y growing upwards, and later
// items lie over earlier ones.
const ui::DrawList& DemoScene::Ui() {
    ui_.Clear();
    strings_.clear();
    // The items view the characters held in strings_, and a reallocation would move short strings
    // and leave those views dangling. Five texts are added at present; raise this number before
    // adding more than 16.
    strings_.reserve(16);
    const float W = static_cast<float>(options_.pixelWidth),
                H = static_cast<float>(options_.pixelHeight);
    // Sizes below are written for a width of 720: a width of 1440 gives k = 2. Heights use the
    // same factor, so shapes keep their proportions on any aspect ratio.
    const float k = W / 720.0f;
    // Corners run bottom left, top left, top right, bottom right. The text rectangles further down
    // rely on corner 0 being the bottom left.
    auto rect = [&](ui::DrawItem& it, float x, float y, float w, float h) {
        it.corners[0] = {x, y};
        it.corners[1] = {x, y + h};
        it.corners[2] = {x + w, y + h};
        it.corners[3] = {x + w, y};
    };
    // The returned reference points into the item list, so finish adjusting an item before adding
    // the next one.
    auto quad = [&](float x, float y, float w, float h, Color c, std::string_view sprite = {},
                    float radius = 0) -> ui::DrawItem& {
        ui::DrawItem it;
        rect(it, x, y, w, h);
        it.color = c;
        it.sprite = sprite;
        it.cornerRadius = radius;
        ui_.items.push_back(it);
        return ui_.items.back();
    };
    auto text = [&](float x, float y, float w, float h, std::string s, float size, Color c,
                    ui::TextAnchor a, bool bold = true) -> ui::DrawItem& {
        // The string is stored first and the item then views the stored copy, since the parameter
        // itself is gone when the lambda returns.
        strings_.push_back(std::move(s));
        ui::DrawItem it;
        it.kind = ui::DrawKind::Text;
        rect(it, x, y, w, h);
        it.text = strings_.back();
        it.fontSize = size;
        it.color = c;
        it.alignment = a;
        it.fontStyle = bold ? ui::FontStyle::Bold : ui::FontStyle::Normal;
        ui_.items.push_back(it);
        return ui_.items.back();
    };
    // Top bar: level title pill, coin counter, settings.
    const float top = H - 40 * k;
    quad(W / 2 - 150 * k, top - 96 * k, 300 * k, 84 * k, Color(0, 0, 0, 0.18f), "ui/shadow")
        .imageType = ui::ImageType::Sliced;
    ui::DrawItem& pill =
        quad(W / 2 - 140 * k, top - 86 * k, 280 * k, 76 * k, Color(0.36f, 0.62f, 1.0f), {}, 38 * k);
    // Has to be set before the title is added, as that may move the items that pill refers to.
    pill.gradientBottom = Color(0.22f, 0.42f, 0.95f);
    ui::DrawItem& title = text(W / 2 - 140 * k, top - 86 * k, 280 * k, 76 * k, "Level 12", 44 * k,
                               Color::White(), ui::TextAnchor::MiddleCenter);
    titleRect = {title.corners[0].x, title.corners[0].y, 280 * k, 76 * k};
    // Coins.
    quad(24 * k, top - 74 * k, 190 * k, 60 * k, Color(0.1f, 0.15f, 0.3f, 0.45f), {}, 30 * k);
    quad(28 * k, top - 70 * k, 52 * k, 52 * k, Color::White(), "icon/coin");
    text(86 * k, top - 74 * k, 120 * k, 60 * k, "1,250", 32 * k, Color::White(),
         ui::TextAnchor::MiddleLeft);
    // Gift progress: a ring filled clockwise around a gift icon.
    quad(30 * k, top - 160 * k, 72 * k, 72 * k, Color(1, 1, 1, 0.45f), "ui/ring");
    ui::DrawItem& ring =
        quad(30 * k, top - 160 * k, 72 * k, 72 * k, Color(1.0f, 0.78f, 0.2f), "ui/ring");
    ring.imageType = ui::ImageType::FilledRadial;
    ring.fillAmount = 0.65f;
    quad(48 * k, top - 142 * k, 36 * k, 36 * k, Color(1.0f, 0.45f, 0.5f), "fa/gift");
    // Settings button.
    quad(W - 90 * k, top - 76 * k, 64 * k, 64 * k, Color(1, 1, 1, 0.92f), "ui/button").imageType =
        ui::ImageType::Sliced;
    quad(W - 76 * k, top - 64 * k, 36 * k, 36 * k, Color(0.35f, 0.4f, 0.55f), "fa/cog");
    // Progress bar.
    quad(W / 2 - 150 * k, top - 130 * k, 300 * k, 22 * k, Color(1, 1, 1, 0.55f), {}, 11 * k);
    // Inset by 3 on both axes, with 0.62 of the inner width of 294 filled.
    quad(W / 2 - 147 * k, top - 127 * k, 294 * k * 0.62f, 16 * k, Color(0.35f, 0.85f, 0.45f), {},
         8 * k)
        .gradientBottom = Color(0.2f, 0.7f, 0.35f);
    // Chinese subtitle.
    ui::DrawItem& zh = text(W / 2 - 200 * k, top - 190 * k, 400 * k, 50 * k, "关卡 12 · 挪车大师",
                            34 * k, Color(0.15f, 0.2f, 0.35f), ui::TextAnchor::MiddleCenter);
    chineseRect = {zh.corners[0].x, zh.corners[0].y, 400 * k, 50 * k};
    // Bottom: replay and skip buttons, hint panel with an emoji.
    const float by = 40 * k;
    quad(40 * k, by, 120 * k, 120 * k, Color(1.0f, 0.78f, 0.25f), "ui/button").imageType =
        ui::ImageType::Sliced;
    quad(70 * k, by + 34 * k, 60 * k, 60 * k, Color::White(), "fa/refresh");
    quad(W - 160 * k, by, 120 * k, 120 * k, Color(0.35f, 0.8f, 0.45f), "ui/button").imageType =
        ui::ImageType::Sliced;
    quad(W - 130 * k, by + 34 * k, 60 * k, 60 * k, Color::White(), "fa/forward");
    quad(W / 2 - 160 * k, by + 18 * k, 320 * k, 84 * k, Color(1, 1, 1, 0.94f), {}, 42 * k);
    text(W / 2 - 150 * k, by + 18 * k, 300 * k, 84 * k, "Swipe to move! <sprite=1>", 28 * k,
         Color(0.2f, 0.25f, 0.4f), ui::TextAnchor::MiddleCenter);
    // A reaction bubble over a car.
    if (!cars.empty() && camera) {
        // The middle car of the list, number 20 of 40, is projected from a point 0.8 above its
        // centre. Taking off half the bubble's width of 72 centres it on that point.
        const Vec3 s = camera->WorldToScreenPoint(cars[cars.size() / 2].center + Vec3(0, 0.8f, 0));
        quad(s.x - 36 * k, s.y + 20 * k, 72 * k, 72 * k, Color::White(), "ui/circle");
        text(s.x - 36 * k, s.y + 20 * k, 72 * k, 72 * k, "<sprite=13>", 46 * k, Color::White(),
             ui::TextAnchor::MiddleCenter);
    }
    return ui_;
}

}  // namespace demo
