// LevelDatabase: every level in play order plus the catalogues they refer to (obstacle kinds,
// car kinds, palette, grey material) and the sign-in calendar; read-only after loading.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/model/ChallengeRewardData.h"
#include "game/model/Level.h"
#include "game/model/MovableObject.h"
#include "game/model/Obstacle.h"
#include "game/model/PaletteEntry.h"

class LevelDatabase {
public:
    static constexpr int OBSTACLE_KINDS = 10;  // 0-8 obstacles, 9 the pedestrian marker
    static constexpr int PEDESTRIAN_MARKER = 9;
    static constexpr int CALENDAR_DAYS = 14;  // first week, then every later week

    std::vector<Level> levels;
    std::vector<Obstacle> obstacles;
    std::vector<MovableObject> movableObjects;
    std::vector<PaletteEntry> Palette;
    PaletteEntry GrayMaterial;
    std::vector<ChallengeRewardData> challengeRewardDatas;
    // Resource paths of the level files, in play order (as listed by the database asset).
    std::vector<std::string> levelFiles;

    LevelDatabase() = default;
    // Levels and records point into the catalogues: copying would leave them pointing at the
    // original, so only moves are allowed.
    LevelDatabase(const LevelDatabase&) = delete;
    LevelDatabase& operator=(const LevelDatabase&) = delete;
    LevelDatabase(LevelDatabase&&) = default;
    LevelDatabase& operator=(LevelDatabase&&) = default;

    int LevelsCount() const { return static_cast<int>(levels.size()); }
    int ObstaclesCount() const { return static_cast<int>(obstacles.size()); }
    int MovableObjectsCount() const { return static_cast<int>(movableObjects.size()); }
    // The entry, or nullptr when index is negative or not below the count.
    const Level* GetLevel(int index) const;
    const Obstacle* GetObstacle(int index) const;
    const MovableObject* GetMovableObject(int index) const;

    // Whether a record's kind is the pedestrian-marker kind (catalogue entry 9, by identity).
    bool IsPedestrianMarker(const ObstacleData& record) const;
    // Index of a level of this database (by identity), or -1.
    int IndexOf(const Level* level) const;

    // Loads the database asset at path and the level files it lists, through engine::Resources.
    // Throws LevelDataError naming file, level index, field and value on malformed data.
    static std::unique_ptr<LevelDatabase> Load(std::string_view path = "LevelDatabase");
    // As Load, but logs the error and returns nullptr.
    static std::unique_ptr<LevelDatabase> TryLoad(std::string_view path = "LevelDatabase");

    // Parsing pieces, for tools that read or write single files.
    // The catalogues of a database asset (no levels); file names the asset in messages.
    static std::unique_ptr<LevelDatabase> ParseCatalogues(const nlohmann::json& asset,
                                                          const std::string& file);
    // Appends the levels of one level file, numbering them on from LevelsCount() in messages.
    void ParseLevelFile(const nlohmann::json& asset, const std::string& file);
    // One level record; index is the play index shown in messages.
    Level ParseLevel(const nlohmann::json& record, const std::string& file, int index) const;
};
