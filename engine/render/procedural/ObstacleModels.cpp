/*
 * Assembles street obstacles and decorations from MeshBuilder shapes in the colours of an
 * EnvironmentStyle looked up by skin. Each public builder makes an empty MeshBuilder, has it
 * filled by a helper or fills it itself, and returns the finished mesh under a name made of the
 * style and the model. Models stand around the origin with the ground at y = 0. Helpers taking a
 * size get the footprint less a margin and mostly run their length along z. Colour is state of the
 * builder, so a part keeps the last colour set, and the snow comes last because it changes it.
 */
#include "engine/render/procedural/ObstacleModels.h"

#include <algorithm>
#include <cmath>

#include "engine/render/procedural/EnvironmentStyle.h"
#include "engine/render/procedural/MeshBuilder.h"

namespace engine::procedural {

namespace {

const Color kWhite{0.97f, 0.97f, 0.96f};
const Color kDark{0.22f, 0.23f, 0.27f};
const Color kSnow{0.97f, 0.98f, 1.0f};

// A flattened ball whose lower half sinks into whatever it lies on. It leaves the builder on the
// snow colour, so anything added afterwards must set its own.
void SnowCap(MeshBuilder& b, const Vec3& c, float r, bool on) {
    if (!on) return;
    b.SetColor(kSnow);
    b.Sphere(c, {r, r * 0.35f, r}, 8);
}

void Cone(MeshBuilder& b, const EnvironmentStyle& s) {
    b.SetColor(kDark);
    b.RoundedBox({0, 0.03f, 0}, {0.56f, 0.06f, 0.56f}, 0.03f, 1);
    // Two skins have a fixed colour chosen by name and the others take the style's accent. The
    // snow itself hangs on s.snow, not on the name.
    const Color body = s.name == "park"   ? Color(0.98f, 0.62f, 0.20f)
                       : s.name == "snow" ? Color(0.95f, 0.35f, 0.30f)
                                          : s.accent;
    b.SetColor(body);
    b.Frustum({0, 0.06f, 0}, 0.22f, 0.05f, 0.62f, 14);
    b.SetColor(kWhite);
    // The body is about 0.165 in radius at this height, so a band of 0.17 lies just outside it.
    b.Frustum({0, 0.26f, 0}, 0.17f, 0.145f, 0.08f, 14);
    b.Frustum({0, 0.46f, 0}, 0.11f, 0.09f, 0.07f, 14);
    SnowCap(b, {0, 0.69f, 0}, 0.07f, s.snow);
}

void Bollard(MeshBuilder& b, const EnvironmentStyle& s) {
    // This skin gets a plain post with a low faceted point and returns early, so the bands, the
    // ball and the snow below do not apply to it.
    if (s.name == "park") {
        b.SetColor(s.trunk);
        b.Cylinder({0, 0, 0}, 0.14f, 0.6f, 8);
        b.SetColor(Color(0.45f, 0.30f, 0.20f));
        b.Frustum({0, 0.6f, 0}, 0.14f, 0.02f, 0.12f, 8, true);
        return;
    }
    b.SetColor(s.accentAlt);
    b.Cylinder({0, 0, 0}, 0.13f, 0.62f, 12);
    b.SetColor(kDark);
    // The band is 0.005 wider than the post, enough to keep the two surfaces from coinciding.
    b.Cylinder({0, 0.42f, 0}, 0.135f, 0.08f, 12);
    b.Cylinder({0, 0.22f, 0}, 0.135f, 0.08f, 12);
    b.SetColor(s.accentAlt);
    // Same radius as the post and centred on its top edge, so only the upper half shows, as a
    // dome.
    b.Sphere({0, 0.62f, 0}, Vec3(0.13f), 10);
    SnowCap(b, {0, 0.72f, 0}, 0.1f, s.snow);
}

// Three overlapping faceted balls whose offsets are all multiples of r, so the bush keeps its
// shape at any size. It changes the colour several times and does not restore it.
void Bush(MeshBuilder& b, const EnvironmentStyle& s, const Vec3& c, float r) {
    b.SetColor(s.foliage);
    b.Sphere(c, Vec3(r), 8, true);
    b.SetColor(s.foliageDark);
    b.Sphere(c + Vec3(r * 0.5f, r * 0.2f, -r * 0.3f), Vec3(r * 0.62f), 7, true);
    b.SetColor(s.foliage);
    b.Sphere(c + Vec3(-r * 0.45f, r * 0.3f, r * 0.35f), Vec3(r * 0.6f), 7, true);
    // At this height the main ball is about 0.66 r wide, so a cap of 0.7 r shows all round.
    SnowCap(b, c + Vec3(0, r * 0.75f, 0), r * 0.7f, s.snow);
}

void Planter(MeshBuilder& b, const EnvironmentStyle& s, Vec2 size) {
    b.SetColor(s.name == "park" ? s.trunk : s.concrete);
    b.RoundedBox({0, 0.16f, 0}, {size.x, 0.32f, size.y}, 0.05f, 2);
    b.SetColor(Color(0.42f, 0.30f, 0.22f));
    b.Box({0, 0.3f, 0}, {size.x - 0.1f, 0.04f, size.y - 0.1f});
    // One bush for about every 0.8 of length, and at least one, since n is a divisor below: 0.86
    // gives 1 and 1.86 gives 2.
    const int n = std::max(1, static_cast<int>(std::round(size.y / 0.8f)));
    for (int i = 0; i < n; ++i) {
        // The middle of slot i; with two bushes on 1.86 they stand at -0.465 and 0.465.
        const float z = -size.y * 0.5f + size.y * (i + 0.5f) / n;
        // The tighter of the width and the slot length sets the radius: 0.86 wide with slots of
        // 0.93 gives about 0.31.
        Bush(b, s, {0, 0.48f, z}, std::min(size.x, size.y / n) * 0.36f);
        // Flowers.
        if (!s.snow) {
            const Color flowers[3] = {
                {1.0f, 0.45f, 0.55f}, {1.0f, 0.85f, 0.3f}, {0.95f, 0.95f, 1.0f}};
            for (int k = 0; k < 3; ++k) {
                b.SetColor(flowers[(i + k) % 3]);
                // Steps of 2.1 radians, about 120 degrees, spread three flowers round the bush;
                // adding i turns the ring so that neighbours differ.
                const float a = k * 2.1f + i;
                b.Sphere({std::sin(a) * size.x * 0.32f, 0.36f, z + std::cos(a) * 0.25f},
                         Vec3(0.05f), 5, true);
            }
        }
    }
}

void Barrier(MeshBuilder& b, const EnvironmentStyle& s, Vec2 size) {
    // A jersey barrier along z, striped.
    const float len = size.y;
    // Listed from left to right over the top, as ExtrudeZ needs for faces that look outwards. The
    // underside is left open, on the ground.
    const std::vector<Vec2> profile = {{-0.2f, 0.0f},  {-0.2f, 0.08f}, {-0.09f, 0.22f},
                                       {-0.07f, 0.5f}, {0.07f, 0.5f},  {0.09f, 0.22f},
                                       {0.2f, 0.08f},  {0.2f, 0.0f}};
    // At least two, so both colours appear; 1.86 long gives 4 stripes.
    const int segs = std::max(2, static_cast<int>(std::round(len / 0.45f)));
    const Color a = s.name == "park"   ? Color(0.35f, 0.65f, 0.35f)
                    : s.name == "snow" ? Color(0.30f, 0.55f, 0.90f)
                                       : Color(0.93f, 0.27f, 0.25f);
    for (int i = 0; i < segs; ++i) {
        // The end of one stripe uses the same formula as the start of the next, so they meet
        // without a gap.
        const float z0 = -len * 0.5f + len * i / segs, z1 = -len * 0.5f + len * (i + 1) / segs;
        b.SetColor(i % 2 ? kWhite : a);
        b.ExtrudeZ(profile, z0, z1, true);
    }
    SnowCap(b, {0, 0.52f, 0}, 0.12f, s.snow);
}

void GateFrame(MeshBuilder& b, const EnvironmentStyle& s, Vec2 size) {
    // Two posts across the cell with a beam on top; the panel rises between them.
    const float half = size.x * 0.5f;
    // Posts, beam and lamp all follow the lift height, so a change to GATE_LIFT moves them
    // together. The dark bands on the posts stay at fixed heights.
    const float top = ObstacleModels::GATE_LIFT + 0.75f;
    for (float side : {-1.0f, 1.0f}) {
        b.SetColor(s.concrete);
        // The posts stand at the two ends in x, unlike the other sized models, which stretch along
        // z. At a width of 0.86 they are centred at -0.37 and 0.37.
        b.RoundedBox({side * (half - 0.06f), 0.04f, 0}, {0.2f, 0.08f, 0.26f}, 0.02f, 1);
        b.SetColor(s.accentAlt);
        b.RoundedBox({side * (half - 0.06f), top * 0.5f, 0}, {0.1f, top, 0.14f}, 0.03f, 1);
        b.SetColor(kDark);
        for (int i = 0; i < 4; ++i)
            b.Box({side * (half - 0.06f), 0.3f + i * 0.5f, 0}, {0.105f, 0.1f, 0.145f});
    }
    b.SetColor(s.accentAlt);
    b.RoundedBox({0, top, 0}, {size.x - 0.02f, 0.12f, 0.16f}, 0.03f, 1);
    // The only strongly glowing part; the emission would carry over to later shapes until the next
    // SetColor.
    b.SetColor(Color(1.0f, 0.3f, 0.25f), 0, 0.9f);
    b.Sphere({0, top + 0.09f, 0}, Vec3(0.05f), 6);
}

void Bench(MeshBuilder& b, const EnvironmentStyle& s, Vec2 size) {
    // A park bench along z.
    const float len = size.y;
    const Color wood = s.name == "snow" ? Color(0.55f, 0.40f, 0.30f) : Color(0.80f, 0.54f, 0.31f);
    b.SetColor(wood);
    // Slats 0.09 wide every 0.11 leave gaps of 0.02. The backrest below is at x = -0.17, so the
    // bench faces +x.
    for (int i = 0; i < 3; ++i)
        b.RoundedBox({-0.05f + i * 0.11f, 0.38f, 0}, {0.09f, 0.04f, len}, 0.015f, 1);
    for (int i = 0; i < 2; ++i)
        b.RoundedBox({-0.17f, 0.55f + i * 0.12f, 0}, {0.04f, 0.08f, len}, 0.015f, 1);
    b.SetColor(kDark);
    for (float z : {-len * 0.4f, len * 0.4f}) {
        b.Box({0.05f, 0.18f, z}, {0.3f, 0.36f, 0.05f});
        // Carries the backrest: it rises from 0.35, just below the top of the leg, to 0.65, behind
        // both slats.
        b.Box({-0.17f, 0.5f, z}, {0.04f, 0.3f, 0.05f});
    }
    SnowCap(b, {0.05f, 0.41f, 0}, 0.14f, s.snow);
}

void Dumpster(MeshBuilder& b, const EnvironmentStyle& s, Vec2 size) {
    const Color body = s.name == "park"   ? Color(0.35f, 0.55f, 0.35f)
                       : s.name == "snow" ? Color(0.30f, 0.50f, 0.80f)
                                          : Color(0.28f, 0.58f, 0.42f);
    // Leaves room inside the footprint for the lids, which are 0.04 longer than the body.
    const float w = size.x - 0.2f, l = size.y - 0.1f;
    b.SetColor(body);
    b.RoundedBox({0, 0.48f, 0}, {w, 0.8f, l}, 0.05f, 2);
    b.SetColor(Color(body.r * 0.75f, body.g * 0.75f, body.b * 0.75f));
    // Two lids, one propped open a little.
    b.RoundedBox({-w * 0.25f, 0.91f, 0}, {w * 0.5f - 0.02f, 0.06f, l + 0.04f}, 0.02f, 1);
    // Push, Translate and RotateX each add a level to the stack, so three Pops follow the lid.
    // Dropping one would leave the wheels and the label tilted.
    b.Push(glm::mat4(1.0f));
    // Moves the origin to the hinge at the rear top edge, so that the rotation swings the lid
    // about it and not about its middle.
    b.Translate({w * 0.25f, 0.91f, -l * 0.5f});
    // A negative angle about x lifts the +z end: a lid about 1.8 long rises by roughly 0.37 at the
    // front.
    b.RotateX(-12);
    // Centred half its own length ahead of the hinge, which puts the rear edge exactly on the
    // axis.
    b.RoundedBox({0, 0, l * 0.5f + 0.02f}, {w * 0.5f - 0.02f, 0.06f, l + 0.04f}, 0.02f, 1);
    b.Pop();
    b.Pop();
    b.Pop();
    b.SetColor(kDark);
    for (float x : {-w * 0.4f, w * 0.4f}) {
        // The wheel centres are one radius above the ground, so they just touch it.
        for (float z : {-l * 0.4f, l * 0.4f}) b.CylinderX({x, 0.06f, z}, 0.06f, 0.08f, 8);
    }
    b.SetColor(kWhite);
    b.Box({0, 0.55f, l * 0.5f + 0.005f}, {w * 0.5f, 0.2f, 0.01f});
    SnowCap(b, {-w * 0.25f, 0.95f, 0}, 0.25f, s.snow);
}

void Fence(MeshBuilder& b, const EnvironmentStyle& s, Vec2 size) {
    const float len = size.y;
    // One post more than there are spans, and never fewer than two, since posts - 1 is a divisor
    // below. A length of 1.86 gives 2 spans and 3 posts.
    const int posts = std::max(2, static_cast<int>(std::round(len / 0.9f)) + 1);
    const Color post = s.name == "park" ? s.trunk : Color(0.92f, 0.92f, 0.94f);
    const Color rail = s.name == "park" ? Color(0.70f, 0.50f, 0.32f) : s.accent;
    for (int i = 0; i < posts; ++i) {
        // Post centres run from 0.06 inside one end to 0.06 inside the other; with a half width of
        // 0.045 they stay within the length.
        const float z = -len * 0.5f + 0.06f + (len - 0.12f) * i / (posts - 1);
        b.SetColor(post);
        b.Box({0, 0.36f, z}, {0.09f, 0.72f, 0.09f});
        b.Frustum({0, 0.72f, z}, 0.065f, 0.0f, 0.08f, 4, true);
    }
    b.SetColor(rail);
    b.Box({0, 0.52f, 0}, {0.05f, 0.08f, len - 0.1f});
    b.Box({0, 0.25f, 0}, {0.05f, 0.08f, len - 0.1f});
    b.SetColor(kWhite);
    for (int i = 0; i < posts - 1; ++i) {
        // The added half step puts each board midway between two posts.
        const float z = -len * 0.5f + 0.06f + (len - 0.12f) * (i + 0.5f) / (posts - 1);
        b.Box({0, 0.38f, z}, {0.03f, 0.18f, 0.3f});
    }
    SnowCap(b, {0, 0.56f, 0}, 0.1f, s.snow);
}

void Kiosk(MeshBuilder& b, const EnvironmentStyle& s, Vec2 size) {
    const float w = size.x - 0.1f, l = size.y - 0.1f;
    b.SetColor(s.wall);
    // Set back by a tenth of the depth: the wall reaches from -0.5 l to 0.3 l, leaving the front
    // strip for the counter and the awning.
    b.RoundedBox({0, 0.7f, -l * 0.1f}, {w - 0.2f, 1.4f, l * 0.8f}, 0.06f, 1);
    // Counter window on the front and a striped awning.
    b.SetColor(Color(0.55f, 0.75f, 0.92f), 0, 0.15f);
    b.Box({0, 0.95f, -l * 0.1f + l * 0.4f + 0.005f}, {w * 0.6f, 0.5f, 0.02f});
    b.SetColor(Color(0.55f, 0.36f, 0.26f));
    // Its depth of 0.1 l is centred 0.05 l ahead of the wall, so the rear edge touches the wall.
    b.Box({0, 0.62f, -l * 0.1f + l * 0.4f + l * 0.05f}, {w * 0.7f, 0.06f, l * 0.1f});
    const int stripes = 6;
    for (int i = 0; i < stripes; ++i) {
        b.SetColor(i % 2 ? kWhite : s.accentAlt);
        const float x0 = -w * 0.5f + w * i / stripes, x1 = -w * 0.5f + w * (i + 1) / stripes;
        const float zf = -l * 0.1f + l * 0.4f;
        b.Quad({x0, 1.3f, zf}, {x1, 1.3f, zf}, {x1, 1.1f, zf + l * 0.18f},
               {x0, 1.1f, zf + l * 0.18f});
    }
    b.SetColor(s.roofAlt);
    b.RoundedBox({0, 1.48f, -l * 0.1f}, {w, 0.16f, l * 0.85f}, 0.05f, 1);
    // A sign on the roof and crates of goods at the side.
    b.SetColor(s.accent);
    b.RoundedBox({0, 1.78f, -l * 0.1f}, {w * 0.7f, 0.36f, 0.08f}, 0.05f, 1);
    b.SetColor(kWhite);
    b.Box({0, 1.78f, -l * 0.1f + 0.045f}, {w * 0.5f, 0.12f, 0.01f});
    b.SetColor(Color(0.80f, 0.60f, 0.36f));
    b.RoundedBox({w * 0.3f, 0.18f, l * 0.32f}, Vec3(0.3f * std::min(1.0f, l / 2)), 0.02f, 1);
    b.SetColor(Color(1.0f, 0.55f, 0.2f));
    // Half the crate's edge plus 0.06 puts the ball on its top: with l = 1.76 the crate ends at
    // 0.312 and a ball of radius 0.088 is centred at 0.372.
    b.Sphere({w * 0.3f, 0.18f + 0.15f * std::min(1.0f, l / 2) + 0.06f, l * 0.32f},
             Vec3(0.1f * std::min(1.0f, l / 2)), 6, true);
    if (s.snow) {
        b.SetColor(kSnow);
        // The flat roof takes a slab in place of the rounded cap. Its underside at 1.555 dips
        // slightly into the roof, which ends at 1.56.
        b.Box({0, 1.58f, -l * 0.1f}, {w - 0.05f, 0.05f, l * 0.8f});
    }
}

void Hydrant(MeshBuilder& b, const EnvironmentStyle& s) {
    const Color red = s.name == "park" ? Color(0.95f, 0.75f, 0.20f) : Color(0.90f, 0.22f, 0.20f);
    b.SetColor(red);
    b.Cylinder({0, 0, 0}, 0.16f, 0.06f, 12);
    b.Cylinder({0, 0.06f, 0}, 0.12f, 0.4f, 12);
    b.Sphere({0, 0.46f, 0}, Vec3(0.12f, 0.1f, 0.12f), 10);
    // One cylinder passes right through the body, and its ends stand out by 0.07 on both sides as
    // the outlets.
    b.CylinderX({0, 0.3f, 0}, 0.06f, 0.38f, 8);
    b.SetColor(kWhite);
    b.Cylinder({0, 0.52f, 0}, 0.035f, 0.06f, 8);
    SnowCap(b, {0, 0.55f, 0}, 0.1f, s.snow);
}

void Bins(MeshBuilder& b, const EnvironmentStyle& s) {
    const Color c[2] = {{0.30f, 0.62f, 0.40f}, {0.30f, 0.50f, 0.85f}};
    for (int i = 0; i < 2; ++i) {
        // With bodies 0.34 wide this leaves 0.04 between the bins, and 0.02 between the wider
        // lids.
        const float x = i ? 0.19f : -0.19f;
        b.SetColor(c[i]);
        b.RoundedBox({x, 0.26f, 0}, {0.34f, 0.5f, 0.42f}, 0.04f, 1);
        b.SetColor(Color(c[i].r * 0.8f, c[i].g * 0.8f, c[i].b * 0.8f));
        b.RoundedBox({x, 0.53f, -0.02f}, {0.36f, 0.06f, 0.46f}, 0.02f, 1);
        b.SetColor(kWhite);
        b.Box({x, 0.32f, 0.212f}, {0.12f, 0.12f, 0.01f});
        b.SetColor(kDark);
        // A single cylinder at the rear stands for both wheels, its centre one radius above the
        // ground.
        b.CylinderX({x, 0.05f, -0.2f}, 0.05f, 0.3f, 8);
    }
    SnowCap(b, {0, 0.58f, 0}, 0.16f, s.snow);
}

void Crates(MeshBuilder& b, const EnvironmentStyle& s) {
    const Color wood{0.80f, 0.60f, 0.36f}, woodDark{0.66f, 0.46f, 0.28f};
    // Takes the centre and the edge length. The battens are centred on the side faces, so half of
    // their 0.01 thickness stands out.
    auto crate = [&](const Vec3& c, float k) {
        b.SetColor(wood);
        b.RoundedBox(c, Vec3(k), 0.02f, 1);
        b.SetColor(woodDark);
        for (float side : {-1.0f, 1.0f}) {
            b.Box(c + Vec3(side * k * 0.5f, 0, 0), {0.01f, k * 0.9f, k * 0.18f});
            b.Box(c + Vec3(0, 0, side * k * 0.5f), {k * 0.18f, k * 0.9f, 0.01f});
        }
    };
    crate({-0.16f, 0.2f, -0.12f}, 0.4f);
    crate({0.2f, 0.17f, 0.15f}, 0.34f);
    // Stacked on the first crate: that one ends at 0.4, and this one spans 0.4 to 0.72.
    crate({-0.1f, 0.56f, -0.1f}, 0.32f);
    SnowCap(b, {-0.1f, 0.72f, -0.1f}, 0.15f, s.snow);
}

void Tree(MeshBuilder& b, const EnvironmentStyle& s, float scale) {
    b.SetColor(s.concrete);
    b.Cylinder({0, 0, 0}, 0.32f * scale, 0.14f, 12);
    b.SetColor(Color(0.42f, 0.30f, 0.22f));
    // Lies 0.001 above the tub's top cap, so the soil is not in the same plane.
    b.Disk({0, 0.141f, 0}, 0.27f * scale, 12);
    b.SetColor(s.trunk);
    b.Frustum({0, 0.1f, 0}, 0.07f * scale, 0.05f * scale, 0.55f * scale, 7);
    if (s.snow) {
        // A pine with snowy tiers.
        for (int i = 0; i < 3; ++i) {
            // At scale 1 the tiers start at 0.45, 0.73 and 1.01 with radii 0.42, 0.32 and 0.22.
            // Each is 0.45 tall, so the next begins 0.17 below its tip and no trunk shows between
            // them.
            const float y = (0.45f + i * 0.28f) * scale, r = (0.42f - i * 0.1f) * scale;
            b.SetColor(s.foliage);
            b.Frustum({0, y, 0}, r, 0.02f, 0.45f * scale, 8, true);
            b.SetColor(kSnow);
            b.Frustum({0, y + 0.3f * scale, 0}, r * 0.36f, 0.02f, 0.15f * scale, 8, true);
        }
        return;
    }
    b.SetColor(s.foliage);
    // Reaches down to 0.52 at scale 1, which hides the trunk's end at 0.65.
    b.Sphere({0, 0.9f * scale, 0}, Vec3(0.38f * scale), 8, true);
    b.SetColor(s.foliageDark);
    b.Sphere({0.16f * scale, 1.08f * scale, -0.1f * scale}, Vec3(0.25f * scale), 7, true);
    b.SetColor(s.foliage);
    b.Sphere({-0.15f * scale, 1.12f * scale, 0.12f * scale}, Vec3(0.24f * scale), 7, true);
}

}  // namespace

// The position in this list is the kind number that Build switches on, so the two orders must
// change together. The list is made once, and the reference stays valid.
const std::vector<std::string>& ObstacleModels::KindNames() {
    static const std::vector<std::string> names = {
        "cone", "bollard", "planter", "barrier", "bench", "dumpster", "fence", "gate", "kiosk"};
    return names;
}

// BuildDecoration compares against these same words, so a new name needs a branch there too.
const std::vector<std::string>& ObstacleModels::DecorationNames() {
    static const std::vector<std::string> names = {"hydrant", "bins", "crates", "tree"};
    return names;
}

MeshPtr ObstacleModels::BuildDecoration(std::string_view skin, std::string_view name) {
    const EnvironmentStyle& s = EnvironmentStyle::Get(skin);
    MeshBuilder b;
    if (name == "hydrant") {
        Hydrant(b, s);
    } else if (name == "bins") {
        Bins(b, s);
    } else if (name == "crates") {
        Crates(b, s);
    } else if (name == "tree") {
        Tree(b, s, 1.0f);
    } else {
        // An unknown name gives no mesh, so callers must be ready for null.
        return nullptr;
    }
    return b.Build("deco/" + s.name + "/" + std::string(name));
}

MeshPtr ObstacleModels::Build(std::string_view skin, int kind, Vec2i footprint) {
    const EnvironmentStyle& s = EnvironmentStyle::Get(skin);
    MeshBuilder b;
    // A footprint below one cell counts as one. Taking off 0.14 leaves 0.07 free on each side: 2
    // cells become 1.86.
    const Vec2 size(std::max(1, footprint.x) - 0.14f, std::max(1, footprint.y) - 0.14f);
    switch (kind) {
        case 0:
            Cone(b, s);
            break;
        case 1:
            Bollard(b, s);
            break;
        case 2:
            Planter(b, s, size);
            break;
        case 3:
            Barrier(b, s, size);
            break;
        case 4:
            Bench(b, s, size);
            break;
        case 5:
            Dumpster(b, s, size);
            break;
        case 6:
            Fence(b, s, size);
            break;
        case 7:
            GateFrame(b, s, size);
            break;
        // Kind 8 arrives here, and so does any number outside the list.
        default:
            Kiosk(b, s, size);
            break;
    }
    return b.Build("obstacle/" + s.name + "/" + std::to_string(kind));
}

// The moving panel of the gate as its own mesh, so it can be raised while the frame from GateFrame
// stays put.
MeshPtr ObstacleModels::BuildGateArm(std::string_view skin, Vec2i footprint) {
    const EnvironmentStyle& s = EnvironmentStyle::Get(skin);
    MeshBuilder b;
    // The further 0.24 makes room for the posts: on one cell the panel is 0.62 wide and ends at
    // 0.31, while the posts' inner faces are at 0.32.
    const float w = std::max(1, footprint.x) - 0.14f - 0.24f;
    // Cut down to a whole number, but at least three: 0.62 gives 3 stripes and 1.62 gives 10.
    const int stripes = std::max(3, static_cast<int>(w / 0.16f));
    for (int i = 0; i < stripes; ++i) {
        b.SetColor(i % 2 ? kWhite : Color(0.93f, 0.25f, 0.22f));
        const float x0 = -w * 0.5f + w * i / stripes, x1 = -w * 0.5f + w * (i + 1) / stripes;
        b.Box({(x0 + x1) * 0.5f, 0.42f, 0}, {x1 - x0, 0.5f, 0.06f});
    }
    b.SetColor(kDark);
    b.Box({0, 0.7f, 0}, {w, 0.06f, 0.08f});
    b.Box({0, 0.14f, 0}, {w, 0.06f, 0.08f});
    // The 7 is the gate's kind number in Build, written out by hand, so it must follow if the
    // order of kinds changes.
    return b.Build("obstacle/" + s.name + "/7/arm");
}

}  // namespace engine::procedural
