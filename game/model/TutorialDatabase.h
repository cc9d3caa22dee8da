// TutorialDatabase: the tutorials of the first levels, found by their level.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/model/LevelDatabase.h"
#include "game/model/TutorialInfo.h"

class TutorialDatabase {
public:
    std::vector<TutorialInfo> tutorials;

    // The first tutorial whose level is the same level (identity), or nullptr.
    const TutorialInfo* GetTutorial(const Level* level) const;

    // Loads the asset at path; levels are given as indices into levels' database.
    // Throws LevelDataError naming file, tutorial, field and value.
    static std::unique_ptr<TutorialDatabase> Load(const LevelDatabase& levels,
                                                  std::string_view path = "TutorialDatabase");
    // As Load, but logs the error and returns nullptr.
    static std::unique_ptr<TutorialDatabase> TryLoad(const LevelDatabase& levels,
                                                     std::string_view path = "TutorialDatabase");
    static std::unique_ptr<TutorialDatabase> Parse(const nlohmann::json& asset,
                                                   const std::string& file,
                                                   const LevelDatabase& levels);
};
