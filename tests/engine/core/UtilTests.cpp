/*
 * Checks the engine's small helpers one by one: random numbers, hex colours, whole-file writes and
 * moves, cached JSON assets, rotation maths and the handling of large memory blocks. File tests
 * work in scratch folders, so they share nothing on disk. The maths tests run tables of inputs
 * with expected outputs. The memory test at the end differs from the others, as it tunes the
 * allocator of the whole process and depends on the exact order of its allocations.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Color.h"
#include "engine/core/FileUtil.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/ProcessMemory.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"
#include "support/TempContent.h"

using namespace engine;

namespace {

TEST(RandomTest, RangesAndDeterminism) {
    Rng a(42), b(42);
    // Equal seeds must give the same sequence draw by draw, not just similar statistics.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.NextU32(), b.NextU32());
    Rng r(7);
    // The bounds checks alone would pass for a generator that returned only 4 and 5. These flags
    // show that both ends, 3 and 6, really turn up.
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 10000; ++i) {
        const int v = r.Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7) << "integer range excludes max";
        sawMin |= v == 3;
        sawMaxMinusOne |= v == 6;
        // Float arguments pick the other overload, where the upper end is allowed, unlike the
        // integer one.
        const float f = r.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        const Vec2 p = r.InsideUnitCircle();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    // An empty integer range gives its lower bound, although the upper one is otherwise excluded.
    EXPECT_EQ(r.Range(5, 5), 5);
}

TEST(ColorTest, HexRoundTrip) {
    auto c = Color::FromHex("#FF8000");
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->r, 1.0f);
    // The hex pair 80 is 128, so the channel is 128/255, about 0.502. Converting back has to round
    // and not cut off, or a channel could come out one too low.
    EXPECT_NEAR(c->g, 128 / 255.0f, 1e-6);
    EXPECT_EQ(c->ToHex(), "#FF8000");
    EXPECT_FALSE(Color::FromHex("FF8000"));
    EXPECT_FALSE(Color::FromHex("#GG0000"));
    // Eight digits carry alpha in the last pair; with six digits there is none to read.
    EXPECT_NEAR(Color::FromHex("#00000080")->a, 128 / 255.0f, 1e-6);
}

TEST(FileUtilTest, AtomicWriteReplacesWholeFilesOnly) {
    const testing_support::ScratchDir dir;
    const auto file = dir / "sub" / "data.txt";
    ASSERT_TRUE(file::WriteAtomic(file, "first"));
    ASSERT_TRUE(file::WriteAtomic(file, "second version"));
    EXPECT_EQ(file::ReadAll(file).value(), "second version");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
    // A crash after the temporary was written but before the rename leaves the old file.
    std::ofstream(file.string() + ".tmp") << "torn";
    // The leftover temporary is ignored by the reader, which looks only at the final name.
    EXPECT_EQ(file::ReadAll(file).value(), "second version");
    std::string error;
    // /proc takes no new folders, not even from root, so the write fails whichever user runs the
    // tests.
    EXPECT_FALSE(file::WriteAtomic("/proc/unpark-no/such", "x", &error));
    EXPECT_FALSE(error.empty());
}

TEST(FileUtilTest, MoveAsideKeepsTheBytes) {
    const testing_support::ScratchDir dir;
    const auto file = dir / "SaveData.sav";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is moved.
    std::ofstream(file) << "garbage";
    const auto first = file::MoveAside(file);
    ASSERT_TRUE(first);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(file::ReadAll(*first).value(), "garbage");
    std::ofstream(file) << "again";
    const auto second = file::MoveAside(file);
    ASSERT_TRUE(second);
    // A repeated name would let the second damaged file overwrite the first one's bytes.
    EXPECT_NE(*first, *second);
}

TEST(ResourcesTest, JsonAssetsAreCachedAndErrorsNameTheFile) {
    testing_support::TempContent content;
    content.Write("Good", R"({"a": 1})");
    content.Write("Bad", "{not json");
    const auto* good = Resources::LoadJson("Good");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ((*good)["a"], 1);
    // The same pointer, not just equal content: the second call hands out the cached object.
    EXPECT_EQ(Resources::LoadJson("Good"), good);

    testing_support::LogCapture log;
    EXPECT_EQ(Resources::LoadJson("Bad"), nullptr);
    ASSERT_FALSE(log.lines.empty());
    // The message has to name the file with its extension, though the caller gave only "Bad".
    EXPECT_NE(log.lines.back().find("Bad.json"), std::string::npos);
    EXPECT_EQ(Resources::LoadJson("Missing"), nullptr);
    EXPECT_NE(log.lines.back().find("Missing"), std::string::npos);
    // Where LoadJson logs and returns null, RequireJson throws, for assets the caller cannot do
    // without.
    EXPECT_THROW(Resources::RequireJson("Missing"), ResourceError);
}

// A vector and what it becomes when turned by yaw degrees about the y axis.
struct YawCase {
    float yaw;
    Vec3 in, out;
};

TEST(MathTest, YawTurnsVectorsByTheConvention) {
    const YawCase cases[] = {
        {90, {0, 0, 1}, {1, 0, 0}},   {90, {1, 0, 0}, {0, 0, -1}},  {180, {0, 0, 1}, {0, 0, -1}},
        {270, {0, 0, 1}, {-1, 0, 0}}, {-90, {0, 0, 1}, {-1, 0, 0}},
    };
    for (const auto& c : cases) {
        // Positive yaw turns +z towards +x, so 90 takes (0,0,1) to (1,0,0). The direct function
        // and the quaternion on the next line must agree on this.
        EXPECT_TRUE(math::Approximately(math::RotateYaw(c.in, c.yaw), c.out)) << c.yaw;
        EXPECT_TRUE(math::Approximately(math::Yaw(c.yaw) * c.in, c.out)) << c.yaw;
    }
}

// Angles come back wrapped into one turn: -90 + 360 = 270, 450 - 360 = 90, and a pitch of -10
// reads as 350. Code that compares angles has to expect this form and not the value it set.
TEST(MathTest, EulerReadsBackInZeroTo360) {
    const std::pair<Vec3, Vec3> cases[] = {
        {{0, 90, 0}, {0, 90, 0}},  {{0, -90, 0}, {0, 270, 0}},   {{0, -180, 0}, {0, 180, 0}},
        {{0, 450, 0}, {0, 90, 0}}, {{10, 20, 30}, {10, 20, 30}}, {{-10, 0, 0}, {350, 0, 0}},
    };
    for (const auto& [in, out] : cases) {
        const Vec3 e = math::ToEuler(math::FromEuler(in));
        EXPECT_TRUE(math::Approximately(e, out))
            << in.x << "," << in.y << "," << in.z << " -> " << e.x << "," << e.y << "," << e.z;
    }
    // Halves go to the even neighbour, so 2.5 goes down to 2 and 3.5 goes up to 4.
    EXPECT_EQ(math::RoundHalfEven(2.5f), 2.0f);
    EXPECT_EQ(math::RoundHalfEven(3.5f), 4.0f);
    EXPECT_EQ(math::RoundHalfEven(-0.5f), -0.0f);
}

}  // namespace

// After a 16 MB block is freed glibc would keep every later block under 16 MB in the heap; once
// told, a 1 MB block still gets its own mapping (and goes back to the system when freed).
TEST(ProcessMemoryTest, LargeBlocksKeepTheirOwnMappingAfterAHugeFree) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "glibc's own allocator only";
#else
    // Has to come before the large block is freed, as that free is what would raise glibc's
    // threshold.
    engine::ProcessMemory::ReturnLargeBlocksOnFree();
    void* huge = std::malloc(16 << 20);
    ASSERT_NE(huge, nullptr);
    // The volatile write keeps the compiler from dropping the malloc and free as a pair without
    // effect.
    static_cast<volatile char*>(huge)[0] = 1;
    std::free(huge);
    // hblks counts the blocks that have their own mapping. It is read after the huge one is gone,
    // so the next allocation must raise it by exactly one.
    const auto before = mallinfo2().hblks;
    void* block = std::malloc(1 << 20);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(mallinfo2().hblks, before + 1) << "the 1 MB block is a mapping of its own";
    std::free(block);
    EXPECT_EQ(mallinfo2().hblks, before);
    EXPECT_GT(engine::ProcessMemory::PeakResidentKilobytes(), 1000);
#endif
}
