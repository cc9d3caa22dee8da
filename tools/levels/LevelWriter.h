// LevelWriter: level and tutorial data assets as compact, reviewable JSON text (one level per
// line; records [kind, x, y, angle] with kinds as catalogue indices).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/model/Level.h"
#include "game/model/TutorialInfo.h"

namespace levels {

struct TutorialRecord {
    int level = 0;  // index into the level database
    std::vector<TutorialInfo::TutorialStep> steps;
};

class LevelWriter {
public:
    static nlohmann::json LevelJson(const Level& level);
    // {"levels":[ ... ]} with one level per line.
    static std::string LevelFileText(const std::vector<const Level*>& levels);
    static std::string TutorialFileText(const std::vector<TutorialRecord>& tutorials);
};

}  // namespace levels
