/*
 * Reads the tutorial scripts and ties each one to its level. Parse turns a level index into a
 * pointer into the given LevelDatabase, and GetTutorial later finds the script by that same
 * pointer. The level database must therefore be fully loaded first, outlive this object and gain
 * no levels afterwards.
 */
#include "game/model/TutorialDatabase.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/model/DataReader.h"
#include "game/model/LevelDataError.h"

// Matches by address, so a copy of a level finds nothing. If two tutorials name the same level,
// the first in file order wins. A null level gives null, because Parse stores no tutorial without
// a level.
const TutorialInfo* TutorialDatabase::GetTutorial(const Level* level) const {
    for (const auto& t : tutorials) {
        if (t.level == level) return &t;
    }
    return nullptr;
}

std::unique_ptr<TutorialDatabase> TutorialDatabase::Parse(const nlohmann::json& asset,
                                                          const std::string& file,
                                                          const LevelDatabase& levels) {
    DataReader r(file);
    r.Object(asset, "");
    auto db = std::make_unique<TutorialDatabase>();
    const auto& list = r.Array(r.Field(asset, "tutorials"), "tutorials");
    for (size_t i = 0; i < list.size(); ++i) {
        DataReader tr = r.Sub(fmt::format("tutorials[{}]", i));
        const auto& t = tr.Object(list[i], "");
        TutorialInfo info;
        const int levelIndex = tr.Int(tr.Field(t, "level"), "level");
        info.level = levels.GetLevel(levelIndex);
        if (info.level == nullptr) {
            tr.FailValue("level", t["level"],
                         fmt::format("is not a level index (0..{})", levels.LevelsCount() - 1));
        }
        const auto& steps = tr.Array(tr.Field(t, "steps"), "steps");
        for (size_t s = 0; s < steps.size(); ++s) {
            DataReader sr = tr.Sub(fmt::format("steps[{}]", s));
            const auto& step = sr.Object(steps[s], "");
            TutorialInfo::TutorialStep out;
            out.carId = sr.Int(sr.Field(step, "carId"), "carId");
            // carId is a position in the level's car list: with four cars, 0 to 3 pass and 4 is
            // refused.
            if (out.carId < 0 || out.carId >= static_cast<int>(info.level->movableObjects.size())) {
                sr.FailValue("carId", step["carId"],
                             fmt::format("is not a car of level index {} (0..{})", levelIndex,
                                         info.level->movableObjects.size() - 1));
            }
            // A direction may be written as a name or as a number from 0 to 3.
            const auto& dir = sr.Field(step, "direction");
            if (dir.is_string()) {
                auto d = TutorialInfo::DirectionFromName(dir.get<std::string>());
                if (!d) sr.FailValue("direction", dir, "is not Left, Top, Right or Down");
                out.direction = *d;
            } else {
                const int d = sr.Int(dir, "direction");
                // The range is tested before the cast because static_cast would accept a number
                // that names no direction.
                if (d < 0 || d > 3) sr.FailValue("direction", dir, "is not a direction 0..3");
                out.direction = static_cast<TutorialInfo::SwipeDirection>(d);
            }
            info.steps.push_back(out);
        }
        db->tutorials.push_back(std::move(info));
    }
    return db;
}

std::unique_ptr<TutorialDatabase> TutorialDatabase::Load(const LevelDatabase& levels,
                                                         std::string_view path) {
    const auto* asset = engine::Resources::LoadJson(path);
    // Worked out before the null test because the error message needs it too.
    const std::string file = engine::Resources::JsonFile(path).string();
    if (asset == nullptr)
        throw LevelDataError(file + ": tutorial database is missing or not valid JSON");
    return Parse(*asset, file, levels);
}

// Covers bad references as well as unreadable files: one wrong carId leaves the caller without any
// tutorials.
std::unique_ptr<TutorialDatabase> TutorialDatabase::TryLoad(const LevelDatabase& levels,
                                                            std::string_view path) {
    try {
        return Load(levels, path);
    } catch (const std::exception& e) {
        engine::Log::Error("TutorialDatabase: {}", e.what());
        return nullptr;
    }
}
