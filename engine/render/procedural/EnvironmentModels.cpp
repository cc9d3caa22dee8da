/*
 * Builds the mesh of one named environment piece in the colours of one skin. Build looks up the
 * EnvironmentStyle, passes it with a fresh MeshBuilder to the helper for that piece, and names the
 * finished mesh after both. The builder carries state between calls: SetColor holds for the shapes
 * added after it, and a Translate or RotateY holds until its Pop, so the order of lines in the
 * helpers matters. Flat surfaces laid over others sit a few thousandths higher, because at equal
 * height they would flicker.
 */
#include "engine/render/procedural/EnvironmentModels.h"

#include <cmath>

#include "engine/render/procedural/EnvironmentStyle.h"
#include "engine/render/procedural/MeshBuilder.h"

namespace engine::procedural {

namespace {

constexpr float kPi = 3.14159265f;
const Color kWindow{0.55f, 0.75f, 0.92f};
const Color kDoor{0.55f, 0.36f, 0.26f};
const Color kSnow{0.97f, 0.98f, 1.0f};

// The cross-section lies along x and its parts run the full z 0 to 1, so strips laid end to end
// meet without a gap.
void Road(MeshBuilder& b, const EnvironmentStyle& s) {
    const float w = EnvironmentModels::ROAD_WIDTH;
    // Carriageway, with a white edge line on both sides.
    b.SetColor(s.asphalt);
    b.QuadY({0, 0.0f, 0}, {w, 0.0f, 1});
    b.SetColor(s.lineWhite);
    b.QuadY({0.12f, 0.004f, 0}, {0.22f, 0.004f, 1});
    // The far line covers x 4.38 to 4.48. Corner uses the same two values as radii, so the line
    // carries on through a bend.
    b.QuadY({w - 0.22f, 0.004f, 0}, {w - 0.12f, 0.004f, 1});
    // Kerb and pavement on the far side.
    b.SetColor(s.kerb);
    b.ExtrudeZ({{w, 0.0f}, {w, 0.1f}, {w + 0.18f, 0.1f}, {w + 0.18f, 0.0f}}, 0, 1, false);
    b.SetColor(s.sidewalk);
    // The pavement lies 0.01 below the kerb top, which leaves a small visible step.
    b.QuadY({w + 0.18f, 0.09f, 0}, {EnvironmentModels::ROAD_OUTER, 0.09f, 1});
    b.SetColor(s.kerb);
    b.QuadY({EnvironmentModels::ROAD_OUTER - 0.12f, 0.092f, 0},
            {EnvironmentModels::ROAD_OUTER, 0.092f, 1});
}

// Sweeps the road's far side a quarter turn around the origin, in n steps of 9 degrees. Its radii
// and heights repeat those in Road, so a change to the line, kerb or pavement there must be made
// here too, or the pieces stop lining up.
void Corner(MeshBuilder& b, const EnvironmentStyle& s) {
    const float w = EnvironmentModels::ROAD_WIDTH, o = EnvironmentModels::ROAD_OUTER;
    // Asphalt square up to the kerb's quarter circle of radius w around the origin; beyond it
    // the pavement.
    const int n = 10;
    b.SetColor(s.asphalt);
    // Origin plus n + 1 rim points, 12 in all; the loop includes i == n so that the fan closes on
    // the z axis.
    std::vector<Vec2> fan = {{0, 0}};
    for (int i = 0; i <= n; ++i) {
        const float a = (kPi / 2) * i / n;
        fan.push_back({std::cos(a) * w, std::sin(a) * w});
    }
    b.PolygonY(fan, 0.0f);
    b.SetColor(s.lineWhite);
    for (int i = 0; i < n; ++i) {
        const float a0 = (kPi / 2) * i / n, a1 = (kPi / 2) * (i + 1) / n;
        const float r0 = w - 0.22f, r1 = w - 0.12f;
        b.Quad({std::cos(a0) * r1, 0.004f, std::sin(a0) * r1},
               {std::cos(a0) * r0, 0.004f, std::sin(a0) * r0},
               {std::cos(a1) * r0, 0.004f, std::sin(a1) * r0},
               {std::cos(a1) * r1, 0.004f, std::sin(a1) * r1});
    }
    // Kerb ring and pavement out to the square's corner.
    for (int i = 0; i < n; ++i) {
        const float a0 = (kPi / 2) * i / n, a1 = (kPi / 2) * (i + 1) / n;
        const Vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        b.SetColor(s.kerb);
        b.Quad(d0 * w, d1 * w, d1 * w + Vec3(0, 0.1f, 0), d0 * w + Vec3(0, 0.1f, 0));
        b.Quad(d0 * w + Vec3(0, 0.1f, 0), d1 * w + Vec3(0, 0.1f, 0),
               d1 * (w + 0.18f) + Vec3(0, 0.1f, 0), d0 * (w + 0.18f) + Vec3(0, 0.1f, 0));
        b.SetColor(s.sidewalk);
        // Out to the square's edge: project the direction onto the square of side o.
        auto edge = [&](const Vec3& d) { return d * (o / std::max(d.x, d.z)); };
        // Scaling by the larger component puts the point on the square: 0 degrees gives (6.4, 0),
        // and 45 degrees turns 0.707 into 6.4 on both axes, the corner itself. Step 5 of 10 falls
        // on 45 degrees; an odd n would cut the corner off. The divisor stays near 0.7 or above in
        // this quadrant, so it cannot be zero.
        b.Quad(d0 * (w + 0.18f) + Vec3(0, 0.09f, 0), d1 * (w + 0.18f) + Vec3(0, 0.09f, 0),
               edge(d1) + Vec3(0, 0.09f, 0), edge(d0) + Vec3(0, 0.09f, 0));
    }
}

// c is the centre of the base, and the shapes are placed in the house's own frame with the door at
// +z. The two Pops at the end match Translate and RotateY; leaving early would displace whatever
// is added next.
void HouseAt(MeshBuilder& b, const EnvironmentStyle& s, const Vec3& c, const Vec3& size,
             const Color& wall, const Color& roof, int floors, float yaw) {
    b.Translate(c);
    b.RotateY(yaw);
    b.SetColor(wall);
    b.RoundedBox({0, size.y * 0.5f, 0}, size, 0.06f, 1);
    const float rh = size.z * 0.42f;
    b.SetColor(roof);
    // The profile points are (z, y), so the ridge runs along x. The base dips 0.02 into the walls
    // to avoid a gap, and the roof overhangs by 0.14 at front and back and 0.1 at the ends.
    b.PrismX({{-size.z * 0.5f - 0.14f, size.y - 0.02f},
              {size.z * 0.5f + 0.14f, size.y - 0.02f},
              {0, size.y + rh}},
             -size.x * 0.5f - 0.1f, size.x * 0.5f + 0.1f);
    // Chimney.
    b.SetColor(Color(0.75f, 0.45f, 0.38f));
    // Reaches from 0.25 to 1.15 of the roof height, so the foot is buried in the slope and the top
    // clears the ridge.
    b.Box({size.x * 0.28f, size.y + rh * 0.7f, -size.z * 0.15f}, {0.22f, rh * 0.9f, 0.22f});
    // Windows and a door on the front (+z) and back.
    b.SetColor(kWindow, 0, 0.15f);
    // Storeys share the height above the lowest 0.2. A height of 1.6 with 2 floors gives 0.7 each,
    // with window centres at 0.585 and 1.285.
    const float fh = (size.y - 0.2f) / floors;
    for (int f = 0; f < floors; ++f) {
        const float y = 0.2f + fh * (f + 0.55f);
        for (float x : {-size.x * 0.28f, size.x * 0.28f}) {
            // Keeps the door's place free. The back wall loses its window here too, since both
            // boxes are skipped.
            if (f == 0 && x > 0) continue;
            b.Box({x, y, size.z * 0.5f + 0.005f}, {0.36f, 0.38f, 0.02f});
            b.Box({x, y, -size.z * 0.5f - 0.005f}, {0.36f, 0.38f, 0.02f});
        }
        for (float z : {-size.z * 0.22f, size.z * 0.22f}) {
            b.Box({size.x * 0.5f + 0.005f, y, z}, {0.02f, 0.36f, 0.3f});
            b.Box({-size.x * 0.5f - 0.005f, y, z}, {0.02f, 0.36f, 0.3f});
        }
    }
    b.SetColor(kDoor);
    b.Box({size.x * 0.28f, 0.32f, size.z * 0.5f + 0.005f}, {0.34f, 0.62f, 0.03f});
    if (s.snow) {
        b.SetColor(kSnow);
        b.Box({0, size.y + rh + 0.02f, 0}, {size.x + 0.2f, 0.05f, 0.2f});
    }
    b.Pop();
    b.Pop();
}

void Tree(MeshBuilder& b, const EnvironmentStyle& s, const Vec3& c, float k) {
    b.Translate(c);
    b.SetColor(s.trunk);
    b.Frustum({0, 0, 0}, 0.1f * k, 0.07f * k, 0.6f * k, 7);
    if (s.snow) {
        // Tiers start at 0.4, 0.72 and 1.04 times k and are 0.55 k tall, so each upper one begins
        // inside the one below. The lowest also hides the trunk's end at 0.6 k.
        for (int i = 0; i < 3; ++i) {
            const float y = (0.4f + i * 0.32f) * k, r = (0.55f - i * 0.13f) * k;
            b.SetColor(s.foliage);
            b.Frustum({0, y, 0}, r, 0.02f, 0.55f * k, 8, true);
            b.SetColor(kSnow);
            b.Frustum({0, y + 0.36f * k, 0}, r * 0.35f, 0.02f, 0.19f * k, 8, true);
        }
    } else {
        b.SetColor(s.foliage);
        b.Sphere({0, 0.95f * k, 0}, Vec3(0.48f * k), 8, true);
        b.SetColor(s.foliageDark);
        // foliageDark is pink in the park skin, which turns this ball into blossom.
        b.Sphere({0.2f * k, 1.18f * k, -0.12f * k}, Vec3(0.3f * k), 7, true);
        b.SetColor(s.foliage);
        b.Sphere({-0.2f * k, 1.2f * k, 0.16f * k}, Vec3(0.3f * k), 7, true);
    }
    b.Pop();
}

// Both balls reach a little below c, so the bush meets the ground in a broad patch and not at a
// point.
void Bush(MeshBuilder& b, const EnvironmentStyle& s, const Vec3& c, float r) {
    b.SetColor(s.snow ? kSnow : s.foliage);
    b.Sphere(c + Vec3(0, r * 0.6f, 0), Vec3(r, r * 0.8f, r), 8, true);
    b.SetColor(s.snow ? Color(0.88f, 0.92f, 0.98f) : s.foliageDark);
    b.Sphere(c + Vec3(r * 0.6f, r * 0.45f, r * 0.2f), Vec3(r * 0.6f), 7, true);
}

void Lamp(MeshBuilder& b, const Vec3& c) {
    b.SetColor(Color(0.30f, 0.33f, 0.38f));
    b.Cylinder(c, 0.06f, 1.6f, 6);
    b.Box(c + Vec3(0, 1.6f, 0.15f), {0.08f, 0.06f, 0.36f});
    b.SetColor(Color(1.0f, 0.95f, 0.75f), 0, 0.9f);
    b.Box(c + Vec3(0, 1.55f, 0.28f), {0.14f, 0.05f, 0.16f});
}

void Bench(MeshBuilder& b, const Vec3& c) {
    b.SetColor(Color(0.78f, 0.52f, 0.30f));
    b.Box(c + Vec3(0, 0.25f, 0), {0.9f, 0.05f, 0.3f});
    b.Box(c + Vec3(0, 0.45f, -0.14f), {0.9f, 0.2f, 0.05f});
    b.SetColor(Color(0.30f, 0.32f, 0.36f));
    for (float x : {-0.38f, 0.38f}) b.Box(c + Vec3(x, 0.12f, 0), {0.05f, 0.24f, 0.28f});
}

// The slab stops 0.1 short of the block's edge on each side and its top is at 0.09. Callers place
// objects at 0.08, slightly sunk in, and flat paths from 0.091 up.
void GrassPatch(MeshBuilder& b, const EnvironmentStyle& s, float half) {
    b.SetColor(s.grass);
    b.RoundedBox({0, 0.04f, 0}, {half * 2 - 0.2f, 0.1f, half * 2 - 0.2f}, 0.05f, 1);
}

void BlockA(MeshBuilder& b, const EnvironmentStyle& s) {
    GrassPatch(b, s, 3);
    HouseAt(b, s, {-1.2f, 0.08f, -0.9f}, {2.4f, 1.6f, 1.8f}, s.wall, s.roof, 2, 0);
    // The quarter turn swaps the footprint: the 1.8 width lies along z and the 1.6 depth along x.
    HouseAt(b, s, {1.5f, 0.08f, 1.2f}, {1.8f, 1.2f, 1.6f}, s.wallAlt, s.roofAlt, 1, 90);
    Tree(b, s, {1.6f, 0.08f, -1.6f}, 1.1f);
    Tree(b, s, {-1.9f, 0.08f, 1.7f}, 0.9f);
    Bush(b, s, {-0.4f, 0.08f, 1.6f}, 0.35f);
    Bush(b, s, {0.2f, 0.08f, 2.1f}, 0.28f);
    b.SetColor(s.sidewalk);
    b.QuadY({0.95f, 0.091f, 0.1f}, {1.3f, 0.091f, 2.9f});
}

void BlockB(MeshBuilder& b, const EnvironmentStyle& s) {
    GrassPatch(b, s, 3);
    // Winding path.
    b.SetColor(s.sidewalk);
    // Two straight strips cross under a round plaza; heights rise from 0.091 to 0.096 in drawing
    // order, so the later shape shows on top.
    b.QuadY({-2.9f, 0.091f, -0.3f}, {2.9f, 0.091f, 0.3f});
    b.QuadY({-0.3f, 0.092f, -2.9f}, {0.3f, 0.092f, 2.9f});
    b.Disk({0, 0.093f, 0}, 0.9f, 14);
    b.SetColor(s.snow ? Color(0.8f, 0.88f, 0.98f) : Color(0.45f, 0.70f, 0.95f));
    b.Disk({0, 0.096f, 0}, 0.55f, 14);
    Tree(b, s, {-1.7f, 0.08f, -1.6f}, 1.25f);
    Tree(b, s, {1.8f, 0.08f, -1.7f}, 1.0f);
    Tree(b, s, {1.6f, 0.08f, 1.8f}, 1.15f);
    Tree(b, s, {-1.9f, 0.08f, 1.5f}, 0.85f);
    Bush(b, s, {-0.9f, 0.08f, 1.9f}, 0.3f);
    Bush(b, s, {0.9f, 0.08f, -1.0f}, 0.32f);
    Bench(b, {-1.2f, 0.08f, 0.75f});
    Lamp(b, {0.75f, 0.08f, 0.75f});
}

void BlockC(MeshBuilder& b, const EnvironmentStyle& s) {
    b.SetColor(s.sidewalk);
    b.RoundedBox({0, 0.045f, 0}, {5.8f, 0.09f, 5.8f}, 0.04f, 1);
    // Two shops with awnings and a taller block behind.
    b.Translate({0, 0.09f, 0});
    b.SetColor(s.wallAlt);
    b.RoundedBox({-0.6f, 1.5f, -1.2f}, {4.2f, 3.0f, 2.6f}, 0.08f, 1);
    b.SetColor(kWindow, 0, 0.15f);
    for (int f = 0; f < 3; ++f) {
        for (int i = 0; i < 4; ++i)
            b.Box({-2.2f + i * 1.05f, 0.8f + f * 0.85f, 0.105f}, {0.5f, 0.45f, 0.02f});
    }
    b.SetColor(s.roofAlt);
    b.Box({-0.6f, 3.04f, -1.2f}, {4.3f, 0.1f, 2.7f});
    b.SetColor(s.wall);
    b.RoundedBox({1.5f, 0.7f, 1.4f}, {2.4f, 1.4f, 2.0f}, 0.06f, 1);
    b.SetColor(kWindow, 0, 0.2f);
    b.Box({1.5f, 0.55f, 2.405f}, {1.6f, 0.7f, 0.02f});
    // Striped awning.
    for (int i = 0; i < 6; ++i) {
        b.SetColor(i % 2 ? Color(0.98f, 0.98f, 0.96f) : s.accentAlt);
        // Six stripes of 0.4 span x 0.3 to 2.7, exactly the shop's front, and slope down 0.15 away
        // from the wall.
        b.Quad({0.3f + i * 0.4f, 1.2f, 2.4f}, {0.7f + i * 0.4f, 1.2f, 2.4f},
               {0.7f + i * 0.4f, 1.05f, 2.85f}, {0.3f + i * 0.4f, 1.05f, 2.85f});
    }
    if (s.snow) {
        b.SetColor(kSnow);
        b.Box({-0.6f, 3.12f, -1.2f}, {4.2f, 0.06f, 2.6f});
        b.Box({1.5f, 1.43f, 1.4f}, {2.4f, 0.06f, 2.0f});
    }
    // Ends the lift to the top of the slab. The tree and lamp carry 0.09 in their own positions
    // and would be raised twice inside it.
    b.Pop();
    Tree(b, s, {-2.3f, 0.09f, 1.9f}, 0.9f);
    Lamp(b, {-0.9f, 0.09f, 2.4f});
}

void Parking(MeshBuilder& b) {
    // Colour comes from the material (the pattern shader paints lines over it).
    b.SetColor(Color(1, 1, 1), 1.0f);
    // The uv runs against the axes: (-1, -1) gets (1, 1) and the origin gets (0, 0), so u is -x
    // and v is -z.
    b.QuadY({-1, 0, -1}, {0, 0, 0}, {1, 1}, {0, 0});
}

void Border(MeshBuilder& b, const EnvironmentStyle& s) {
    b.SetColor(s.kerb);
    b.Box({0, 0.06f, 0.1f}, {1.0f, 0.12f, 0.2f});
    b.SetColor(s.grass);
    b.Box({0, 0.05f, 0.35f}, {1.0f, 0.1f, 0.3f});
}

}  // namespace

// The names must match the branches in Build; one listed here without a branch there would yield a
// null mesh.
const std::vector<std::string>& EnvironmentModels::PieceNames() {
    static const std::vector<std::string> names = {"ground",      "road",    "road_dash",
                                                   "road_corner", "parking", "border",
                                                   "block_a",     "block_b", "block_c"};
    return names;
}

MeshPtr EnvironmentModels::Build(std::string_view skin, std::string_view piece) {
    const EnvironmentStyle& s = EnvironmentStyle::Get(skin);
    MeshBuilder b;
    if (piece == "ground") {
        b.SetColor(s.grass);
        b.QuadY({-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f});
    } else if (piece == "road") {
        Road(b, s);
    } else if (piece == "road_dash") {
        b.SetColor(s.lineYellow);
        b.QuadY({-0.06f, 0.005f, -0.25f}, {0.06f, 0.005f, 0.25f});
    } else if (piece == "road_corner") {
        Corner(b, s);
    } else if (piece == "parking") {
        Parking(b);
    } else if (piece == "border") {
        Border(b, s);
    } else if (piece == "block_a") {
        BlockA(b, s);
    } else if (piece == "block_b") {
        BlockB(b, s);
    } else if (piece == "block_c") {
        BlockC(b, s);
    } else {
        // An unknown piece gives null, unlike an unknown skin, which falls back to city, so
        // callers must check the result.
        return nullptr;
    }
    // Uses the resolved style name, not the skin argument: an unknown skin with "road" is named
    // "env/city/road".
    return b.Build("env/" + s.name + "/" + std::string(piece));
}

}  // namespace engine::procedural
