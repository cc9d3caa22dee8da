// LevelPar: worked out as a level starts and read at its end; what is read must be the par of
// the level as it is then, also when the record was changed in place or cannot be read.
#include <gtest/gtest.h>

#include "game/model/Level.h"
#include "game/model/MovableObject.h"
#include "game/play/LevelPar.h"
#include "support/LogCapture.h"

namespace {

TEST(LevelParTest, ReadsTheParOfTheLevelAsItIsNotAsItWasPrepared) {
    MovableObject car{"Car", 0, {1, 2}, 0};
    Level level;
    level.size = {1, 6};
    level.movableObjects = {{&car, {0, 4}, 0}};  // rows 4-5, nose up: one swipe out
    LevelPar::Prepare(&level);
    EXPECT_EQ(LevelPar::Of(&level), 1);

    // Another car ahead of it, same record: the first backs out or the second leaves first.
    level.movableObjects.push_back({&car, {0, 1}, 0});
    EXPECT_EQ(LevelPar::Of(&level), 2);

    Level other = level;
    LevelPar::Prepare(&other);
    EXPECT_EQ(LevelPar::Of(&other), 2);
    other.movableObjects.pop_back();
    EXPECT_EQ(LevelPar::Of(&other), 1);
}

TEST(LevelParTest, ALevelThatIsNoBoardGivesNoParAndSaysWhyAtItsEnd) {
    MovableObject car{"Car", 0, {1, 2}, 0};
    Level level;
    level.size = {1, 3};
    level.movableObjects = {{&car, {0, 5}, 0}};  // off the grid
    testing_support::LogCapture log(engine::LogType::Warning);
    LevelPar::Prepare(&level);
    EXPECT_TRUE(log.Of(engine::LogType::Warning).empty()) << "the start stays quiet";
    EXPECT_EQ(LevelPar::Of(&level), -1);
    ASSERT_EQ(log.Of(engine::LogType::Warning).size(), 1u);
    EXPECT_NE(log.Of(engine::LogType::Warning)[0].find("cannot be read as a board"),
              std::string::npos);
}

}  // namespace
