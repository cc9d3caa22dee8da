/*
 * Assembles one part of a pedestrian, in one of nine outfits, from boxes, cylinders and spheres.
 * Build picks a Look, a plain record of colours and accessories, and hands it with a fresh
 * MeshBuilder to Body, Arm or Leg, which set a colour and then add the shapes that take it. Body
 * and Leg both measure from HIP_HEIGHT, so they meet when the leg hangs at that height. Faces and
 * toes point to +z.
 */
#include "engine/render/procedural/PedestrianModels.h"

#include <algorithm>

#include "engine/render/procedural/MeshBuilder.h"

namespace engine::procedural {

namespace {

// LookOf fills some looks by position, so field order matters: the business look ends in
// Look::None, true, and that true becomes tie because tie follows hat. Add new fields at the end.
struct Look {
    Color skin, shirt, pants, hair, shoes;
    enum Hat { None, Cap, Chef, Police, Helmet, Bun } hat = None;
    bool tie = false, vest = false, ponytail = false, beard = false, glasses = false;
};

// Case numbers follow the order of SkinNames; index 0, casual, is served by default. Build clamps
// the index before calling.
Look LookOf(int i) {
    const Color light{1.0f, 0.84f, 0.70f}, tan{0.86f, 0.64f, 0.48f}, deep{0.60f, 0.42f, 0.30f};
    const Color shoes{0.25f, 0.22f, 0.22f};
    switch (i) {
        case 1:
            return {light,
                    {0.38f, 0.42f, 0.50f},
                    {0.30f, 0.33f, 0.40f},
                    {0.15f, 0.13f, 0.12f},
                    shoes,
                    Look::None,
                    true};
        case 2: {
            Look l{tan,
                   {1.0f, 0.55f, 0.65f},
                   {0.35f, 0.45f, 0.75f},
                   {0.95f, 0.75f, 0.30f},
                   {0.95f, 0.95f, 0.95f}};
            l.ponytail = true;
            return l;
        }
        case 3:
            return {light,
                    {0.35f, 0.75f, 0.40f},
                    {0.95f, 0.70f, 0.30f},
                    {0.55f, 0.35f, 0.20f},
                    shoes,
                    Look::Cap};
        case 4: {
            Look l{
                light, {0.70f, 0.55f, 0.45f}, {0.45f, 0.40f, 0.38f}, {0.92f, 0.92f, 0.92f}, shoes};
            l.beard = true;
            l.glasses = true;
            return l;
        }
        case 5:
            return {tan,
                    {0.97f, 0.97f, 0.97f},
                    {0.25f, 0.25f, 0.28f},
                    {0.20f, 0.15f, 0.12f},
                    shoes,
                    Look::Chef};
        case 6:
            return {deep,  {0.25f, 0.40f, 0.75f}, {0.18f, 0.22f, 0.35f}, {0.12f, 0.10f, 0.10f},
                    shoes, Look::Police};
        case 7: {
            Look l{tan,
                   {0.35f, 0.55f, 0.85f},
                   {0.30f, 0.35f, 0.45f},
                   {0.30f, 0.20f, 0.12f},
                   {0.45f, 0.30f, 0.18f},
                   Look::Helmet};
            l.vest = true;
            return l;
        }
        case 8:
            return {deep,
                    {0.62f, 0.40f, 0.85f},
                    {0.20f, 0.20f, 0.24f},
                    {0.10f, 0.08f, 0.08f},
                    {1.0f, 0.40f, 0.30f},
                    Look::Bun};
        default:
            return {
                light, {0.93f, 0.33f, 0.30f}, {0.30f, 0.42f, 0.72f}, {0.45f, 0.28f, 0.16f}, shoes};
    }
}

// Shapes are stacked from the hip up and overlap to hide the joints: with hip 0.34 the torso spans
// y 0.37 to 0.63, the neck starts at 0.62 and the head is centred at 0.78.
void Body(MeshBuilder& b, const Look& l) {
    const float hip = PedestrianModels::HIP_HEIGHT;
    // Hips and torso.
    b.SetColor(l.pants);
    b.RoundedBox({0, hip + 0.02f, 0}, {0.22f, 0.08f, 0.14f}, 0.03f, 1);
    b.SetColor(l.shirt);
    b.RoundedBox({0, hip + 0.16f, 0}, {0.27f, 0.26f, 0.16f}, 0.06f, 2);
    if (l.vest) {
        b.SetColor(Color(1.0f, 0.55f, 0.10f));
        // 0.01 wider and deeper than the shirt, so its faces lie 0.005 outside and do not flicker
        // against it; 0.04 shorter, so shirt shows above and below.
        b.RoundedBox({0, hip + 0.16f, 0}, {0.28f, 0.22f, 0.17f}, 0.05f, 1);
        b.SetColor(Color(0.95f, 0.95f, 0.6f), 0, 0.4f);
        b.Box({0, hip + 0.13f, 0.087f}, {0.28f, 0.03f, 0.01f});
    }
    if (l.tie) {
        b.SetColor(Color(0.85f, 0.20f, 0.25f));
        b.Box({0, hip + 0.2f, 0.083f}, {0.04f, 0.14f, 0.01f});
        b.SetColor(Color(0.97f, 0.97f, 0.97f));
        b.Box({0, hip + 0.27f, 0.08f}, {0.1f, 0.03f, 0.01f});
    }
    // Neck and head (big, friendly proportions).
    b.SetColor(l.skin);
    b.Cylinder({0, hip + 0.28f, 0}, 0.04f, 0.05f, 6);
    const Vec3 head(0, hip + 0.44f, 0);
    b.Sphere(head, Vec3(0.13f, 0.14f, 0.13f), 10);
    // Eyes and cheeks.
    b.SetColor(Color(0.12f, 0.10f, 0.10f));
    for (float x : {-0.045f, 0.045f})
        b.Sphere(head + Vec3(x, 0.01f, 0.122f), Vec3(0.016f, 0.022f, 0.01f), 5);
    b.SetColor(Color(1.0f, 0.6f, 0.6f));
    for (float x : {-0.075f, 0.075f})
        b.Sphere(head + Vec3(x, -0.035f, 0.105f), Vec3(0.02f, 0.012f, 0.01f), 5);
    if (l.glasses) {
        b.SetColor(Color(0.2f, 0.2f, 0.22f));
        b.Box(head + Vec3(0, 0.012f, 0.128f), {0.15f, 0.012f, 0.01f});
    }
    if (l.beard) {
        b.SetColor(l.hair);
        b.Sphere(head + Vec3(0, -0.08f, 0.06f), Vec3(0.1f, 0.06f, 0.07f), 8);
    }
    // Hair and hats.
    b.SetColor(l.hair);
    // Slightly larger than the head but moved up and back: its front reaches z 0.12 against the
    // head's 0.13, so the crown is covered and the face stays bare.
    b.Sphere(head + Vec3(0, 0.04f, -0.015f), Vec3(0.138f, 0.12f, 0.135f), 10);
    // Ponytail and bun use the hair colour still set here, so both must come before the switch,
    // where the hats change it. Bun then lands in the default case.
    if (l.ponytail) b.Sphere(head + Vec3(0, 0.0f, -0.15f), Vec3(0.05f, 0.09f, 0.05f), 7);
    if (l.hat == Look::Bun) b.Sphere(head + Vec3(0, 0.15f, -0.03f), Vec3(0.06f), 7);
    switch (l.hat) {
        case Look::Cap:
            b.SetColor(Color(0.95f, 0.30f, 0.25f));
            b.Sphere(head + Vec3(0, 0.06f, 0), Vec3(0.142f, 0.1f, 0.142f), 10);
            b.Box(head + Vec3(0, 0.06f, 0.15f), {0.2f, 0.015f, 0.1f});
            break;
        case Look::Chef:
            b.SetColor(Color(0.98f, 0.98f, 0.98f));
            b.Cylinder(head + Vec3(0, 0.08f, 0), 0.12f, 0.12f, 10);
            b.Sphere(head + Vec3(0, 0.22f, 0), Vec3(0.15f, 0.08f, 0.15f), 10);
            break;
        case Look::Police:
            b.SetColor(Color(0.15f, 0.20f, 0.35f));
            b.Cylinder(head + Vec3(0, 0.08f, 0), 0.145f, 0.07f, 10);
            b.Box(head + Vec3(0, 0.09f, 0.14f), {0.2f, 0.015f, 0.08f});
            b.SetColor(Color(1.0f, 0.85f, 0.3f), 0, 0.4f);
            b.Box(head + Vec3(0, 0.12f, 0.146f), {0.04f, 0.04f, 0.01f});
            break;
        case Look::Helmet:
            b.SetColor(Color(1.0f, 0.80f, 0.15f));
            b.Sphere(head + Vec3(0, 0.05f, 0), Vec3(0.15f, 0.12f, 0.15f), 10);
            b.Box(head + Vec3(0, 0.0f, 0.0f), {0.32f, 0.015f, 0.32f});
            break;
        default:
            break;
    }
}

// The origin is the shoulder pivot. The sleeve ends at y -0.17 and the hand starts at -0.162,
// inside the cuff.
void Arm(MeshBuilder& b, const Look& l) {
    b.SetColor(l.vest ? l.shirt : l.shirt);
    b.RoundedBox({0, -0.08f, 0}, {0.075f, 0.18f, 0.08f}, 0.035f, 1);
    b.SetColor(l.skin);
    b.Sphere({0, -0.2f, 0}, Vec3(0.038f), 6);
}

// The sole lies at exactly -hip, so a leg hung at HIP_HEIGHT stands on y = 0. The trouser leg ends
// near -0.299, below the shoe's top at -0.28, which leaves no gap at the ankle.
void Leg(MeshBuilder& b, const Look& l) {
    const float hip = PedestrianModels::HIP_HEIGHT;
    b.SetColor(l.pants);
    b.RoundedBox({0, -hip * 0.45f, 0}, {0.085f, hip * 0.86f, 0.09f}, 0.035f, 1);
    b.SetColor(l.shoes);
    b.RoundedBox({0, -hip + 0.03f, 0.02f}, {0.09f, 0.06f, 0.14f}, 0.025f, 1);
}

}  // namespace

const std::vector<std::string>& PedestrianModels::SkinNames() {
    static const std::vector<std::string> names = {
        "casual", "business", "student", "kid", "grandpa", "chef", "officer", "worker", "runner"};
    return names;
}

// A skin out of range becomes the nearest valid one (-3 gives 0, 12 gives 8), and this happens
// before the mesh is named, so the name carries the skin really drawn. A part other than "arm" or
// "leg" gives the body, under the name passed in.
MeshPtr PedestrianModels::Build(int skin, std::string_view part) {
    skin = std::clamp(skin, 0, SKINS - 1);
    const Look l = LookOf(skin);
    MeshBuilder b;
    if (part == "arm") {
        Arm(b, l);
    } else if (part == "leg") {
        Leg(b, l);
    } else {
        Body(b, l);
    }
    return b.Build("people/" + std::to_string(skin) + "/" + std::string(part));
}

}  // namespace engine::procedural
