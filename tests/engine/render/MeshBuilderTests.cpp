// Mesh builders: primitives are closed with outward normals; every model fits its footprint.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/render/ModelLibrary.h"
#include "engine/render/procedural/CarModels.h"
#include "engine/render/procedural/EnvironmentModels.h"
#include "engine/render/procedural/MeshBuilder.h"
#include "engine/render/procedural/ObstacleModels.h"
#include "engine/render/procedural/PedestrianModels.h"
#include "engine/render/procedural/PropModels.h"

using engine::Mesh;
using engine::Vec3;
using engine::procedural::MeshBuilder;

namespace {

// Watertight: with vertices welded by position, every edge is used by exactly two triangles,
// once in each direction.
::testing::AssertionResult IsClosed(const Mesh& mesh) {
    // Snaps a position to a grid of 1/10000 unit, so x = 0.07 becomes 700. Faces that meet at a
    // hard edge need separate vertices for their different normals. Comparing vertices by index
    // would therefore report a gap along every such edge.
    auto key = [](const Vec3& p) {
        return std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4),
                               std::lround(p.z * 1e4));
    };
    std::map<std::tuple<long, long, long>, int> ids;
    // The size is read before emplace runs, so new positions are numbered 0, 1, 2 and so on. For a
    // position already in the map, emplace inserts nothing and returns the existing entry, which
    // gives the vertex its earlier number.
    auto id = [&](std::uint32_t i) {
        return ids.emplace(key(mesh.Vertices()[i].position), static_cast<int>(ids.size()))
            .first->second;
    };
    // Counts directed edges. A quad split into triangles 0,1,2 and 0,2,3 uses its diagonal once as
    // 2-0 and once as 0-2, which is the pairing a closed, consistently wound surface must show on
    // every edge.
    std::map<std::pair<int, int>, int> edges;
    const auto& idx = mesh.Indices();
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const int a = id(idx[t]), b = id(idx[t + 1]), c = id(idx[t + 2]);
        // A sliver with corners a, a, c would add a-c and c-a on top of the same two edges from
        // its neighbours. Those counts would reach 2 and a closed shape would be reported as open.
        if (a == b || b == c || a == c) continue;  // degenerate slivers at poles
        ++edges[{a, b}];
        ++edges[{b, c}];
        ++edges[{c, a}];
    }
    for (const auto& [e, n] : edges) {
        // Uses find rather than the index operator, because the operator would insert a missing
        // reverse edge into the map while the loop is walking it.
        const auto back = edges.find({e.second, e.first});
        // A count above 1 means triangles overlap or one of them is flipped; a missing reverse
        // edge means a hole. An empty mesh has no edges and passes, so callers check size or
        // bounds separately.
        if (n != 1 || back == edges.end() || back->second != 1) {
            return ::testing::AssertionFailure()
                   << mesh.Name() << ": edge " << e.first << "-" << e.second << " used " << n
                   << " times, reverse " << (back == edges.end() ? 0 : back->second);
        }
    }
    return ::testing::AssertionSuccess();
}

// Normals are unit length and each triangle's winding agrees with its vertex normals
// (counter-clockwise around the outward normal).
::testing::AssertionResult NormalsAgree(const Mesh& mesh) {
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    for (const auto& vert : v) {
        if (std::abs(glm::length(vert.normal) - 1.0f) > 1e-3f)
            return ::testing::AssertionFailure() << mesh.Name() << ": normal not unit";
    }
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
        // The cross product points to the side from which a, b, c run counter-clockwise: (0,0,0),
        // (1,0,0), (0,1,0) gives +z. Its length is twice the triangle's area.
        const Vec3 n = glm::cross(b - a, c - a);
        // A triangle with almost no area has no dependable direction, so its winding can't be
        // judged.
        if (glm::length(n) < 1e-9f) continue;
        // The sum is not divided by three because only the sign of the dot product is used.
        // Summing allows smooth shading, where a single vertex normal may lean well away from the
        // flat face.
        const Vec3 avg = v[idx[t]].normal + v[idx[t + 1]].normal + v[idx[t + 2]].normal;
        if (glm::dot(n, avg) <= 0) {
            return ::testing::AssertionFailure()
                   << mesh.Name() << ": triangle " << t / 3 << " is wound against its normals";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

// One shape to test. The build function records it into a fresh builder, so each test can run it
// again at another detail. The min and max corners are its exact bounds at full detail and its
// outer limits at low detail.
struct PrimitiveCase {
    const char* name;
    std::function<void(MeshBuilder&)> build;
    Vec3 min, max;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// PrimitiveCase. Without it, a failing case would be printed as raw bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* os) {
    *os << c.name;
}

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, IsClosedWithOutwardNormalsAndExactBounds) {
    MeshBuilder b;
    GetParam().build(b);
    const auto mesh = b.Build(GetParam().name);
    EXPECT_TRUE(IsClosed(*mesh));
    EXPECT_TRUE(NormalsAgree(*mesh));
    // Outward: for these convex shapes every normal points away from the centre.
    const Vec3 c = mesh->GetBounds().Center();
    // Holds for convex shapes only: on a concave one, a correct normal can point back towards the
    // centre. The small negative limit absorbs rounding.
    for (const auto& v : mesh->Vertices()) {
        const Vec3 d = v.position - c;
        if (glm::length(d) > 1e-4f) {
            EXPECT_GT(glm::dot(d, v.normal), -1e-4f) << GetParam().name;
        }
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(mesh->GetBounds().min[k], GetParam().min[k], 1e-4f)
            << GetParam().name << " axis " << k;
        EXPECT_NEAR(mesh->GetBounds().max[k], GetParam().max[k], 1e-4f)
            << GetParam().name << " axis " << k;
    }
}

namespace {

// Low detail for the life of the guard (the library drops what it built at the other detail).
struct LowDetail {
    // The detail setting belongs to the shared library object, so it affects everything built
    // while a guard is alive, not just one builder.
    LowDetail() { engine::ModelLibrary::Get().SetLowDetail(true); }
    // Sets full detail rather than the previous value, so an inner guard would end the low detail
    // of an outer one. As a destructor it also runs when a test returns early.
    ~LowDetail() { engine::ModelLibrary::Get().SetLowDetail(false); }
};

}  // namespace

// Fewer segments must not open a shape, turn a normal inward or let it outgrow its bounds.
TEST_P(PrimitiveTest, AtLowDetailStaysClosedInsideItsBoundsWithNoMoreTriangles) {
    // The full shape must be built before the guard exists; otherwise both builders would work at
    // low detail and the triangle counts would prove nothing.
    MeshBuilder full;
    GetParam().build(full);
    LowDetail low;
    MeshBuilder b;
    GetParam().build(b);
    const auto mesh = b.Build(GetParam().name);
    EXPECT_TRUE(IsClosed(*mesh));
    EXPECT_TRUE(NormalsAgree(*mesh));
    EXPECT_LE(b.TriangleCount(), full.TriangleCount());
    const Vec3 size = GetParam().max - GetParam().min;
    for (int k = 0; k < 3; ++k) {
        EXPECT_GE(mesh->GetBounds().min[k], GetParam().min[k] - 1e-4f) << "axis " << k;
        EXPECT_LE(mesh->GetBounds().max[k], GetParam().max[k] + 1e-4f) << "axis " << k;
        // Inscribed polygons with fewer sides are narrower than the circle they replace. A hexagon
        // measures 0.866 of the diameter across its flats, which still passes the 0.85 limit.
        EXPECT_GT(mesh->GetBounds().Size()[k], size[k] * 0.85f) << "axis " << k;
    }
}

// Each case runs through both PrimitiveTest tests. The closing lambda puts the case name into the
// test name, so names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveTest,
    ::testing::Values(PrimitiveCase{"box",
                                    [](MeshBuilder& b) {
                                        // Box takes a centre and full sizes: y = 2 with height 1
                                        // spans 1.5 to 2.5, and z = 3 with depth 4 spans 1 to 5.
                                        b.Box({1, 2, 3}, {2, 1, 4});
                                    },
                                    {0, 1.5f, 1},
                                    {2, 2.5f, 5}},
                      PrimitiveCase{"rounded_box",
                                    [](MeshBuilder& b) {
                                        // Rounding cuts into the box instead of growing it: with a
                                        // radius of 0.1, the length of 1.8 still spans -0.9 to
                                        // 0.9.
                                        b.RoundedBox({0, 0.5f, 0}, {0.8f, 1, 1.8f}, 0.1f, 2);
                                    },
                                    {-0.4f, 0, -0.9f},
                                    {0.4f, 1, 0.9f}},
                      PrimitiveCase{"chamfered_box",
                                    [](MeshBuilder& b) {
                                        b.RoundedBox({0, 0, 0}, {1, 1, 1}, 0.2f, 1);
                                    },
                                    {-0.5f, -0.5f, -0.5f},
                                    {0.5f, 0.5f, 0.5f}},
                      PrimitiveCase{"cylinder",
                                    [](MeshBuilder& b) {
                                        // The position is the centre of the base, so y runs from 0
                                        // to 2. A regular polygon reaches the full radius in all
                                        // four axis directions only if its side count is a
                                        // multiple of four, so changing 16 to 18 would break the
                                        // exact bounds.
                                        b.Cylinder({0, 0, 0}, 0.5f, 2, 16);
                                    },
                                    {-0.5f, 0, -0.5f},
                                    {0.5f, 2, 0.5f}},
                      PrimitiveCase{"cone",
                                    [](MeshBuilder& b) {
                                        b.Frustum({0, 0, 0}, 0.5f, 0.0f, 1, 8, true);
                                    },
                                    {-0.5f, 0, -0.5f},
                                    {0.5f, 1, 0.5f}},
                      PrimitiveCase{"wheel",
                                    [](MeshBuilder& b) {
                                        // The axis runs along x and the position is the middle of
                                        // the wheel: width 0.14 gives -0.07 to 0.07, and a centre
                                        // height equal to the radius puts the lowest point at y =
                                        // 0.
                                        b.CylinderX({0, 0.15f, 0}, 0.15f, 0.14f, 12);
                                    },
                                    {-0.07f, 0, -0.15f},
                                    {0.07f, 0.3f, 0.15f}},
                      PrimitiveCase{"sphere",
                                    [](MeshBuilder& b) {
                                        b.Sphere({0, 1, 0}, Vec3(0.5f), 8);
                                    },
                                    {-0.5f, 0.5f, -0.5f},
                                    {0.5f, 1.5f, 0.5f}},
                      PrimitiveCase{
                          "prism",
                          [](MeshBuilder& b) {
                              // Outline points are (z, y) pairs, extruded from x = -0.3 to 0.3.
                              // The outline must stay convex for the outward check to hold.
                              b.PrismX({{-1, 0}, {1, 0}, {0.5f, 1}, {-0.5f, 1}}, -0.3f, 0.3f);
                          },
                          {-0.3f, 0, -1},
                          {0.3f, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshBuilderTest, TransformStackMovesTurnsAndRestores) {
    MeshBuilder b;
    b.Translate({10, 0, 0});
    b.RotateY(90);
    // The latest transform applies first: the box centre turns to (1, 0, 0), then moves to x = 11,
    // so its far side is at 11.1. In the opposite order the far side would be at x = 1.1.
    b.Box({0, 0, 1}, {0.2f, 0.2f, 0.2f});  // +z turned by 90 degrees about y is +x
    b.Pop();
    b.Pop();
    // After two pops the box must sit at the origin again, which the minimum of -0.1 proves.
    b.Box({0, 0, 0}, {0.2f, 0.2f, 0.2f});
    const auto mesh = b.Build("stack");
    EXPECT_NEAR(mesh->GetBounds().max.x, 11.1f, 1e-4f);
    EXPECT_NEAR(mesh->GetBounds().min.x, -0.1f, 1e-4f);
    EXPECT_TRUE(NormalsAgree(*mesh));
}

TEST(MeshBuilderTest, PaintMaskAndEmissionAreStoredPerVertex) {
    MeshBuilder b;
    b.SetPaint(0.8f);
    b.Box({0, 0, 0}, Vec3(1));
    b.SetColor(engine::Color(1, 0, 0), 0, 1);
    b.Box({2, 0, 0}, Vec3(1));
    const auto mesh = b.Build("paint");
    const auto& v = mesh->Vertices();
    // Relies on vertices being stored in build order: front belongs to the painted box, back to
    // the coloured one. Paint sets the mask to 255 and stores 0.8 as 0.8 * 255 = 204; SetColor
    // clears the mask again, and its last argument of 1 becomes 255 in extra.
    EXPECT_EQ(v.front().color[3], 255);
    EXPECT_EQ(v.front().color[0], 204);
    EXPECT_EQ(v.front().extra[0], 0);
    EXPECT_EQ(v.back().color[3], 0);
    EXPECT_EQ(v.back().extra[0], 255);
}

// Every car kind in every style stands on the ground, centred, inside its footprint, and is
// long enough to read as that kind; all its triangles face the way their normals say.
TEST(CarModelsTest, EveryStyleAndKindFitsItsFootprint) {
    for (const auto& style : engine::procedural::CarModels::Styles()) {
        for (const auto& fp : engine::procedural::CarModels::Footprints()) {
            SCOPED_TRACE(style + " " + std::to_string(fp.x) + "x" + std::to_string(fp.y));
            const auto mesh = engine::procedural::CarModels::Build(style, fp);
            const auto& b = mesh->GetBounds();
            EXPECT_NEAR(b.min.y, 0.0f, 0.02f);  // wheels on the ground
            EXPECT_GT(b.max.y, 0.5f);
            EXPECT_LT(b.max.y, fp.x > 1 ? 1.7f : 1.3f);
            EXPECT_LE(b.max.x - b.min.x, fp.x + 1e-3f);
            EXPECT_GT(b.max.x - b.min.x, fp.x * 0.7f);
            EXPECT_LE(b.max.z - b.min.z, fp.y + 1e-3f);
            // The footprint's y is the car's length along z. A car for length 2 must measure more
            // than 1.55 and at most 2, give or take the tolerance.
            EXPECT_GT(b.max.z - b.min.z, fp.y - 0.45f);
            EXPECT_NEAR(b.Center().x, 0.0f, 0.02f);
            EXPECT_NEAR(b.Center().z, 0.0f, 0.12f);
            EXPECT_TRUE(NormalsAgree(*mesh));
            // Painted body present (the palette colour shows) and some unpainted parts.
            int painted = 0;
            // The comparison adds 0 or 1, so this counts the vertices with a non-zero paint mask.
            for (const auto& v : mesh->Vertices()) painted += v.color[3] > 0;
            EXPECT_GT(painted, 50);
            EXPECT_LT(painted, static_cast<int>(mesh->Vertices().size()));
        }
    }
}

// What a software rasteriser draws: every car at low detail keeps its footprint and its paint
// and costs under three quarters of the triangles (about half for most).
TEST(CarModelsTest, LowDetailCarsKeepTheirShapeWithFarFewerTriangles) {
    using engine::procedural::CarModels;
    for (const auto& style : CarModels::Styles()) {
        for (const auto& fp : CarModels::Footprints()) {
            SCOPED_TRACE(style + " " + std::to_string(fp.x) + "x" + std::to_string(fp.y));
            const auto full = CarModels::Build(style, fp);
            // The guard ends with each pass of the loop, so the next full model is built at full
            // detail again.
            LowDetail low;
            const auto mesh = CarModels::Build(style, fp);
            // Integer arithmetic rounds the limit down: 1001 triangles give 3003 / 4 = 750, so at
            // most 749 are allowed.
            EXPECT_LT(mesh->TriangleCount(), full->TriangleCount() * 3 / 4);
            const auto& a = full->GetBounds();
            const auto& b = mesh->GetBounds();
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(b.min[k], a.min[k], 0.03f) << "axis " << k;
                EXPECT_NEAR(b.max[k], a.max[k], 0.03f) << "axis " << k;
            }
            EXPECT_TRUE(NormalsAgree(*mesh));
            int painted = 0;
            for (const auto& v : mesh->Vertices()) painted += v.color[3] > 0;
            EXPECT_GT(painted, 20);
        }
    }
}

TEST(CarModelsTest, StylesDifferInShapeNotOnlyColour) {
    const auto sedan = engine::procedural::CarModels::Build("sedan", {1, 2});
    for (const char* other : {"taxi", "jeep", "sports", "retro", "police"}) {
        const auto m = engine::procedural::CarModels::Build(other, {1, 2});
        // Shapes count as equal only if both the vertex count and the overall size match, so a
        // difference in either one is enough to pass.
        const bool sameShape =
            m->Vertices().size() == sedan->Vertices().size() &&
            glm::length(m->GetBounds().Size() - sedan->GetBounds().Size()) < 1e-3f;
        EXPECT_FALSE(sameShape) << other;
    }
}

TEST(ObstacleModelsTest, EveryKindAndSkinFitsItsCell) {
    using engine::procedural::ObstacleModels;
    for (const char* skin : {"city", "park", "snow"}) {
        for (int k = 0; k < ObstacleModels::KINDS; ++k) {
            for (engine::Vec2i fp :
                 {engine::Vec2i{1, 1}, engine::Vec2i{1, 2}, engine::Vec2i{2, 3}}) {
                SCOPED_TRACE(std::string(skin) + " kind " + std::to_string(k) + " " +
                             std::to_string(fp.y));
                const auto mesh = ObstacleModels::Build(skin, k, fp);
                const auto& b = mesh->GetBounds();
                EXPECT_GT(mesh->TriangleCount(), 10);
                EXPECT_NEAR(b.min.y, 0.0f, 0.02f);
                EXPECT_LE(b.max.x - b.min.x, fp.x + 1e-3f);
                EXPECT_LE(b.max.z - b.min.z, fp.y + 1e-3f);
                EXPECT_TRUE(NormalsAgree(*mesh));
            }
        }
    }
    // The gate's panel spans its cell between the posts and fits under the frame's beam
    // when lifted.
    const auto arm = ObstacleModels::BuildGateArm("city", {1, 1});
    const auto frame = ObstacleModels::Build("city", ObstacleModels::GATE_KIND, {1, 1});
    EXPECT_GT(arm->GetBounds().Size().x, 0.5f);
    // The arm is modelled in its lowered position, so its highest point plus the lift gives its
    // top when raised.
    EXPECT_LT(arm->GetBounds().max.y + ObstacleModels::GATE_LIFT, frame->GetBounds().max.y);
    for (const auto& deco : ObstacleModels::DecorationNames()) {
        EXPECT_TRUE(ObstacleModels::BuildDecoration("park", deco)) << deco;
    }
}

TEST(ModelLibraryTest, NamesBuildTheRightModelsAndBadNamesFail) {
    auto& lib = engine::ModelLibrary::Get();
    const auto taxi = lib.Find("car/taxi/1x3");
    ASSERT_TRUE(taxi);
    EXPECT_EQ(taxi->Name(), "car/taxi/1x3");
    // Compares handles, not contents: a second lookup must return the same mesh.
    EXPECT_EQ(lib.Find("car/taxi/1x3"), taxi);  // built once
    EXPECT_GT(lib.Find("obstacle/snow/3/1x2")->GetBounds().Size().z, 1.5f);
    EXPECT_TRUE(lib.Find("obstacle/park/7/arm"));
    EXPECT_TRUE(lib.Find("car/retro/2x3"));
    EXPECT_TRUE(lib.Find("deco/snow/tree"));
    EXPECT_TRUE(lib.Find("env/city/road"));
    EXPECT_TRUE(lib.Find("prop/barrier_pole/arm"));
    EXPECT_TRUE(lib.Find("people/8/leg"));
    // Covers unknown words, a zero width, a missing length, numbers past the end (people/8 exists,
    // people/9 does not), an arm on a kind without one, and names cut short.
    for (const char* bad :
         {"car/tank/1x2", "car/sedan/0x2", "car/sedan/1x", "obstacle/city/9", "obstacle/moon/1",
          "obstacle/city/4/arm", "deco/city/rocket", "env/city/volcano", "prop/unicorn",
          "people/9/body", "people/1/tail", "", "car"}) {
        EXPECT_FALSE(lib.Has(bad)) << bad;
    }
}

TEST(ModelLibraryTest, ChangingTheDetailRebuildsItsModelsButKeepsRegisteredOnes) {
    auto& lib = engine::ModelLibrary::Get();
    MeshBuilder given;
    given.Cylinder({0, 0, 0}, 1, 1, 24);
    lib.Register("test/given", given.Build("test/given"));
    const auto registered = lib.Find("test/given");
    // This handle is used again after the library has dropped its own models, so it must keep its
    // mesh usable until then.
    const auto full = lib.Find("car/jeep/1x2");
    {
        LowDetail low;
        EXPECT_TRUE(lib.LowDetail());
        const auto low1 = lib.Find("car/jeep/1x2");
        EXPECT_NE(low1, full);
        EXPECT_LT(low1->TriangleCount(), full->TriangleCount());
        EXPECT_EQ(lib.Find("car/jeep/1x2"), low1);  // built once at this detail too
        EXPECT_EQ(lib.Find("test/given"), registered);
        // Setting the value already in force must not drop anything, or the next lookup would
        // return a different mesh.
        lib.SetLowDetail(true);  // no change: nothing is rebuilt
        EXPECT_EQ(lib.Find("car/jeep/1x2"), low1);
    }
    EXPECT_FALSE(lib.LowDetail());
    // Compares triangle counts rather than handles, because the switch back makes the library
    // build this model anew.
    EXPECT_EQ(lib.Find("car/jeep/1x2")->TriangleCount(), full->TriangleCount());
    EXPECT_EQ(lib.Find("test/given"), registered);
}

TEST(ModelLibraryTest, EnvironmentPiecesKeepTheirDocumentedFrames) {
    using engine::procedural::EnvironmentModels;
    for (const char* skin : {"city", "park", "snow"}) {
        const auto road = EnvironmentModels::Build(skin, "road");
        // A road piece starts at x = 0 and covers one unit along z, while parking reaches to x =
        // -1 and ends at z = 0. Code that places the pieces depends on these origins.
        EXPECT_NEAR(road->GetBounds().min.x, 0.0f, 1e-4f);
        EXPECT_NEAR(road->GetBounds().max.x, EnvironmentModels::ROAD_OUTER, 1e-4f);
        EXPECT_NEAR(road->GetBounds().min.z, 0.0f, 1e-4f);
        EXPECT_NEAR(road->GetBounds().max.z, 1.0f, 1e-4f);
        const auto parking = EnvironmentModels::Build(skin, "parking");
        EXPECT_NEAR(parking->GetBounds().min.x, -1.0f, 1e-4f);
        EXPECT_NEAR(parking->GetBounds().max.z, 0.0f, 1e-4f);
        const auto corner = EnvironmentModels::Build(skin, "road_corner");
        EXPECT_NEAR(corner->GetBounds().max.x, EnvironmentModels::ROAD_OUTER, 1e-3f);
        EXPECT_NEAR(corner->GetBounds().max.z, EnvironmentModels::ROAD_OUTER, 1e-3f);
        for (const auto& piece : EnvironmentModels::PieceNames()) {
            EXPECT_TRUE(NormalsAgree(*EnvironmentModels::Build(skin, piece)))
                << skin << " " << piece;
        }
    }
}

TEST(PedestrianModelsTest, PartsHangFromTheirPivots) {
    using engine::procedural::PedestrianModels;
    for (int s = 0; s < PedestrianModels::SKINS; ++s) {
        const auto body = PedestrianModels::Build(s, "body");
        const auto leg = PedestrianModels::Build(s, "leg");
        const auto arm = PedestrianModels::Build(s, "arm");
        EXPECT_GT(body->GetBounds().max.y, 0.75f);
        EXPECT_LT(body->GetBounds().max.y, 1.2f);
        // A leg hangs from the hip down to the ground; an arm hangs from the shoulder.
        EXPECT_NEAR(leg->GetBounds().min.y, -PedestrianModels::HIP_HEIGHT, 0.01f);
        // The pivot is the part's origin, so almost nothing may rise above y = 0, or the limb
        // would poke out above its joint when it swings.
        EXPECT_LE(leg->GetBounds().max.y, 0.01f);
        EXPECT_LE(arm->GetBounds().max.y, 0.02f);
        // With the pivot placed at shoulder height, this keeps the end of the arm more than half
        // the hip height above the ground.
        EXPECT_GT(arm->GetBounds().min.y,
                  -PedestrianModels::SHOULDER_HEIGHT + PedestrianModels::HIP_HEIGHT * 0.5f);
        EXPECT_TRUE(NormalsAgree(*body));
    }
}
