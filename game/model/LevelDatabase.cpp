/*
 * Builds the level database from JSON: first the catalogues, then the levels of each listed file
 * in order. ParseLevel turns the kind numbers of placed records into pointers into the catalogue
 * vectors, so the catalogues must be complete before the first level is parsed and must not grow
 * afterwards. Checks report through a DataReader that carries the file and record being read. Load
 * lets errors out as exceptions, while TryLoad logs them and returns null.
 */
#include "game/model/LevelDatabase.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/model/DataReader.h"
#include "game/model/LevelDataError.h"

namespace {

// Angles occur as 0, ±90, ±180, ±270: the placement corrections know exactly these.
bool KnownAngle(int angle) {
    // The remainder keeps the sign of the angle, so -90 passes as 90 does. The range matters as
    // well: 450 is a whole turn plus 90, but GridPlacement::AngleCorrection would give it no shift
    // and the object would stand on the wrong cells.
    return angle % 90 == 0 && angle >= -270 && angle <= 270;
}

Obstacle ParseObstacleKind(const nlohmann::json& v, const DataReader& r, int index) {
    Obstacle kind;
    r.Object(v, "");
    kind.catalogueIndex = index;
    kind.name = r.String(r.Field(v, "name"), "name");
    kind.size = r.IVec2(r.Field(v, "size"), "size");
    // A side of 0 would make GridPlacement::Cells return an empty rectangle, an object that covers
    // nothing.
    if (kind.size.x < 1 || kind.size.y < 1) r.FailValue("size", v["size"], "must be at least 1x1");
    kind.isMoving = r.BoolOr(v, "isMoving", false);
    // Steps are read whether or not the kind moves; a kind that stands still may list them or
    // leave them out.
    if (const auto* steps = DataReader::Optional(v, "movementData")) {
        r.Array(*steps, "movementData");
        for (size_t i = 0; i < steps->size(); ++i) {
            const auto& s = (*steps)[i];
            DataReader sr = r.Sub(fmt::format("movementData[{}]", i));
            sr.Object(s, "");
            MovementData step;
            step.easeFunction = sr.Ease(sr.Field(s, "easeFunction"), "easeFunction");
            step.duration = sr.Float(sr.Field(s, "duration"), "duration");
            // Zero is accepted as a duration; only negative values are refused.
            if (step.duration < 0) sr.FailValue("duration", s["duration"], "is negative");
            step.position = sr.Vec3(sr.Field(s, "position"), "position");
            step.isInteractable = sr.Bool(sr.Field(s, "isInteractable"), "isInteractable");
            kind.movementData.push_back(step);
        }
    }
    // Checked after the loop so that a missing list and an empty one are caught alike.
    if (kind.isMoving && kind.movementData.empty()) {
        r.Fail("movementData", "a moving kind needs at least one movement step");
    }
    return kind;
}

// Two numbers are kept apart here: index comes from the JSON and picks the model in a skin, while
// catalogueIndex is the position in the array, the number placed records use. Duplicate sizes are
// left to ParseCatalogues, which sees the other kinds.
MovableObject ParseCarKind(const nlohmann::json& v, const DataReader& r, int index) {
    MovableObject kind;
    r.Object(v, "");
    kind.catalogueIndex = index;
    kind.name = r.String(r.Field(v, "name"), "name");
    kind.index = r.Int(r.Field(v, "index"), "index");
    kind.size = r.IVec2(r.Field(v, "size"), "size");
    if (kind.size.x < 1 || kind.size.y < 1) r.FailValue("size", v["size"], "must be at least 1x1");
    return kind;
}

PaletteEntry ParsePaletteEntry(const nlohmann::json& v, const DataReader& r) {
    r.Object(v, "");
    return {r.String(r.Field(v, "name"), "name"), r.Color(r.Field(v, "color"), "color")};
}

// A placed record in its compact form [kind, x, y, angle].
struct RawRecord {
    // The order matches the JSON array, as ParseRecord fills the struct by position.
    int kind, x, y, angle;
};

// Shared by cars and obstacles, so kind is returned as a bare number: its valid range depends on
// the catalogue, and ParseLevel checks it. The cell is not compared with the level size here.
RawRecord ParseRecord(const nlohmann::json& v, const DataReader& r) {
    if (!v.is_array() || v.size() != 4) r.FailValue("", v, "is not a record [kind, x, y, angle]");
    RawRecord rec{r.Int(v[0], "kind"), r.Int(v[1], "x"), r.Int(v[2], "y"), r.Int(v[3], "angle")};
    if (!KnownAngle(rec.angle)) {
        r.FailValue("angle", v[3], "is not one of 0, 90, 180, 270, -90, -180, -270");
    }
    return rec;
}

}  // namespace

// The pointer goes into the levels vector, so it holds only until another level is appended.
const Level* LevelDatabase::GetLevel(int index) const {
    if (index < 0 || index >= LevelsCount()) return nullptr;
    return &levels[static_cast<size_t>(index)];
}

// ParseLevel stores this pointer in the placed records, which makes the address itself the
// identity of the kind.
const Obstacle* LevelDatabase::GetObstacle(int index) const {
    if (index < 0 || index >= ObstaclesCount()) return nullptr;
    return &obstacles[static_cast<size_t>(index)];
}

const MovableObject* LevelDatabase::GetMovableObject(int index) const {
    if (index < 0 || index >= MovableObjectsCount()) return nullptr;
    return &movableObjects[static_cast<size_t>(index)];
}

// Compares addresses, so a record made against another database does not match. The null test
// keeps a record without a kind from matching when the catalogue has no entry 9.
bool LevelDatabase::IsPedestrianMarker(const ObstacleData& record) const {
    const Obstacle* marker = GetObstacle(PEDESTRIAN_MARKER);
    return marker != nullptr && record.obstacle == marker;
}

// Works on the address alone: a level stored at first + 3 gives 3, while a copy held outside the
// vector gives -1 even if its contents are equal.
int LevelDatabase::IndexOf(const Level* level) const {
    if (level == nullptr || levels.empty()) return -1;
    const Level* first = levels.data();
    if (level < first || level >= first + levels.size()) return -1;
    return static_cast<int>(level - first);
}

// Leaves levels empty and only collects the level file paths; Load reads those files afterwards.
std::unique_ptr<LevelDatabase> LevelDatabase::ParseCatalogues(const nlohmann::json& asset,
                                                              const std::string& file) {
    DataReader r(file);
    r.Object(asset, "");
    auto db = std::make_unique<LevelDatabase>();

    const auto& obstacles = r.Array(r.Field(asset, "obstacles"), "obstacles");
    // The count must be exact because the pedestrian marker is found by its fixed position 9.
    if (obstacles.size() != OBSTACLE_KINDS) {
        r.Fail("obstacles", fmt::format("has {} entries, needs exactly {} (0-8 obstacles, 9 the "
                                        "pedestrian marker)",
                                        obstacles.size(), OBSTACLE_KINDS));
    }
    db->obstacles.reserve(obstacles.size());
    for (size_t i = 0; i < obstacles.size(); ++i) {
        db->obstacles.push_back(ParseObstacleKind(
            obstacles[i], r.Sub(fmt::format("obstacles[{}]", i)), static_cast<int>(i)));
    }

    const auto& cars = r.Array(r.Field(asset, "movableObjects"), "movableObjects");
    if (cars.empty()) r.Fail("movableObjects", "has no car kind");
    db->movableObjects.reserve(cars.size());
    for (size_t i = 0; i < cars.size(); ++i) {
        DataReader cr = r.Sub(fmt::format("movableObjects[{}]", i));
        MovableObject kind = ParseCarKind(cars[i], cr, static_cast<int>(i));
        // The vector holds only the kinds before this one, so the message names the earlier
        // duplicate. Sizes compare by component: (1, 2) and (2, 1) count as different.
        for (const auto& other : db->movableObjects) {
            // Pools are named by size: a second kind of the same size would get no pool.
            if (other.size == kind.size) {
                cr.FailValue(
                    "size", cars[i]["size"],
                    fmt::format("is already the size of movableObjects[{}]", other.catalogueIndex));
            }
        }
        db->movableObjects.push_back(std::move(kind));
    }

    const auto& palette = r.Array(r.Field(asset, "Palette"), "Palette");
    if (palette.empty()) r.Fail("Palette", "has no colour");
    for (size_t i = 0; i < palette.size(); ++i) {
        db->Palette.push_back(ParsePaletteEntry(palette[i], r.Sub(fmt::format("Palette[{}]", i))));
    }
    // Required, and stored apart from Palette so that it is not one of the palette's colours.
    db->GrayMaterial = ParsePaletteEntry(r.Field(asset, "GrayMaterial"), r.Sub("GrayMaterial"));

    const auto& days = r.Array(r.Field(asset, "challengeRewardDatas"), "challengeRewardDatas");
    if (days.size() != CALENDAR_DAYS) {
        r.Fail("challengeRewardDatas",
               fmt::format("has {} entries, needs exactly {}", days.size(), CALENDAR_DAYS));
    }
    for (size_t i = 0; i < days.size(); ++i) {
        DataReader dr = r.Sub(fmt::format("challengeRewardDatas[{}]", i));
        const auto& d = dr.Object(days[i], "");
        ChallengeRewardData day;
        const auto& type = dr.Field(d, "RewardType");
        // The JSON value may be the name or the number. Types must agree: the text "0" matches
        // neither branch and is refused.
        if (type == "Coin" || type == 0) {
            day.RewardType = RewardType::Coin;
        } else if (type == "Skin" || type == 1) {
            day.RewardType = RewardType::Skin;
        } else {
            dr.FailValue("RewardType", type, "is not \"Coin\" or \"Skin\"");
        }
        day.RewardIndex = dr.IntOr(d, "RewardIndex", 1);
        db->challengeRewardDatas.push_back(day);
    }

    // Optional: without the list, Load returns a database with catalogues but no levels.
    if (const auto* files = DataReader::Optional(asset, "levelFiles")) {
        r.Array(*files, "levelFiles");
        for (const auto& f : *files) db->levelFiles.push_back(r.String(f, "levelFiles"));
    }
    return db;
}

// The returned level points into this database's catalogues and must not outlive them. The index
// serves error messages only.
Level LevelDatabase::ParseLevel(const nlohmann::json& record, const std::string& file,
                                int index) const {
    DataReader r(file, fmt::format("level index {}", index));
    r.Object(record, "");
    Level level;
    // Without a size the level keeps the 15 by 15 default from Level.
    if (const auto* size = DataReader::Optional(record, "size")) {
        level.size = r.IVec2(*size, "size");
        if (level.size.x < 1 || level.size.y < 1)
            r.FailValue("size", *size, "must be at least 1x1");
    }
    const auto& cars = r.Array(r.Field(record, "movableObjects"), "movableObjects");
    level.movableObjects.reserve(cars.size());
    for (size_t i = 0; i < cars.size(); ++i) {
        DataReader cr = r.Sub(fmt::format("movableObjects[{}]", i));
        const RawRecord rec = ParseRecord(cars[i], cr);
        const MovableObject* kind = GetMovableObject(rec.kind);
        if (kind == nullptr) {
            cr.FailValue("kind", cars[i][0],
                         fmt::format("is not a car kind (0..{})", MovableObjectsCount() - 1));
        }
        // The record [3, 4, 7, -90] becomes kind 3 at column 4, row 7, turned by -90. Each record
        // adds one car in file order, which keeps the position in this vector equal to the car id
        // that tutorial steps use.
        level.movableObjects.push_back({kind, {rec.x, rec.y}, rec.angle});
    }
    const auto& obstacles = r.Array(r.Field(record, "obstacles"), "obstacles");
    level.obstacles.reserve(obstacles.size());
    for (size_t i = 0; i < obstacles.size(); ++i) {
        DataReader orr = r.Sub(fmt::format("obstacles[{}]", i));
        const RawRecord rec = ParseRecord(obstacles[i], orr);
        // Kind 9 is accepted like the others, so markers stay in the obstacle list and
        // IsPedestrianMarker tells them apart later.
        const Obstacle* kind = GetObstacle(rec.kind);
        if (kind == nullptr) {
            orr.FailValue("kind", obstacles[i][0],
                          fmt::format("is not an obstacle kind (0..{})", ObstaclesCount() - 1));
        }
        level.obstacles.push_back({kind, {rec.x, rec.y}, rec.angle});
    }
    // A level without way points gets an empty path. File order is kept, since element 0 is the
    // start.
    if (const auto* way = DataReader::Optional(record, "wayPoints")) {
        r.Array(*way, "wayPoints");
        for (size_t i = 0; i < way->size(); ++i) {
            level.wayPoints.push_back(r.IVec2((*way)[i], fmt::format("wayPoints[{}]", i)));
        }
    }
    return level;
}

void LevelDatabase::ParseLevelFile(const nlohmann::json& asset, const std::string& file) {
    DataReader r(file);
    r.Object(asset, "");
    const auto& list = r.Array(r.Field(asset, "levels"), "levels");
    for (const auto& record : list) {
        // Reallocation is safe here: tutorials refer to levels only after loading.
        levels.push_back(ParseLevel(record, file, LevelsCount()));
    }
}

std::unique_ptr<LevelDatabase> LevelDatabase::Load(std::string_view path) {
    const auto* asset = engine::Resources::LoadJson(path);
    if (asset == nullptr) {
        throw LevelDataError(engine::Resources::JsonFile(path).string() +
                             ": level database is missing or not valid JSON");
    }
    auto db = ParseCatalogues(*asset, engine::Resources::JsonFile(path).string());
    // ParseLevelFile appends to levels and leaves levelFiles alone, so this loop's reference stays
    // valid. The order of the files fixes the play index of every level.
    for (const auto& levelFile : db->levelFiles) {
        const auto* levels = engine::Resources::LoadJson(levelFile);
        const std::string file = engine::Resources::JsonFile(levelFile).string();
        if (levels == nullptr) {
            throw LevelDataError(file + ": level file listed in \"levelFiles\" of " +
                                 engine::Resources::JsonFile(path).string() +
                                 " is missing or not valid JSON");
        }
        db->ParseLevelFile(*levels, file);
    }
    return db;
}

// An error in a single level file discards the whole database, as the partly filled object is
// destroyed while the exception leaves Load.
std::unique_ptr<LevelDatabase> LevelDatabase::TryLoad(std::string_view path) {
    try {
        return Load(path);
    } catch (const std::exception& e) {
        engine::Log::Error("LevelDatabase: {}", e.what());
        return nullptr;
    }
}
