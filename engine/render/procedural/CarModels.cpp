/*
 * Builds a car mesh from a style name and a footprint, from boxes, cylinders and prisms added to
 * one MeshBuilder. Build asks Spec for a CarSpec, a plain set of measurements and switches,
 * rescales it where the footprint is not one Spec lays out itself, and hands it to BuildCar, which
 * turns it into geometry. Style choices therefore live in Spec, and BuildCar reads only the
 * CarSpec. The car is centred on x and z, points along +z and stands on y = 0. The builder keeps
 * its current colour or paint between shapes, so the order of calls matters.
 */
#include "engine/render/procedural/CarModels.h"

#include <algorithm>
#include <cmath>

#include "engine/render/procedural/MeshBuilder.h"

namespace engine::procedural {

namespace {

// Fixed colours for parts that look the same whatever the car's paint. Painted panels go through
// SetPaint instead, with values below 1 on some add-on parts.
const Color kGlass{0.22f, 0.32f, 0.42f};
const Color kTyre{0.16f, 0.16f, 0.18f};
const Color kHub{0.82f, 0.83f, 0.86f};
const Color kChrome{0.90f, 0.91f, 0.93f};
const Color kTrim{0.26f, 0.27f, 0.31f};
const Color kHeadlight{1.0f, 0.96f, 0.80f};
const Color kTaillight{0.95f, 0.18f, 0.16f};
const Color kWhite{0.96f, 0.96f, 0.95f};

// What stands behind the cab. Box is a closed body up to cargoTop, Bed a floor with low walls on
// three sides, and Flatbed a floor with crates. Bed and Flatbed take their height from bodyTop and
// ignore cargoTop.
enum class Cargo { None, Bed, Box, Flatbed };

// Heights are measured from the ground and z positions from the middle of the car, so cabin and
// cargo positions must be recomputed when length changes. Build does this by scaling them
// together.
struct CarSpec {
    float length = 1.8f;
    float width = 0.8f;
    float wheelRadius = 0.15f;
    float wheelWidth = 0.14f;
    float wheelInsetZ = 0.3f;  // axle distance from the ends
    bool middleAxle = false;
    float bodyBottom = 0.08f;
    float bodyTop = 0.42f;
    float bodyRadius = 0.09f;
    // Cabin profile (z grows forward): base from cabinRear to cabinFront, roof from roofRear
    // to roofFront at roofY.
    float cabinRear = -0.55f, cabinFront = 0.25f, roofRear = -0.42f, roofFront = 0.05f;
    // The four profile values above are absolute and fit only a car near the default length, so
    // Spec overwrites the cabin ones in every style. A square cabin never reads roofRear and
    // roofFront and uses just cabinRear, cabinFront and roofY.
    float roofY = 0.72f;
    float cabinInsetX = 0.05f;
    bool squareCabin = false;  // cabin as a rounded box (vans, jeeps, buses)
    Cargo cargo = Cargo::None;
    float cargoFront = 0.0f;  // z where the cargo starts (behind the cab)
    float cargoTop = 0.9f;
    // Matters only with Cargo::Box. Painted, the box takes the car's paint and the lower body
    // keeps its full length. Unpainted, the box is white and the lower body stops just under its
    // front.
    bool cargoPainted = false;
    // Style details.
    bool taxiSign = false, lightBar = false, spoiler = false, spareWheel = false, roofRack = false;
    bool chrome = false, roundLights = false, whiteDoors = false, checker = false,
         windowBand = false;
    bool twoTone = false, whitewalls = false, pushBar = false;
};

// The centre height equals the radius, so the tyre touches y = 0 at any size. The sign of x tells
// which face is the outer one, and the hub goes on that face only.
void Wheel(MeshBuilder& b, const CarSpec& s, float x, float z) {
    b.SetColor(kTyre);
    b.CylinderX({x, s.wheelRadius, z}, s.wheelRadius, s.wheelWidth, 10);
    const float side = x > 0 ? 1.0f : -1.0f;
    b.SetColor(s.whitewalls ? kWhite : kHub);
    b.CylinderX({x + side * (s.wheelWidth * 0.5f), s.wheelRadius, z},
                s.wheelRadius * (s.whitewalls ? 0.78f : 0.55f), 0.02f, 8);
    // The white disc covers 0.78 of the radius, so a smaller hub is laid on top. It is pushed out
    // a further 0.012 to keep its face in front of the white one.
    if (s.whitewalls) {
        b.SetColor(kHub);
        b.CylinderX({x + side * (s.wheelWidth * 0.5f + 0.012f), s.wheelRadius, z},
                    s.wheelRadius * 0.45f, 0.02f, 10);
    }
}

void Lights(MeshBuilder& b, const CarSpec& s, float frontZ, float rearZ, float y) {
    // Lamp centres sit 0.12 in from each side: at width 0.8 that is x = 0.28, and a box headlight
    // 0.16 wide spans 0.20 to 0.36, within the body.
    const float lx = s.width * 0.5f - 0.12f;
    for (float side : {-1.0f, 1.0f}) {
        b.SetColor(kHeadlight, 0, 0.9f);
        if (s.roundLights) {
            b.Sphere({side * lx, y, frontZ - 0.02f}, Vec3(0.065f), 8);
        } else {
            b.Box({side * lx, y, frontZ}, {0.16f, 0.07f, 0.04f});
        }
        b.SetColor(kTaillight, 0, 0.7f);
        b.Box({side * lx, y, rearZ}, {0.14f, 0.07f, 0.04f});
    }
}

// Thin parts such as windows, doors and stripes are centred a few thousandths outside the panel
// they lie on. Without that offset the two faces would share a plane and flicker, so keep it when
// changing sizes. Left and right parts come from one loop over side = -1 and 1.
MeshPtr BuildCar(const CarSpec& s, const std::string& name) {
    MeshBuilder b;
    const float L = s.length, W = s.width;
    const float front = L * 0.5f, rear = -L * 0.5f;
    // Soft dark underside so the car sits on the ground.
    b.SetColor(kTrim);
    b.Box({0, s.bodyBottom + 0.05f, 0}, {W - 0.06f, 0.1f, L - 0.1f});

    // Wheels (drawn before the body so the arches cover their tops).
    const float wx = W * 0.5f - s.wheelWidth * 0.5f + 0.01f;
    // The tyre's outer face ends 0.01 beyond the body side. With W = 0.8 and a wheel 0.14 wide, wx
    // is 0.34 and the face is at 0.41, against 0.40 for the body.
    for (float side : {-1.0f, 1.0f}) {
        Wheel(b, s, side * wx, front - s.wheelInsetZ);
        Wheel(b, s, side * wx, rear + s.wheelInsetZ);
        // The extra axle sits 2.3 radii ahead of the rear one. Two tyres need 2 radii between
        // centres, so 0.3 of a radius stays open between them.
        if (s.middleAxle) Wheel(b, s, side * wx, rear + s.wheelInsetZ + s.wheelRadius * 2.3f);
    }

    // Lower body.
    const float bodyH = s.bodyTop - s.bodyBottom - 0.06f;
    // Under an unpainted box the painted body covers the cab only. For the four-long sedan, L =
    // 3.78 gives front = 1.89 and cargoFront = 0.491, so the body is 1.449 long and ends at z =
    // 0.441. The box begins at 0.481, and the 0.04 overlap hides the joint.
    const float bodyLen =
        (s.cargo == Cargo::Box && !s.cargoPainted) ? (front - s.cargoFront + 0.05f) : L;
    const float bodyCz = (s.cargo == Cargo::Box && !s.cargoPainted) ? front - bodyLen * 0.5f : 0.0f;
    if (s.cargo == Cargo::Box && !s.cargoPainted) {
        // A dark rail along the whole car fills in below the box, where the shortened body no
        // longer reaches.
        b.SetColor(kTrim);
        b.RoundedBox({0, s.bodyBottom + 0.16f, 0}, {W - 0.08f, 0.12f, L - 0.06f}, 0.04f, 1);
    }
    b.SetPaint(1.0f);
    // The body starts 0.06 above bodyBottom and ends exactly at bodyTop. With the defaults bodyH
    // is 0.28, the centre is at 0.28 and the body spans 0.14 to 0.42.
    b.RoundedBox({0, s.bodyBottom + 0.06f + bodyH * 0.5f, bodyCz}, {W, bodyH, bodyLen},
                 s.bodyRadius, 2);
    if (s.twoTone) {
        b.SetColor(kWhite);
        b.Box({0, s.bodyTop - 0.02f, bodyCz}, {W + 0.005f, 0.06f, bodyLen - 0.12f});
    }

    // Cabin.
    const float cabinW = W - 2 * s.cabinInsetX;
    if (s.squareCabin) {
        const float cz = (s.cabinRear + s.cabinFront) * 0.5f, cl = s.cabinFront - s.cabinRear;
        const float ch = s.roofY - s.bodyTop + 0.04f;
        b.SetPaint(s.twoTone ? 0.0f : 1.0f);
        if (s.twoTone) b.SetColor(kWhite);
        // The cabin is sunk 0.04 into the body so that its rounded lower edge does not leave a
        // gap. The same 0.04 is in ch, which puts the top at roofY.
        b.RoundedBox({0, s.bodyTop - 0.04f + ch * 0.5f, cz}, {cabinW, ch, cl}, 0.07f, 2);
        // Window band all round.
        b.SetColor(kGlass);
        const float wy = s.bodyTop + ch * 0.5f;
        const float wh = ch * (s.windowBand ? 0.42f : 0.5f);
        b.Box({cabinW * 0.5f + 0.004f, wy, cz}, {0.01f, wh, cl - 0.2f});
        b.Box({-cabinW * 0.5f - 0.004f, wy, cz}, {0.01f, wh, cl - 0.2f});
        b.Box({0, wy, s.cabinFront + 0.004f}, {cabinW - 0.14f, wh, 0.01f});
        b.Box({0, wy, s.cabinRear - 0.004f}, {cabinW - 0.14f, wh * 0.8f, 0.01f});
        if (s.windowBand) {
            // Pillars split the band into bus windows.
            b.SetPaint(0.92f);
            // Windows are about 0.32 long, and at least two. On the four-long taxi the band is
            // 3.35 long, which gives 10 windows and 9 pillars. The loop starts at 1 because the
            // band's two ends need no pillar.
            const int n = std::max(2, static_cast<int>((cl - 0.2f) / 0.32f));
            for (int i = 1; i < n; ++i) {
                const float z = s.cabinRear + 0.1f + (cl - 0.2f) * i / n;
                for (float side : {-1.0f, 1.0f})
                    b.Box({side * (cabinW * 0.5f + 0.008f), wy, z}, {0.012f, wh + 0.01f, 0.04f});
            }
        }
    } else {
        // Points are (z, y), and their order numbers the sides: 0 is the floor, 1 the windshield,
        // 2 the roof and 3 the rear window. The glass mask below relies on this, so reordering the
        // corners moves the glass. The base is sunk 0.03 into the body.
        const std::vector<Vec2> profile = {{s.cabinRear, s.bodyTop - 0.03f},
                                           {s.cabinFront, s.bodyTop - 0.03f},
                                           {s.roofFront, s.roofY},
                                           {s.roofRear, s.roofY}};
        b.SetPaint(1.0f);
        // Sides 1 (windshield) and 3 (rear window) get glass; both caps get side windows.
        b.PrismX(profile, -cabinW * 0.5f, cabinW * 0.5f, (1u << 1) | (1u << 3), kGlass, 0.05f,
                 true);
        // Roof pillar between the side windows.
        b.SetPaint(1.0f);
        const float pz = (s.roofRear + s.roofFront) * 0.5f - 0.02f;
        for (float side : {-1.0f, 1.0f}) {
            b.Box({side * (cabinW * 0.5f + 0.008f), (s.bodyTop + s.roofY) * 0.5f, pz},
                  {0.012f, s.roofY - s.bodyTop, 0.05f});
        }
    }

    // Cargo.
    if (s.cargo == Cargo::Box) {
        // The cargo stops 0.01 short of both the rear end and cargoFront. Spec places cargoFront
        // slightly behind cabinRear, which leaves a visible gap between cab and cargo.
        const float cl = s.cargoFront - rear - 0.02f;
        const float h = s.cargoTop - s.bodyBottom - 0.12f;
        if (s.cargoPainted) {
            b.SetPaint(1.0f);
        } else {
            b.SetColor(kWhite);
        }
        // The box is 0.02 wider than the body, so a painted box encloses the full-length body
        // sides instead of sharing their plane.
        b.RoundedBox({0, s.bodyBottom + 0.12f + h * 0.5f, rear + cl * 0.5f + 0.01f},
                     {W + 0.02f, h, cl}, 0.05f, 2);
        // A stripe of paint along the box.
        b.SetPaint(0.95f);
        if (!s.cargoPainted) {
            for (float side : {-1.0f, 1.0f}) {
                b.Box(
                    {side * (W * 0.5f + 0.016f), s.bodyBottom + 0.12f + h * 0.4f, rear + cl * 0.5f},
                    {0.01f, h * 0.18f, cl - 0.12f});
            }
        }
    } else if (s.cargo == Cargo::Bed || s.cargo == Cargo::Flatbed) {
        const float cl = s.cargoFront - rear - 0.02f;
        const float floorY = s.bodyTop - 0.02f;
        b.SetColor(kTrim);
        b.Box({0, floorY + 0.01f, rear + cl * 0.5f + 0.01f}, {W - 0.1f, 0.02f, cl - 0.1f});
        if (s.cargo == Cargo::Bed) {
            b.SetPaint(0.9f);
            for (float side : {-1.0f, 1.0f})
                b.Box({side * (W * 0.5f - 0.03f), floorY + 0.07f, rear + cl * 0.5f},
                      {0.05f, 0.14f, cl});
            b.Box({0, floorY + 0.07f, rear + 0.03f}, {W - 0.02f, 0.14f, 0.05f});
        } else {
            // Crates on the flatbed.
            const Color crate{0.78f, 0.58f, 0.34f};
            b.SetColor(crate);
            // Crate sizes are fixed while their z follows the bed length. Each centre is half the
            // crate's height plus 0.02 above floorY, so all three rest on the floor slab: here
            // 0.15 + 0.02 = 0.17.
            b.RoundedBox({-0.15f, floorY + 0.17f, rear + cl * 0.3f}, {0.34f, 0.3f, 0.36f}, 0.03f,
                         1);
            b.SetColor(Color(0.70f, 0.50f, 0.30f));
            b.RoundedBox({0.16f, floorY + 0.14f, rear + cl * 0.32f}, {0.3f, 0.24f, 0.32f}, 0.03f,
                         1);
            b.SetColor(crate);
            b.RoundedBox({0.0f, floorY + 0.15f, rear + cl * 0.72f}, {0.5f, 0.26f, 0.34f}, 0.03f, 1);
        }
    }

    // Bumpers and lights.
    b.SetColor(s.chrome ? kChrome : kTrim);
    b.RoundedBox({0, s.bodyBottom + 0.1f, front - 0.01f}, {W + 0.02f, 0.08f, 0.08f}, 0.03f, 1);
    b.RoundedBox({0, s.bodyBottom + 0.1f, rear + 0.01f}, {W + 0.02f, 0.08f, 0.08f}, 0.03f, 1);
    Lights(b, s, front + 0.005f, (s.cargo == Cargo::Box) ? rear + 0.0f : rear - 0.005f,
           s.bodyTop - 0.1f);
    // Grille.
    b.SetColor(kTrim);
    b.Box({0, s.bodyTop - 0.12f, front + 0.004f}, {W * 0.36f, 0.06f, 0.01f});

    // Style details.
    const float roofTopY = s.squareCabin ? s.roofY + 0.04f : s.roofY;
    // A sloped cabin's roof is not centred over its base, so roof parts take the middle of the
    // roof edge there.
    const float roofCz =
        s.squareCabin ? (s.cabinRear + s.cabinFront) * 0.5f : (s.roofRear + s.roofFront) * 0.5f;
    if (s.taxiSign) {
        b.SetColor(Color(1.0f, 0.86f, 0.2f), 0, 0.5f);
        b.RoundedBox({0, roofTopY + 0.06f, roofCz}, {0.34f, 0.1f, 0.16f}, 0.03f, 1);
        b.SetColor(Color(0.15f, 0.15f, 0.15f));
        b.Box({0, roofTopY + 0.06f, roofCz + 0.082f}, {0.22f, 0.03f, 0.005f});
        b.Box({0, roofTopY + 0.06f, roofCz - 0.082f}, {0.22f, 0.03f, 0.005f});
    }
    if (s.checker) {
        // Checker band along both sides.
        const int n = static_cast<int>(L / 0.12f);
        // Squares are about 0.12 long, and the band keeps 0.15 clear at both ends. For L = 1.78
        // that makes n = 14 squares of 1.48 / 14 = 0.106. Adding row to i shifts the second row by
        // one square. A car shorter than 0.12 gives n = 0, and the division by n is never reached.
        for (int i = 0; i < n; ++i) {
            for (int row = 0; row < 2; ++row) {
                b.SetColor(((i + row) % 2) ? Color(0.12f, 0.12f, 0.12f) : kWhite);
                const float z = rear + 0.15f + (L - 0.3f) * (i + 0.5f) / n;
                for (float side : {-1.0f, 1.0f}) {
                    b.Box({side * (W * 0.5f + 0.004f), s.bodyTop - 0.08f - row * 0.05f, z},
                          {0.01f, 0.05f, (L - 0.3f) / n});
                }
            }
        }
    }
    if (s.whiteDoors) {
        b.SetColor(kWhite);
        for (float side : {-1.0f, 1.0f}) {
            b.Box({side * (W * 0.5f + 0.004f), (s.bodyBottom + s.bodyTop) * 0.5f + 0.04f,
                   (s.cabinRear + s.cabinFront) * 0.5f},
                  {0.01f, bodyH * 0.62f, (s.cabinFront - s.cabinRear) * 0.8f});
        }
    }
    if (s.lightBar) {
        b.SetColor(kTrim);
        b.Box({0, roofTopY + 0.02f, roofCz}, {0.46f, 0.03f, 0.1f});
        b.SetColor(Color(0.95f, 0.15f, 0.2f), 0, 1.0f);
        b.RoundedBox({-0.12f, roofTopY + 0.06f, roofCz}, {0.2f, 0.07f, 0.1f}, 0.025f, 1);
        b.SetColor(Color(0.15f, 0.4f, 1.0f), 0, 1.0f);
        b.RoundedBox({0.12f, roofTopY + 0.06f, roofCz}, {0.2f, 0.07f, 0.1f}, 0.025f, 1);
    }
    if (s.spoiler) {
        b.SetPaint(0.85f);
        for (float side : {-1.0f, 1.0f})
            b.Box({side * 0.25f, s.bodyTop + 0.06f, rear + 0.1f}, {0.04f, 0.12f, 0.05f});
        b.SetColor(kTrim);
        b.RoundedBox({0, s.bodyTop + 0.13f, rear + 0.09f}, {W - 0.04f, 0.03f, 0.16f}, 0.012f, 1);
    }
    if (s.spareWheel) {
        b.SetColor(kTyre);
        b.Push(glm::mat4(1.0f));
        b.Translate({0, s.bodyTop - 0.02f, rear - 0.06f});
        // Turns the cylinder's x axis along the car so the wheel lies flat against the rear. The
        // hub's 0.05 offset is half the tyre's thickness, which puts it on a face of the tyre.
        b.RotateY(90);
        b.CylinderX({0, 0, 0}, s.wheelRadius * 0.95f, 0.1f, 12);
        b.SetColor(kHub);
        b.CylinderX({0.05f, 0, 0}, s.wheelRadius * 0.5f, 0.02f, 10);
        // One Pop for each of Push, Translate and RotateY above. Parts added later would be
        // misplaced if the counts differed.
        b.Pop();
        b.Pop();
        b.Pop();
    }
    if (s.roofRack) {
        b.SetColor(kTrim);
        for (float side : {-1.0f, 1.0f})
            b.Box({side * (cabinW * 0.5f - 0.06f), roofTopY + 0.04f, roofCz},
                  {0.03f, 0.04f, (s.cabinFront - s.cabinRear) * 0.8f});
        // Cross bars sit at 0.3 of the rail length either side of the middle, inside the rails'
        // ends at 0.5.
        for (float k : {-0.3f, 0.0f, 0.3f})
            b.Box({0, roofTopY + 0.06f, roofCz + k * (s.cabinFront - s.cabinRear) * 0.8f},
                  {cabinW - 0.1f, 0.025f, 0.03f});
    }
    if (s.pushBar) {
        b.SetColor(kTrim);
        b.Box({0, s.bodyBottom + 0.22f, front + 0.06f}, {W * 0.6f, 0.04f, 0.03f});
        for (float side : {-1.0f, 1.0f})
            b.Box({side * W * 0.22f, s.bodyBottom + 0.16f, front + 0.06f}, {0.03f, 0.16f, 0.03f});
    }
    // Side mirrors.
    if (s.cargo == Cargo::None || s.cargo == Cargo::Bed || s.cargo == Cargo::Flatbed ||
        s.cargo == Cargo::Box) {
        b.SetPaint(0.9f);
        const float mz = s.squareCabin ? s.cabinFront - 0.12f : s.cabinFront - 0.05f;
        for (float side : {-1.0f, 1.0f})
            b.Box({side * (W * 0.5f + 0.03f), s.bodyTop + 0.04f, mz}, {0.06f, 0.05f, 0.05f});
    }
    return b.Build(name);
}

CarSpec Base(float length) {
    CarSpec s;
    s.length = length;
    return s;
}

// The sedan-like cabin laid out relative to the car length.
void SedanCabin(CarSpec& s, float rearFrac, float frontFrac, float roofRearFrac,
                float roofFrontFrac) {
    // Fractions count from the car's middle, negative towards the rear. With L = 1.78, -0.30 and
    // 0.14 put the cabin base from -0.534 to 0.249. A roof fraction nearer the middle than its
    // base fraction makes that window slope.
    const float L = s.length;
    s.cabinRear = L * rearFrac;
    s.cabinFront = L * frontFrac;
    s.roofRear = L * roofRearFrac;
    s.roofFront = L * roofFrontFrac;
}

// Lays out a style for a car 2, 3 or 4 cells long. Anything below 2 takes the shortest layout and
// anything above 4 the longest, but with wheel positions not adapted, so Build clamps the length
// first and stretches afterwards. A style name that matches no branch becomes a sedan.
CarSpec Spec(std::string_view style, int length) {
    // Leaves 0.11 free at each end of the footprint, so cars parked nose to tail do not touch.
    // Build repeats this 0.22 in target, and the two must agree for unscaled cars.
    const float L = length - 0.22f;
    CarSpec s = Base(L);
    if (style == "taxi") {
        if (length <= 2) {
            SedanCabin(s, -0.30f, 0.14f, -0.22f, 0.02f);
            s.taxiSign = true;
            s.checker = true;
        } else if (length == 3) {
            s.squareCabin = true;
            s.bodyTop = 0.44f;
            s.cabinRear = -L * 0.45f;
            s.cabinFront = L * 0.22f;
            s.roofY = 0.86f;
            s.taxiSign = true;
            s.checker = true;
        } else {
            // A city bus.
            s.squareCabin = true;
            s.windowBand = true;
            s.bodyTop = 0.46f;
            s.cabinRear = -L * 0.48f;
            s.cabinFront = L * 0.46f;
            s.roofY = 1.02f;
            s.wheelRadius = 0.17f;
            s.wheelInsetZ = 0.45f;
            s.bodyRadius = 0.1f;
        }
    } else if (style == "jeep") {
        s.wheelRadius = 0.19f;
        s.wheelWidth = 0.17f;
        s.bodyBottom = 0.14f;
        s.bodyTop = 0.52f;
        s.bodyRadius = 0.06f;
        s.squareCabin = true;
        s.roofY = 0.9f;
        s.roofRack = true;
        if (length <= 2) {
            s.cabinRear = -L * 0.4f;
            s.cabinFront = L * 0.12f;
            s.spareWheel = true;
        } else if (length == 3) {
            // Pickup: cab and an open bed.
            s.cabinRear = -L * 0.12f;
            s.cabinFront = L * 0.2f;
            s.cargo = Cargo::Bed;
            s.cargoFront = -L * 0.13f;
            s.roofRack = false;
        } else {
            // Flatbed truck with crates.
            s.cabinRear = L * 0.12f;
            s.cabinFront = L * 0.38f;
            s.cargo = Cargo::Flatbed;
            s.cargoFront = L * 0.1f;
            s.middleAxle = true;
            s.roofRack = false;
        }
    } else if (style == "sports") {
        s.bodyTop = 0.33f;
        s.bodyBottom = 0.06f;
        s.roofY = 0.55f;
        s.width = 0.84f;
        s.wheelRadius = 0.14f;
        s.wheelWidth = 0.16f;
        s.bodyRadius = 0.1f;
        s.spoiler = true;
        if (length <= 2) {
            SedanCabin(s, -0.32f, 0.16f, -0.18f, -0.02f);
        } else if (length == 3) {
            SedanCabin(s, -0.30f, 0.10f, -0.20f, -0.05f);
        } else {
            // Stretch limousine.
            SedanCabin(s, -0.36f, 0.22f, -0.32f, 0.14f);
            s.spoiler = false;
            s.roofY = 0.62f;
            s.middleAxle = false;
        }
    } else if (style == "retro") {
        s.chrome = true;
        s.roundLights = true;
        s.whitewalls = true;
        s.bodyRadius = 0.16f;
        if (length <= 2) {
            SedanCabin(s, -0.30f, 0.12f, -0.18f, 0.0f);
            s.roofY = 0.74f;
        } else {
            // Camper van / retro bus, two-tone.
            s.squareCabin = true;
            s.twoTone = true;
            s.bodyTop = 0.46f;
            s.cabinRear = -L * 0.47f;
            s.cabinFront = L * 0.42f;
            s.roofY = length == 3 ? 0.88f : 0.98f;
            s.windowBand = length > 3;
            if (length > 3) s.wheelInsetZ = 0.45f;
        }
    } else if (style == "police") {
        s.lightBar = true;
        s.whiteDoors = true;
        s.pushBar = true;
        if (length <= 2) {
            SedanCabin(s, -0.30f, 0.14f, -0.22f, 0.02f);
        } else if (length == 3) {
            s.squareCabin = true;
            s.bodyTop = 0.46f;
            s.cabinRear = -L * 0.46f;
            s.cabinFront = L * 0.2f;
            s.roofY = 0.9f;
        } else {
            // Armoured truck.
            s.squareCabin = true;
            s.bodyTop = 0.5f;
            s.cabinRear = L * 0.12f;
            s.cabinFront = L * 0.4f;
            s.roofY = 0.92f;
            s.cargo = Cargo::Box;
            s.cargoFront = L * 0.1f;
            s.cargoTop = 1.0f;
            s.cargoPainted = true;
            s.middleAxle = true;
            // The door panels are centred on the cabin and sized for a long one, so this short cab
            // goes without them.
            s.whiteDoors = false;
        }
    } else {  // sedan
        if (length <= 2) {
            SedanCabin(s, -0.30f, 0.14f, -0.22f, 0.02f);
        } else if (length == 3) {
            // Minivan.
            s.squareCabin = true;
            s.bodyTop = 0.44f;
            s.cabinRear = -L * 0.46f;
            s.cabinFront = L * 0.18f;
            s.roofY = 0.86f;
        } else {
            // Box truck: painted cab, white cargo box.
            s.squareCabin = true;
            s.bodyTop = 0.48f;
            s.cabinRear = L * 0.16f;
            s.cabinFront = L * 0.4f;
            s.roofY = 0.9f;
            s.cargo = Cargo::Box;
            s.cargoFront = L * 0.13f;
            s.cargoTop = 1.04f;
            s.middleAxle = true;
        }
    }
    return s;
}

}  // namespace

// Each name here needs its own branch in Spec, except sedan, which is the final else. The list is
// built on the first call, and the reference stays valid afterwards.
const std::vector<std::string>& CarModels::Styles() {
    static const std::vector<std::string> styles = {"sedan",  "taxi",  "jeep",
                                                    "sports", "retro", "police"};
    return styles;
}

// Footprints are cells across, then cells along. Build also accepts sizes that are not listed
// here.
const std::vector<Vec2i>& CarModels::Footprints() {
    static const std::vector<Vec2i> f = {{1, 2}, {1, 3}, {1, 4}, {2, 3}};
    return f;
}

MeshPtr CarModels::Build(std::string_view style, Vec2i footprint) {
    // A length of zero or less counts as one cell, which keeps target positive and the scale below
    // above zero.
    const int length = std::max(1, footprint.y);
    const bool wide = footprint.x > 1;
    // Wide kinds take the style's big-vehicle layout.
    CarSpec s = Spec(style, wide ? 4 : std::clamp(length, 2, 4));
    const float target = length - 0.22f;
    // Only these sizes differ from the length Spec used. A 2x3 car takes the four-long layout, so
    // k = 2.78 / 3.78 = 0.735. A 1x1 car takes the two-long one, with k = 0.78 / 1.78 = 0.438.
    // Lengthwise positions scale together, while heights and wheel sizes do not.
    if (wide || length < 2 || length > 4) {
        const float k = target / s.length;
        s.length = target;
        s.cabinRear *= k;
        s.cabinFront *= k;
        s.roofRear *= k;
        s.roofFront *= k;
        s.cargoFront *= k;
        // The inset is capped rather than scaled. At target 0.78 it drops from 0.3 to 0.156, which
        // keeps the axles apart, while a 2x3 car keeps its value.
        s.wheelInsetZ = std::min(s.wheelInsetZ, target * 0.2f);
    }
    if (wide) {
        // Heights grow less than the width does: a 2x3 car is 1.76 wide against the usual 0.8, but
        // a body top of 0.48 only rises to 0.6. This replaces any width the style chose.
        const float up = 1.25f;
        s.width = footprint.x - 0.24f;
        s.bodyTop *= up;
        s.roofY *= up;
        s.cargoTop *= up;
        s.wheelRadius *= 1.3f;
        s.wheelWidth *= 1.4f;
        s.bodyBottom *= 1.3f;
        s.cabinInsetX = 0.08f;
        s.middleAxle = false;
    }
    // The name uses the style and footprint as passed in, before the clamping and the sedan
    // fallback, so different requests can give equal shapes under different names.
    const std::string name = "car/" + std::string(style) + "/" + std::to_string(footprint.x) + "x" +
                             std::to_string(footprint.y);
    return BuildCar(s, name);
}

}  // namespace engine::procedural
