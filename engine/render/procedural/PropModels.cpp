/*
 * Builds street and sign props from simple shapes and returns them as named meshes. Build compares
 * the requested name with a fixed chain, lets the matching function fill an empty MeshBuilder and
 * names the mesh after the prop. Parts that move or change by themselves, such as the lamps, the
 * sign's arrows and the barrier arm, are separate meshes around their own origin, so the caller
 * has to place them.
 */
#include "engine/render/procedural/PropModels.h"

#include <cmath>

#include "engine/render/procedural/MeshBuilder.h"

namespace engine::procedural {

namespace {

const Color kPole{0.30f, 0.33f, 0.38f};
const Color kDark{0.18f, 0.19f, 0.22f};
const Color kWhite{0.97f, 0.97f, 0.96f};
const Color kRed{0.93f, 0.25f, 0.22f};
const Color kYellow{1.0f, 0.80f, 0.18f};
const Color kBlue{0.20f, 0.48f, 0.92f};

// The pole ends at y 1.58 inside the housing, which starts at 1.49. The lamps are not in this
// mesh; the visors take their places from TrafficLampPosition, so lamps put at the same points sit
// under them.
void TrafficLight(MeshBuilder& b) {
    b.SetColor(kPole);
    b.Cylinder({0, 0, 0}, 0.12f, 0.08f, 10);
    b.Cylinder({0, 0.08f, 0}, 0.05f, 1.5f, 8);
    b.SetColor(kYellow);
    b.RoundedBox({0, 1.9f, 0}, {0.3f, 0.82f, 0.22f}, 0.06f, 2);
    b.SetColor(kDark);
    for (int i = 0; i < 3; ++i) {
        const Vec3 p = PropModels::TrafficLampPosition(i);
        b.Cylinder({p.x, p.y, p.z - 0.02f}, 0.095f, 0.01f, 10);  // socket (drawn flat)
        // Visor.
        b.Box({p.x, p.y + 0.1f, p.z + 0.05f}, {0.22f, 0.02f, 0.1f});
    }
}

void Lamp(MeshBuilder& b, bool on) {
    b.SetColor(Color(1, 1, 1), 1.0f, on ? 1.0f : 0.0f);
    b.Push(glm::mat4(1.0f));
    // The frustum grows along +y; the quarter turn lays it along +z, wide rim at 0 and narrow face
    // at 0.03. The two Pops undo this turn and the Push before it.
    b.RotateX(90);
    b.Frustum({0, 0, 0}, 0.085f, 0.07f, 0.03f, 12);
    b.Pop();
    b.Pop();
}

// The notch at pts[5] makes the outline concave, and the triangle fan in prism is right only for
// convex shapes, so the arrow is cut from notch to tip. With w 0.26 the tip is at x 0.13 and the
// notch at -0.026.
void ArrowShape(MeshBuilder& b, float w, float h, float depth) {
    // A chevron pointing +x, extruded along z.
    const std::vector<Vec2> pts = {{-w * 0.5f, h * 0.5f},  {0.0f, h * 0.5f},
                                   {w * 0.5f, 0.0f},       {0.0f, -h * 0.5f},
                                   {-w * 0.5f, -h * 0.5f}, {-w * 0.1f, 0.0f}};
    // Two convex halves: upper and lower.
    auto prism = [&](std::vector<Vec2> p) {
        const size_t n = p.size();
        // A fan around p[0]: four points give two triangles for each face. The second triangle
        // swaps two corners, so the faces at depth and at 0 are wound opposite ways.
        for (size_t i = 1; i + 1 < n; ++i) {
            b.Triangle({p[0].x, p[0].y, depth}, {p[i].x, p[i].y, depth},
                       {p[i + 1].x, p[i + 1].y, depth});
            b.Triangle({p[0].x, p[0].y, 0}, {p[i + 1].x, p[i + 1].y, 0}, {p[i].x, p[i].y, 0});
        }
        // The modulo joins the last point to the first. Both halves also get a wall along the cut,
        // hidden inside the solid.
        for (size_t i = 0; i < n; ++i) {
            const Vec2 a = p[i], c = p[(i + 1) % n];
            b.Quad({a.x, a.y, 0}, {c.x, c.y, 0}, {c.x, c.y, depth}, {a.x, a.y, depth});
        }
    };
    prism({pts[5], pts[0], pts[1], pts[2]});
    prism({pts[5], pts[2], pts[3], pts[4]});
}

void ArrowSign(MeshBuilder& b) {
    b.SetColor(kPole);
    for (float x : {-0.5f, 0.5f}) b.Cylinder({x, 0, 0}, 0.04f, 1.2f, 6);
    b.SetColor(kBlue);
    b.RoundedBox({0, 1.45f, 0}, {1.5f, 0.62f, 0.08f}, 0.06f, 2);
    b.SetColor(kWhite);
    // The three panel fronts lie at z 0.04, 0.045 and 0.05, so none coincide and flicker; the
    // shrinking sizes leave a blue rim of 0.06 and a white line of 0.04.
    b.RoundedBox({0, 1.45f, 0.035f}, {1.38f, 0.5f, 0.02f}, 0.05f, 1);
    b.SetColor(kBlue);
    b.RoundedBox({0, 1.45f, 0.04f}, {1.3f, 0.42f, 0.02f}, 0.045f, 1);
}

void BuildingSign(MeshBuilder& b) {
    b.SetColor(kPole);
    for (float x : {-0.35f, 0.35f}) b.Box({x, 0.7f, -0.05f}, {0.06f, 1.4f, 0.06f});
    b.SetColor(kBlue);
    b.RoundedBox({0, 1.75f, 0}, {1.1f, 1.1f, 0.14f}, 0.12f, 2);
    b.SetColor(kWhite);
    // A "P" made of boxes: stem and bowl.
    const float z = 0.075f;
    // The letter's boxes sink 0.005 into the board, whose front is at z 0.07, and stand out 0.015.
    // They overlap in one plane, which does not show because they share a colour.
    b.Box({-0.16f, 1.75f, z}, {0.14f, 0.78f, 0.02f});
    b.Box({0.02f, 2.07f, z}, {0.36f, 0.14f, 0.02f});
    b.Box({0.02f, 1.75f, z}, {0.36f, 0.14f, 0.02f});
    b.Box({0.18f, 1.91f, z}, {0.14f, 0.3f, 0.02f});
}

void BarrierBase(MeshBuilder& b) {
    b.SetColor(Color(0.85f, 0.86f, 0.88f));
    b.RoundedBox({0, 0.05f, 0}, {0.5f, 0.1f, 0.5f}, 0.03f, 1);
    b.SetColor(kYellow);
    b.RoundedBox({0, 0.5f, 0}, {0.36f, 0.8f, 0.36f}, 0.06f, 2);
    b.SetColor(kDark);
    for (int i = 0; i < 3; ++i) b.Box({0, 0.25f + i * 0.22f, 0.185f}, {0.37f, 0.06f, 0.01f});
    b.SetColor(kRed, 0, 0.9f);
    b.Sphere({0, 0.96f, 0}, Vec3(0.07f), 8);
}

void BarrierArm(MeshBuilder& b) {
    const float len = PropModels::BARRIER_ARM_LENGTH;
    const int stripes = 11;
    b.SetColor(kDark);
    b.CylinderX({0, 0, 0}, 0.09f, 0.2f, 10);
    for (int i = 0; i < stripes; ++i) {
        b.SetColor(i % 2 ? kWhite : kRed);
        // The stripes divide the 4.3 from x 0.1 to the tip, about 0.39 each. Multiplying first
        // keeps the division in float; i / stripes alone would be an integer 0. The odd count
        // makes both ends red.
        const float x0 = 0.1f + (len - 0.1f) * i / stripes,
                    x1 = 0.1f + (len - 0.1f) * (i + 1) / stripes;
        b.Box({(x0 + x1) * 0.5f, 0, 0}, {x1 - x0, 0.1f, 0.07f});
    }
}

void TutorialArrow(MeshBuilder& b) {
    // Flat arrow in the xy plane pointing +y, seen from both sides; unlit, so it stays bright.
    b.SetColor(Color(1, 1, 1), 1.0f);
    const float d = 0.02f;
    // Turns the +x tip to +y. The second copy, moved back by d, completes a slab from z -0.02 to
    // 0.02, centred on the plane.
    b.RotateZ(90);
    ArrowShape(b, 1.0f, 0.9f, d);
    b.Translate({0, 0, -d});
    ArrowShape(b, 1.0f, 0.9f, d);
    b.Pop();
    b.Pop();
}

void StreetLamp(MeshBuilder& b) {
    b.SetColor(kPole);
    b.Cylinder({0, 0, 0}, 0.09f, 0.1f, 8);
    b.Cylinder({0, 0.1f, 0}, 0.045f, 1.8f, 8);
    b.Box({0, 1.9f, 0.18f}, {0.07f, 0.06f, 0.42f});
    b.SetColor(Color(1.0f, 0.96f, 0.75f), 0, 1.0f);
    b.RoundedBox({0, 1.84f, 0.34f}, {0.16f, 0.07f, 0.18f}, 0.02f, 1);
}

void Bench(MeshBuilder& b) {
    b.SetColor(Color(0.80f, 0.54f, 0.31f));
    b.Box({0, 0.25f, 0}, {0.9f, 0.05f, 0.3f});
    b.Box({0, 0.45f, -0.14f}, {0.9f, 0.2f, 0.05f});
    b.SetColor(kPole);
    for (float x : {-0.38f, 0.38f}) b.Box({x, 0.12f, 0}, {0.05f, 0.24f, 0.28f});
}

void Tree(MeshBuilder& b) {
    b.SetColor(Color(0.55f, 0.38f, 0.26f));
    b.Frustum({0, 0, 0}, 0.1f, 0.07f, 0.6f, 7);
    b.SetColor(Color(0.40f, 0.72f, 0.33f));
    // The crown reaches down to y 0.47, so the trunk's top at 0.6 ends inside the leaves.
    b.Sphere({0, 0.95f, 0}, Vec3(0.48f), 8, true);
    b.SetColor(Color(0.30f, 0.60f, 0.28f));
    b.Sphere({0.2f, 1.18f, -0.12f}, Vec3(0.3f), 7, true);
}

void Bush(MeshBuilder& b) {
    b.SetColor(Color(0.40f, 0.72f, 0.33f));
    // Dips 0.03 below the ground, so no gap shows under the rounded base.
    b.Sphere({0, 0.25f, 0}, Vec3(0.34f, 0.28f, 0.34f), 8, true);
    b.SetColor(Color(0.30f, 0.60f, 0.28f));
    b.Sphere({0.2f, 0.2f, 0.08f}, Vec3(0.2f), 7, true);
}

}  // namespace

// Build repeats these names in its own chain, so a new prop must be added in both places.
const std::vector<std::string>& PropModels::Names() {
    static const std::vector<std::string> names = {"traffic_light",
                                                   "traffic_light/lamp",
                                                   "traffic_light/lamp_off",
                                                   "arrow_sign",
                                                   "arrow_sign/arrow",
                                                   "building_sign",
                                                   "barrier_pole/base",
                                                   "barrier_pole/arm",
                                                   "arrow",
                                                   "street_lamp",
                                                   "bench",
                                                   "tree",
                                                   "bush"};
    return names;
}

// Gives y 2.15, 1.90 and 1.65 for index 0 to 2, without checking the index. The z is 0.005 in
// front of the housing's face at 0.11.
Vec3 PropModels::TrafficLampPosition(int index) {
    return {0, 2.15f - index * 0.25f, 0.115f};
}

// Names must match in full; an unknown one returns nullptr and no mesh is made.
MeshPtr PropModels::Build(std::string_view name) {
    MeshBuilder b;
    if (name == "traffic_light") {
        TrafficLight(b);
    } else if (name == "traffic_light/lamp") {
        Lamp(b, true);
    } else if (name == "traffic_light/lamp_off") {
        Lamp(b, false);
    } else if (name == "arrow_sign") {
        ArrowSign(b);
    } else if (name == "arrow_sign/arrow") {
        b.SetColor(kWhite, 0, 0.2f);
        ArrowShape(b, 0.26f, 0.3f, 0.03f);
    } else if (name == "building_sign") {
        BuildingSign(b);
    } else if (name == "barrier_pole/base") {
        BarrierBase(b);
    } else if (name == "barrier_pole/arm") {
        BarrierArm(b);
    } else if (name == "arrow") {
        TutorialArrow(b);
    } else if (name == "street_lamp") {
        StreetLamp(b);
    } else if (name == "bench") {
        Bench(b);
    } else if (name == "tree") {
        Tree(b);
    } else if (name == "bush") {
        Bush(b);
    } else {
        return nullptr;
    }
    return b.Build("prop/" + std::string(name));
}

}  // namespace engine::procedural
