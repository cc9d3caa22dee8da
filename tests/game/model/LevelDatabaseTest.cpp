/*
 * Checks loading of the level database and of the tutorials that refer to its levels, mostly with
 * small JSON files in a temporary content folder. The catalogue text lists the level files, level
 * records refer to catalogue entries by number, and tutorials refer to levels by number; loading
 * turns those numbers into pointers. Tests of valid data share a fixture, while the broken cases
 * edit the same text in one spot and look for the place and value in the error message. Files have
 * to be written before Load, and tutorials need a loaded database.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "engine/core/Resources.h"
#include "game/model/EaseType.h"
#include "game/model/LevelDataError.h"
#include "game/model/LevelDatabase.h"
#include "game/model/TutorialDatabase.h"
#include "support/AssertCapture.h"
#include "support/TempContent.h"

namespace {

using testing_support::TempContent;

// A small valid database: ten obstacle kinds (9 the marker), two car kinds, one level file.
std::string Catalogues(const std::string& levelFiles = R"(["levels/a"])") {
    // Builds 14 reward days. Indices 6 and 13 (i % 7 == 6) are skins without a RewardIndex, which
    // exercises its default; the other twelve are coins with index 50.
    std::string days;
    for (int i = 0; i < 14; ++i) {
        days += std::string(i ? "," : "") + (i % 7 == 6
                                                 ? R"({"RewardType": "Skin"})"
                                                 : R"({"RewardType": "Coin", "RewardIndex": 50})");
    }
    // The position in each array is the kind number that level records use, so Gate must stay at 7
    // and Pedestrian at 9. The broken cases search this text literally, so a change in spacing or
    // spelling here can stop their replacements from matching.
    return R"({"obstacles": [
      {"name": "Cone", "size": [1, 1]}, {"name": "Bollard", "size": [1, 1]},
      {"name": "Planter", "size": [1, 2]}, {"name": "Barrier", "size": [1, 3]},
      {"name": "Bench", "size": [1, 2]}, {"name": "Dumpster", "size": [2, 2]},
      {"name": "Fence", "size": [1, 4]},
      {"name": "Gate", "size": [1, 1], "isMoving": true, "movementData": [
        {"easeFunction": "QuadOut", "duration": 0.5, "position": [0, 1, 0], "isInteractable": false},
        {"easeFunction": 4, "duration": 0.5, "position": [0, 0, 0], "isInteractable": true}]},
      {"name": "Kiosk", "size": [2, 3]}, {"name": "Pedestrian", "size": [1, 1]}],
    "movableObjects": [{"name": "Car", "index": 0, "size": [1, 2]}, {"name": "Van", "index": 1, "size": [1, 3]}],
    "Palette": [{"name": "Red", "color": "#FF0000"}, {"name": "Blue", "color": "#0000FF"}],
    "GrayMaterial": {"name": "Gray", "color": "#808080"},
    "challengeRewardDatas": [)" +
           days + R"(],
    "levelFiles": )" +
           levelFiles + "}";
}

// Car and obstacle records are [kind, x, y, angle]: [0, 2, 4, 90] is a Car at (2, 4) turned by 90.
// The second level leaves out its size and holds two Pedestrian markers, at (3, 3) and (5, 5),
// plus a Cone. Only the first marker shares a cell with a way point.
constexpr const char* LEVELS = R"({"levels": [
  {"size": [4, 5], "movableObjects": [[0, 2, 4, 90], [1, 1, 1, 0]], "obstacles": [], "wayPoints": []},
  {"movableObjects": [[0, 0, 0, 0]], "obstacles": [[9, 3, 3, 0], [9, 5, 5, 0], [0, 1, 1, 0]],
   "wayPoints": [[3, 3], [3, 6]]}
]})";

// Gives each test a freshly loaded two-level database and a content folder that stays writable, so
// a test can add further assets such as tutorials.
class FixtureDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        // Both files must exist before Load, because the catalogue text names levels/a as its
        // level file.
        content.Write("LevelDatabase", Catalogues());
        content.Write("levels/a", LEVELS);
        db = LevelDatabase::Load();
    }
    // Declared before db, so the folder is set up first and removed only after the database is
    // destroyed.
    TempContent content;
    std::unique_ptr<LevelDatabase> db;
};

TEST_F(FixtureDatabase, GettersReturnNullOutOfRange) {
    // Stops the test on a wrong count, since the index checks below assume exactly two levels.
    ASSERT_EQ(db->LevelsCount(), 2);
    EXPECT_EQ(db->ObstaclesCount(), 10);
    EXPECT_EQ(db->MovableObjectsCount(), 2);
    EXPECT_NE(db->GetLevel(0), nullptr);
    EXPECT_NE(db->GetLevel(1), nullptr);
    // Covers a negative index, the first one past the end and one far beyond it.
    for (int i : {-1, 2, 1000}) EXPECT_EQ(db->GetLevel(i), nullptr) << i;
    for (int i : {-1, 10}) EXPECT_EQ(db->GetObstacle(i), nullptr) << i;
    for (int i : {-1, 2}) EXPECT_EQ(db->GetMovableObject(i), nullptr) << i;
}

TEST_F(FixtureDatabase, RecordsPointAtTheirCatalogueEntries) {
    const Level& first = *db->GetLevel(0);
    EXPECT_EQ(first.Size(), glm::ivec2(4, 5));
    ASSERT_EQ(first.MovableObjects().size(), 2u);
    // Compares addresses: a record refers to the catalogue entry itself, not to an equal copy.
    EXPECT_EQ(first.MovableObjects()[0].MovableObject(), db->GetMovableObject(0));
    EXPECT_EQ(first.MovableObjects()[1].MovableObject(), db->GetMovableObject(1));
    EXPECT_EQ(first.MovableObjects()[0].Position(), glm::ivec2(2, 4));
    EXPECT_EQ(first.MovableObjects()[0].Angle(), 90);
    // A level without a size gets the default 15x15.
    EXPECT_EQ(db->GetLevel(1)->Size(), glm::ivec2(15, 15));
    // Catalogue details the renderer and pools need.
    EXPECT_EQ(db->GetObstacle(7)->name, "Gate");
    EXPECT_TRUE(db->GetObstacle(7)->isMoving);
    ASSERT_EQ(db->GetObstacle(7)->movementData.size(), 2u);
    // The Gate's first movement gives its ease by name and the second by the number 4; both end up
    // as the same kind of integer.
    EXPECT_EQ(db->GetObstacle(7)->movementData[0].easeFunction,
              static_cast<int>(EaseType::QuadOut));
    EXPECT_EQ(db->GetObstacle(7)->movementData[1].easeFunction,
              static_cast<int>(EaseType::CubicIn));
    // #0000FF has no alpha digits, and the parsed colour is fully opaque.
    EXPECT_EQ(db->Palette[1].color, engine::Color(0, 0, 1, 1));
    EXPECT_EQ(db->GrayMaterial.name, "Gray");
    ASSERT_EQ(db->challengeRewardDatas.size(), 14u);
    EXPECT_EQ(db->challengeRewardDatas[6].RewardType, RewardType::Skin);
    EXPECT_EQ(db->challengeRewardDatas[6].RewardIndex, 1);  // default
    EXPECT_EQ(db->challengeRewardDatas[7].RewardIndex, 50);
}

// A marker is recognised by its catalogue entry, number 9, and not by its size or by standing on a
// way point: the marker at (5, 5) counts although no way point is there.
TEST_F(FixtureDatabase, EveryRecordOfEntryNineIsAMarker) {
    const Level& level = *db->GetLevel(1);
    ASSERT_EQ(level.ObstaclesCount(), 3);
    EXPECT_TRUE(db->IsPedestrianMarker(level.GetObstacle(0)));
    EXPECT_TRUE(db->IsPedestrianMarker(level.GetObstacle(1)));
    // Same size as the marker kind, but another kind: an obstacle.
    EXPECT_FALSE(db->IsPedestrianMarker(level.GetObstacle(2)));
    EXPECT_EQ(level.GetObstacle(0).Obstacle(), db->GetObstacle(9));
    // Only the marker on way point 0 stands where a pedestrian is placed.
    int onFirstWayPoint = 0;
    for (const auto& o : level.obstacles) {
        // The condition adds 1 or 0. Way point 0 is (3, 3), so the marker there adds 1, the marker
        // at (5, 5) adds 0 and the Cone adds 0.
        onFirstWayPoint += db->IsPedestrianMarker(o) && o.Position() == level.WayPoints()[0];
    }
    EXPECT_EQ(onFirstWayPoint, 1);
}

TEST_F(FixtureDatabase, GetObstacleReturnsACopy) {
    const Level& level = *db->GetLevel(1);
    ObstacleData copy = level.GetObstacle(2);
    // Changing the copy must leave the level's own record at (1, 1).
    copy.position = {9, 9};
    EXPECT_EQ(level.GetObstacle(2).Position(), glm::ivec2(1, 1));
}

// An index outside a level's obstacles or a tutorial's steps is a programmer error: fatal under
// test; a release build logs it and hands out an empty record.
TEST_F(FixtureDatabase, AnIndexOutsideTheRecordsIsAProgrammerError) {
    const Level& level = *db->GetLevel(1);
    // EXPECT_DEATH runs the call in a child process, so this test carries on afterwards. The
    // expected text is a regular expression, hence the escaped parentheses. Index 3 is the first
    // one past the three obstacles.
    EXPECT_DEATH(level.GetObstacle(3), "GetObstacle\\(3\\) of a level of 3 obstacles");
    EXPECT_DEATH(level.GetObstacle(-1), "GetObstacle\\(-1\\)");
    TutorialInfo tutorial;
    EXPECT_DEATH(tutorial.GetStep(0), "GetStep\\(0\\) of a tutorial of 0 steps");

    // From here on a failed assert is recorded instead of ending the process, so this object must
    // come after the death checks. The two calls below then return empty records and leave one
    // failure each.
    testing_support::ReleaseAsserts asserts;
    EXPECT_EQ(level.GetObstacle(3).Obstacle(), nullptr);
    EXPECT_EQ(tutorial.GetStep(0).CarId(), TutorialInfo::TutorialStep{}.CarId());
    EXPECT_EQ(asserts.failures.size(), 2u);
}

TEST_F(FixtureDatabase, TutorialsAreFoundByLevelIdentity) {
    content.Write("TutorialDatabase", R"({"tutorials": [
        {"level": 0, "steps": [{"carId": 1, "direction": "Top"}, {"carId": 0, "direction": 2}]}]})");
    // Tutorials are loaded against a given database because their level numbers are resolved to
    // that database's Level objects.
    auto tutorials = TutorialDatabase::Load(*db);
    const TutorialInfo* t = tutorials->GetTutorial(db->GetLevel(0));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Level(), db->GetLevel(0));
    ASSERT_EQ(t->StepsCount(), 2);
    EXPECT_EQ(t->GetStep(0).CarId(), 1);
    // Directions may be written as names or numbers: "Top" is matched by name, and 2 becomes
    // Right.
    EXPECT_EQ(t->GetStep(0).Direction(), TutorialInfo::SwipeDirection::Top);
    EXPECT_EQ(t->GetStep(1).Direction(), TutorialInfo::SwipeDirection::Right);
    EXPECT_EQ(tutorials->GetTutorial(db->GetLevel(1)), nullptr);
    // A null level is a valid question with the answer "no tutorial".
    EXPECT_EQ(tutorials->GetTutorial(nullptr), nullptr);
    // A copy of a level is another level: identity, not equal contents, finds a tutorial.
    Level copy = *db->GetLevel(0);
    EXPECT_EQ(tutorials->GetTutorial(&copy), nullptr);
}

// Two records are equal when car, position and angle all match. The angle is compared as written:
// -270 and 90 describe the same turn, yet the records differ.
TEST(MovableObjectData, ComparesAndHashesByValue) {
    MovableObject car{"Car", 0, {1, 2}, 0}, van{"Van", 1, {1, 3}, 1};
    const MovableObjectData a{&car, {1, 2}, 90};
    EXPECT_EQ(a, (MovableObjectData{&car, {1, 2}, 90}));
    EXPECT_NE(a, (MovableObjectData{&van, {1, 2}, 90}));
    EXPECT_NE(a, (MovableObjectData{&car, {2, 1}, 90}));
    EXPECT_NE(a, (MovableObjectData{&car, {1, 2}, -270}));
    // Three records go in and two of them are equal, so the set keeps 2. This needs equal records
    // to have equal hashes as well as to compare equal.
    std::unordered_set<MovableObjectData> set{a, {&car, {1, 2}, 90}, {&van, {1, 2}, 90}};
    EXPECT_EQ(set.size(), 2u);
}

// Converting a number to its name and back must give the same number, which also shows that no two
// eases share a name. An unknown number gives an empty name, and an unknown name gives nullopt.
TEST(EaseType, NamesAndNumbersRoundTrip) {
    for (int i = 0; i < EASE_TYPE_COUNT; ++i) {
        EXPECT_EQ(EaseTypeFromName(EaseTypeName(i)), i) << i;
    }
    EXPECT_EQ(EaseTypeName(31), "");
    EXPECT_EQ(EaseTypeFromName("QuadInOut"), std::nullopt);  // the list spells it QuadOutIn
    EXPECT_EQ(EaseTypeFromName("BounceInOut"), 30);
}

// Broken data: each case breaks one thing and names what the message must show.
struct BrokenCase {
    // Becomes the suffix of the test name, so it must be unique in the table and use only letters
    // and digits, as GoogleTest requires.
    const char* name;
    std::string catalogues;  // database asset text
    std::string levels;      // level file text
    // Fragments that must all appear in the error message, in no particular order.
    std::vector<std::string> mentions;
};

// Replaces the first occurrence only. A missing search text is reported as a failure and the input
// comes back unchanged, so a case cannot silently run on valid data.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class BrokenData : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenData, FailsNamingFileRecordFieldAndValue) {
    const BrokenCase& c = GetParam();
    TempContent content;
    content.Write("LevelDatabase", c.catalogues);
    content.Write("levels/a", c.levels);
    try {
        LevelDatabase::Load();
        // Reached only if Load did not throw; FAIL then leaves the test, so TryLoad is not
        // checked.
        FAIL() << "loaded broken data";
    } catch (const LevelDataError& e) {
        const std::string message = e.what();
        for (const auto& m : c.mentions)
            EXPECT_NE(message.find(m), std::string::npos) << "'" << m << "' not in: " << message;
    }
    // The logging form returns null instead of throwing.
    EXPECT_EQ(LevelDatabase::TryLoad(), nullptr);
}

const std::string L = LEVELS;
// Each case damages one of the two files and keeps the other valid, so the error can only come
// from that change. Records are named by their zero-based place: replacing "[0, 1, 1, 0]" hits the
// third obstacle of the second level, reported as level index 1, obstacles[2]. Removing the Cone
// leaves 9 obstacle kinds, and removing the first coin day leaves 13 days. Giving the Van the
// Car's size must name both entries, and levels/b is listed but not written.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenData,
    ::testing::Values(
        BrokenCase{"UnknownCarKind",
                   Catalogues(),
                   Replace(L, "[1, 1, 1, 0]", "[7, 1, 1, 0]"),
                   {"levels/a.json", "level index 0", "movableObjects[1]", "\"kind\"", "7"}},
        BrokenCase{"BadAngle",
                   Catalogues(),
                   Replace(L, "[1, 1, 1, 0]", "[1, 1, 1, 45]"),
                   {"level index 0", "movableObjects[1]", "\"angle\"", "45"}},
        BrokenCase{"UnknownObstacleKind",
                   Catalogues(),
                   Replace(L, "[0, 1, 1, 0]", "[10, 1, 1, 0]"),
                   {"level index 1", "obstacles[2]", "\"kind\"", "10"}},
        BrokenCase{"ShortRecord",
                   Catalogues(),
                   Replace(L, "[0, 1, 1, 0]", "[0, 1, 1]"),
                   {"level index 1", "obstacles[2]", "[0,1,1]"}},
        BrokenCase{"TextCoordinate",
                   Catalogues(),
                   Replace(L, "[0, 0, 0, 0]", "[0, \"a\", 0, 0]"),
                   {"level index 1", "movableObjects[0]", "\"x\"", "\"a\""}},
        BrokenCase{"MissingCars",
                   Catalogues(),
                   Replace(L, "\"movableObjects\": [[0, 0, 0, 0]], ", ""),
                   {"level index 1", "\"movableObjects\"", "missing"}},
        BrokenCase{"BadWayPoint",
                   Catalogues(),
                   Replace(L, "[3, 6]", "[3]"),
                   {"level index 1", "wayPoints[1]", "[3]"}},
        BrokenCase{"BadSize",
                   Catalogues(),
                   Replace(L, "[4, 5]", "[0, 5]"),
                   {"level index 0", "\"size\"", "[0,5]"}},
        BrokenCase{"NineObstacleKinds",
                   Replace(Catalogues(), R"({"name": "Cone", "size": [1, 1]}, )", ""),
                   L,
                   {"LevelDatabase.json", "\"obstacles\"", "9 entries"}},
        BrokenCase{"TwoCarKindsOfOneSize",
                   Replace(Catalogues(), "\"index\": 1, \"size\": [1, 3]",
                           "\"index\": 1, \"size\": [1, 2]"),
                   L,
                   {"movableObjects[1]", "\"size\"", "[1,2]", "movableObjects[0]"}},
        BrokenCase{"BadColour",
                   Replace(Catalogues(), "#0000FF", "blue"),
                   L,
                   {"Palette[1]", "\"color\"", "\"blue\""}},
        BrokenCase{"BadEase",
                   Replace(Catalogues(), "\"QuadOut\"", "\"Wobble\""),
                   L,
                   {"obstacles[7]", "movementData[0]", "\"easeFunction\"", "\"Wobble\""}},
        BrokenCase{"ShortCalendar",
                   Replace(Catalogues(), R"({"RewardType": "Coin", "RewardIndex": 50},)", ""),
                   L,
                   {"\"challengeRewardDatas\"", "13 entries"}},
        BrokenCase{"BadRewardType",
                   Replace(Catalogues(), R"("RewardType": "Skin")", R"("RewardType": "Gem")"),
                   L,
                   {"challengeRewardDatas[6]", "\"RewardType\"", "\"Gem\""}},
        BrokenCase{"MissingLevelFile",
                   Catalogues(R"(["levels/a", "levels/b"])"),
                   L,
                   {"levels/b.json", "missing"}},
        BrokenCase{"LevelFileNotJson",
                   Catalogues(),
                   "{\"levels\": [",
                   {"levels/a.json", "not valid JSON"}}),
    [](const auto& info) { return info.param.name; });

TEST(BrokenTutorials, NameTutorialStepFieldAndValue) {
    TempContent content;
    content.Write("LevelDatabase", Catalogues());
    content.Write("levels/a", LEVELS);
    // The database is valid and loaded once; only the tutorial text changes between cases.
    auto db = LevelDatabase::Load();
    struct Case {
        std::string text;
        std::vector<std::string> mentions;
    };
    // The database has two levels, so level 5 does not exist. Level 0 has two cars, numbered 0 and
    // 1, so carId 2 is one too many. "Up" is not a direction name, and 4 is outside the direction
    // numbers.
    const Case cases[] = {
        {R"({"tutorials": [{"level": 5, "steps": []}]})", {"tutorials[0]", "\"level\"", "5"}},
        {R"({"tutorials": [{"level": 0, "steps": [{"carId": 2, "direction": "Top"}]}]})",
         {"tutorials[0]", "steps[0]", "\"carId\"", "2"}},
        {R"({"tutorials": [{"level": 0, "steps": [{"carId": 0, "direction": "Up"}]}]})",
         {"steps[0]", "\"direction\"", "\"Up\""}},
        {R"({"tutorials": [{"level": 0, "steps": [{"carId": 0, "direction": 4}]}]})",
         {"steps[0]", "\"direction\"", "4"}},
    };
    for (const auto& c : cases) {
        // Overwrites the previous case and clears cached assets, without which Load could see the
        // earlier text.
        content.Write("TutorialDatabase", c.text);
        try {
            TutorialDatabase::Load(*db);
            // Records the failure and moves on, so one accepted text does not hide the results of
            // the others.
            ADD_FAILURE() << "loaded " << c.text;
        } catch (const LevelDataError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("TutorialDatabase.json"), std::string::npos) << message;
            for (const auto& m : c.mentions)
                EXPECT_NE(message.find(m), std::string::npos) << m << " not in " << message;
        }
    }
}

TEST(ShippedDatabase, LoadsWithItsCatalogues) {
    // Points at the real content folder, so this test depends on the assets there and not on the
    // fixture text.
    engine::Resources::SetContentRoot(UNPARK_CONTENT_DIR);
    auto db = LevelDatabase::Load();
    ASSERT_NE(db, nullptr);
    // A lower bound, so adding levels does not break the test, while the obstacle kinds and reward
    // days below are exact counts.
    EXPECT_GE(db->LevelsCount(), 300);
    EXPECT_EQ(db->ObstaclesCount(), 10);
    EXPECT_EQ(db->GetObstacle(9)->name, "Pedestrian");
    EXPECT_EQ(db->challengeRewardDatas.size(), 14u);
    for (int i = 0; i < db->ObstaclesCount(); ++i) EXPECT_FALSE(db->GetObstacle(i)->name.empty());
    auto tutorials = TutorialDatabase::Load(*db);
    EXPECT_NE(tutorials->GetTutorial(db->GetLevel(0)), nullptr);
    // The last level must have no tutorial, which also shows that lookup does not fall back to
    // some other level's entry.
    EXPECT_EQ(tutorials->GetTutorial(db->GetLevel(db->LevelsCount() - 1)), nullptr);
}

}  // namespace
