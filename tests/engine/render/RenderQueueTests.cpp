// Batching and property overrides: one batch per mesh and shader, overrides over material
// defaults, culling, static merging, and the draw calls of the largest level.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "app/render-demo/DemoScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class RenderQueueTest : public testing_support::EngineFixture {
protected:
    MeshRenderer* Add(const std::string& mesh, const MaterialPtr& m, const Vec3& pos) {
        GameObject* go = ModelLibrary::CreateRenderer("r", mesh, m);
        go->GetTransform()->SetPosition(pos);
        return go->GetComponent<MeshRenderer>();
    }
    // A camera at (0, 20, -20) looking at the origin.
    Mat4 ViewProjection() const {
        const Mat4 view = glm::lookAt(Vec3(0, 20, -20), Vec3(0), Vec3(0, 1, 0));
        return glm::perspective(glm::radians(50.0f), 9.0f / 16, 0.5f, 200.0f) * view;
    }
    const RenderBatch* BatchOf(const RenderQueue& q, const Mesh* mesh) {
        for (const auto& b : q.Batches()) {
            if (b.mesh == mesh) return &b;
        }
        return nullptr;
    }
    RenderQueue queue;
};

}  // namespace

TEST_F(RenderQueueTest, OneBatchPerMeshWhateverTheMaterialColour) {
    auto& lib = ModelLibrary::Get();
    for (int i = 0; i < 12; ++i) {
        Add("car/sedan/1x2", lib.GetMaterial(i % 2 ? "paint/#FF0000" : "paint/#00FF00"),
            {i * 1.0f - 6, 0, 0});
        Add("car/jeep/1x3", lib.GetMaterial("paint/#0000FF"), {i * 1.0f - 6, 0, 3});
    }
    Add("obstacle/city/0", lib.GetMaterial("lit"), {0, 0, -3});
    queue.Build(&scene, ViewProjection(), Vec4(0, 0, 0, 50));
    ASSERT_EQ(queue.Batches().size(), 3u);
    const RenderBatch* sedans = BatchOf(queue, lib.Find("car/sedan/1x2").get());
    ASSERT_TRUE(sedans);
    EXPECT_EQ(sedans->count, 12u);
    EXPECT_EQ(sedans->shadowCount, 0u);  // casters go to the merged shadow stream
    // Each instance keeps its own paint (linear).
    int red = 0, green = 0;
    for (std::uint32_t i = 0; i < sedans->count; ++i) {
        const Vec4 p = queue.Instances()[sedans->first + i].paint;
        red += p.r > 0.9f && p.g < 0.1f;
        green += p.g > 0.9f && p.r < 0.1f;
    }
    EXPECT_EQ(red, 6);
    EXPECT_EQ(green, 6);
    // Every caster shares one shadow draw, in world space.
    EXPECT_EQ(queue.ShadowBatchCount(), 1);
    const size_t tris = 12 * lib.Find("car/sedan/1x2")->Indices().size() +
                        12 * lib.Find("car/jeep/1x3")->Indices().size() +
                        lib.Find("obstacle/city/0")->Indices().size();
    EXPECT_EQ(queue.CasterIndices().size(), tris);
    float maxX = -1e9f;
    for (const Vec3& p : queue.CasterPositions()) maxX = std::max(maxX, p.x);
    EXPECT_GT(maxX, 5.0f);  // the car placed at x = 5 is there, moved
}

TEST(SrgbToLinearTest, MatchesTheFormulaAcrossTheRangeAndOutsideIt) {
    float worst = 0;
    for (int i = 0; i <= 100000; ++i) {
        const float c = static_cast<float>(i) / 100000.0f;
        const float exact = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        worst = std::max(worst, std::abs(SrgbToLinear(c) - exact));
    }
    EXPECT_LT(worst, 1e-6f);
    EXPECT_FLOAT_EQ(SrgbToLinear(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(SrgbToLinear(0.0f), 0.0f);
    EXPECT_NEAR(SrgbToLinear(2.0f), std::pow(2.055f / 1.055f, 2.4f), 1e-5f);  // HDR values
}

// The first values live inside the block, later ones past it: every one is found, set again
// in place, carried by copies and gone after Clear, wherever it lives.
TEST(MaterialPropertyBlockTest, ValuesInsideAndPastTheInlineRoomBehaveAlike) {
    for (const int n : {1, 7, 8, 9, 20}) {
        SCOPED_TRACE(n);
        MaterialPropertyBlock b;
        for (int i = 0; i < n; ++i) b.SetFloat(100 + i, static_cast<float>(i));
        b.SetFloat(100 + n - 1, -1.0f);  // the last one again: replaced, not added
        const MaterialPropertyBlock copy = b;
        for (int i = 0; i < n; ++i) {
            const float want = i == n - 1 ? -1.0f : static_cast<float>(i);
            EXPECT_EQ(b.GetFloat(100 + i, 99.0f), want) << i;
            EXPECT_EQ(copy.GetFloat(100 + i, 99.0f), want) << i;
        }
        EXPECT_FALSE(b.Has(100 + n));
        EXPECT_EQ(copy.Stamp(), b.Stamp());
        b.Clear();
        EXPECT_TRUE(b.IsEmpty());
        for (int i = 0; i < n; ++i) EXPECT_FALSE(b.Has(100 + i));
        b.SetFloat(100, 5.0f);
        EXPECT_EQ(b.GetFloat(100), 5.0f);
        EXPECT_FALSE(b.Has(101)) << "no value survives a Clear";
    }
}

TEST_F(RenderQueueTest, BlockOverridesBeatMaterialDefaults) {
    auto m = ModelLibrary::Get().GetMaterial("paint/#336699")->Clone("with defaults");
    m->properties.SetFloat("_GrayscaleIntensity", 0.25f);
    m->properties.SetVector("_Tiling", Vec4(3, 1, 0, 0));
    Add("car/sedan/1x2", m, {-2, 0, 0});
    MeshRenderer* custom = Add("car/sedan/1x2", m, {2, 0, 0});
    MaterialPropertyBlock block;
    custom->GetPropertyBlock(block);
    block.SetColor("_Albedo", Color(0.4f, 0.4f, 0.4f, 0.4f));
    block.SetFloat("_GrayscaleIntensity", 1.0f);
    block.SetColor("_SwappableColor", Color(1, 0, 0));
    block.SetColor("_Tint", Color(1, 1, 1, 0.5f));
    custom->SetPropertyBlock(block);
    queue.Build(&scene, ViewProjection(), Vec4(0, 0, 0, 50));
    ASSERT_EQ(queue.Instances().size(), 2u);
    const InstanceData* a = &queue.Instances()[0];
    const InstanceData* b = &queue.Instances()[1];
    if (a->model[3].x > 0) std::swap(a, b);
    EXPECT_FLOAT_EQ(a->params.x, 0.25f);  // material default
    EXPECT_FLOAT_EQ(a->params.z, 3.0f);
    EXPECT_FLOAT_EQ(a->albedo.r, 0.0f);
    EXPECT_NEAR(a->paint.b, SrgbToLinear(0x99 / 255.0f), 1e-4f);
    EXPECT_FLOAT_EQ(b->params.x, 1.0f);  // the renderer's own block wins
    EXPECT_FLOAT_EQ(b->albedo.g, 0.4f);
    EXPECT_FLOAT_EQ(b->paint.r, 1.0f);
    EXPECT_FLOAT_EQ(b->paint.b, 0.0f);
    EXPECT_FLOAT_EQ(b->tint.a, 0.5f);
}

// Instance colours are kept from one build to the next: every change of the renderer's block,
// of the material's defaults or base colour, or of the material itself shows in the next build.
TEST_F(RenderQueueTest, InstanceColoursFollowEveryChangeBetweenBuilds) {
    auto m = ModelLibrary::Get().GetMaterial("paint/#336699")->Clone("mine");
    auto other = ModelLibrary::Get().GetMaterial("paint/#336699")->Clone("other");
    other->baseColor = Color(0, 1, 0);
    MeshRenderer* r = Add("car/sedan/1x2", m, {0, 0, 0});
    auto paint = [&] {
        queue.Build(&scene, ViewProjection(), Vec4(0, 0, 0, 50));
        EXPECT_EQ(queue.Instances().size(), 1u);
        return queue.Instances().empty() ? Vec4(-1) : queue.Instances()[0].paint;
    };
    auto tint = [&] { return queue.Instances().empty() ? Vec4(-1) : queue.Instances()[0].tint; };
    const Vec4 blue = LinearColor(m->baseColor);
    EXPECT_EQ(paint(), blue);
    EXPECT_EQ(paint(), blue);  // kept

    MaterialPropertyBlock block;
    block.SetColor("_SwappableColor", Color(1, 0, 0));
    r->SetPropertyBlock(block);
    EXPECT_EQ(paint(), Vec4(1, 0, 0, 1));
    block.SetColor("_SwappableColor", Color(0.5f, 0.5f, 0.5f));
    r->SetPropertyBlock(block);
    EXPECT_EQ(paint(), LinearColor(Color(0.5f, 0.5f, 0.5f)));
    r->SetPropertyBlock(MaterialPropertyBlock());
    EXPECT_EQ(paint(), blue);

    m->baseColor = Color(0.2f, 0.4f, 0.6f);
    EXPECT_EQ(paint(), LinearColor(m->baseColor));
    m->properties.SetColor("_Tint", Color(0.5f, 0.5f, 0.5f, 1));
    paint();
    EXPECT_EQ(tint(), LinearColor(Color(0.5f, 0.5f, 0.5f, 1)));
    m->properties.Clear();
    paint();
    EXPECT_EQ(tint(), Vec4(1));
    r->SetSharedMaterial(other);
    EXPECT_EQ(paint(), Vec4(0, 1, 0, 1));
}

TEST_F(RenderQueueTest, CullsOutsideTheViewButKeepsShadowCasters) {
    auto& lib = ModelLibrary::Get();
    Add("obstacle/city/1", lib.GetMaterial("lit"), {0, 0, 0});
    Add("obstacle/city/1", lib.GetMaterial("lit"),
        {0, 0, -40});  // behind the camera, near the light
    Add("obstacle/city/1", lib.GetMaterial("lit"), {500, 0, 500});  // far away from both
    MeshRenderer* hidden = Add("obstacle/city/1", lib.GetMaterial("lit"), {1, 0, 0});
    hidden->SetEnabled(false);
    MeshRenderer* popping = Add("obstacle/city/1", lib.GetMaterial("lit"), {2, 0, 0});
    popping->GetTransform()->SetLocalScale(Vec3(0));  // pooled copy waiting for its bounce-in
    queue.Build(&scene, ViewProjection(), Vec4(0, 0, 0, 60));
    ASSERT_EQ(queue.Batches().size(), 1u);
    EXPECT_EQ(queue.Batches()[0].count, 1u);
    // Two casters in the merged shadow stream: the visible one and the one behind.
    EXPECT_EQ(queue.CasterIndices().size(), 2 * lib.Find("obstacle/city/1")->Indices().size());
}

TEST_F(RenderQueueTest, CullingMaskSkipsLayersTheCameraDoesNotDraw) {
    auto& lib = ModelLibrary::Get();
    Add("obstacle/city/2", lib.GetMaterial("lit"), {0, 0, 0});
    MeshRenderer* onUiLayer = Add("obstacle/city/2", lib.GetMaterial("lit"), {1, 0, 0});
    onUiLayer->GetGameObject()->SetLayer(5);
    queue.Build(&scene, ViewProjection(), Vec4(0, 0, 0, 60), ~(1u << 5));
    ASSERT_EQ(queue.Batches().size(), 1u);
    EXPECT_EQ(queue.Batches()[0].count, 1u);
    queue.Build(&scene, ViewProjection(), Vec4(0, 0, 0, 60));
    EXPECT_EQ(queue.Batches()[0].count, 2u);
}

TEST_F(RenderQueueTest, StaticRenderersMergeAndRebuildOnlyWhenOneMoves) {
    auto& lib = ModelLibrary::Get();
    std::vector<MeshRenderer*> pieces;
    for (int i = 0; i < 5; ++i) {
        pieces.push_back(Add("env/city/block_a", lib.GetMaterial("lit"), {i * 6.0f - 12, 0, 8}));
        pieces.push_back(Add("env/city/road", lib.GetMaterial("lit"), {i * 6.0f - 12, 0, 2}));
    }
    for (auto* p : pieces) p->isStatic = true;
    Add("car/sedan/1x2", lib.GetMaterial("lit"), {0, 0, 0});
    queue.Build(&scene, ViewProjection(), Vec4(0, 0, 0, 80));
    EXPECT_EQ(queue.Batches().size(), 2u);  // one merged backdrop + the car
    EXPECT_EQ(queue.StaticRebuilds(), 1);
    const int expected = 5 * (lib.Find("env/city/block_a")->TriangleCount() +
                              lib.Find("env/city/road")->TriangleCount());
    int merged = 0;
    for (const auto& b : queue.Batches()) {
        if (b.mesh->Name() == "static") merged = b.mesh->TriangleCount();
    }
    EXPECT_EQ(merged, expected);
    queue.Build(&scene, ViewProjection(), Vec4(0, 0, 0, 80));
    EXPECT_EQ(queue.StaticRebuilds(), 1);  // nothing moved
    pieces[3]->GetTransform()->SetPosition({0, 0, 30});
    queue.Build(&scene, ViewProjection(), Vec4(0, 0, 0, 80));
    EXPECT_EQ(queue.StaticRebuilds(), 2);
    pieces[4]->GetGameObject()->SetActive(false);
    queue.Build(&scene, ViewProjection(), Vec4(0, 0, 0, 80));
    EXPECT_EQ(queue.StaticRebuilds(), 3);
}

TEST_F(RenderQueueTest, LargestLevelDrawsInUnderSixtyCalls) {
    demo::DemoScene demo;
    demo.Build(demo::DemoOptions{});
    EXPECT_EQ(demo.cars.size(), 40u);
    EXPECT_EQ(demo.obstacles.size(), 20u);
    auto renderer = CreateNullRenderer(720, 1280);
    for (int i = 0; i < 3; ++i) {
        Step();
        renderer->Render(&scene, *demo.camera, &demo.Ui());
    }
    const RenderStats& s = renderer->Stats();
    EXPECT_LT(s.drawCalls, 60);
    EXPECT_GT(s.instances, 60);  // cars, obstacles, pedestrians, props all drawn
    EXPECT_GT(s.triangles, 50000);
    EXPECT_GE(s.uiDrawCalls, 1);
}

namespace {
// Casters in the moving and the still stream, in cars.
using Streams = std::pair<size_t, size_t>;
}  // namespace

// Split still casters: a caster joins the still stream once its matrix is the one it had at
// the last Build, leaves it the frame it moves, and the still stream is rebuilt (and its key
// changes) only when its content does. Every caster is in exactly one of the two streams.
TEST_F(RenderQueueTest, StillCastersSplitFromMovingOnesAndRebuildOnlyOnChange) {
    auto& lib = ModelLibrary::Get();
    const auto& sedan = lib.Find("car/sedan/1x2")->Indices();
    std::vector<MeshRenderer*> cars;
    for (int i = 0; i < 4; ++i)
        cars.push_back(Add("car/sedan/1x2", lib.GetMaterial("paint/#FF0000"), {i * 2.0f, 0, 0}));
    queue.SetSplitStillCasters(true);
    const auto build = [&] { queue.Build(&scene, ViewProjection(), Vec4(0, 0, 0, 50)); };
    const auto streams = [&] {
        return Streams{queue.CasterIndices().size() / sedan.size(),
                       queue.StillCasterIndices().size() / sedan.size()};
    };
    build();
    EXPECT_EQ(streams(), Streams(4, 0)) << "no earlier pose: all moving";
    build();
    EXPECT_EQ(streams(), Streams(0, 4));
    const std::uint64_t parked = queue.StillCasterKey();
    const int rebuilds = queue.StillCasterRebuilds();
    build();
    EXPECT_EQ(queue.StillCasterKey(), parked);
    EXPECT_EQ(queue.StillCasterRebuilds(), rebuilds) << "nothing changed";

    Transform& t = *cars[1]->GetTransform();
    t.SetPosition(t.Position() + Vec3(0, 0, 0.5f));
    build();
    EXPECT_EQ(streams(), Streams(1, 3));
    EXPECT_NE(queue.StillCasterKey(), parked);
    float minZ = 1e9f;
    for (const Vec3& p : queue.CasterPositions()) minZ = std::min(minZ, p.z);
    EXPECT_GT(minZ, -2.0f);
    const std::uint64_t sliding = queue.StillCasterKey();
    const int slidingRebuilds = queue.StillCasterRebuilds();
    t.SetPosition(t.Position() + Vec3(0, 0, 0.5f));
    build();
    EXPECT_EQ(streams(), Streams(1, 3));
    EXPECT_EQ(queue.StillCasterKey(), sliding) << "the same three are parked";
    EXPECT_EQ(queue.StillCasterRebuilds(), slidingRebuilds);
    build();
    EXPECT_EQ(streams(), Streams(0, 4)) << "stopped: it joins the still ones";
    EXPECT_NE(queue.StillCasterKey(), parked) << "it stopped somewhere else";

    // A removed caster leaves the still stream at once.
    cars[3]->GetGameObject()->SetActive(false);
    build();
    EXPECT_EQ(streams(), Streams(0, 3));
    // Off: one stream again.
    queue.SetSplitStillCasters(false);
    build();
    EXPECT_EQ(streams(), Streams(3, 0));
    EXPECT_EQ(queue.StillCasterKey(), 0u);
}
