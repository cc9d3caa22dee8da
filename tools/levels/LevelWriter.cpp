/*
 * Builds JSON for levels and tutorials from ordered objects, whose members print in the order they
 * are inserted. Both level outputs go through Record, so a field added there reaches the parsed
 * value and the file text alike.
 */
#include "tools/levels/LevelWriter.h"

namespace levels {

namespace {

nlohmann::ordered_json Record(const Level& level) {
    // Member order of the record: size, cars, obstacles, path.
    nlohmann::ordered_json j;
    j["size"] = {level.size.x, level.size.y};
    // Starting from array() makes a level without cars write [], where a default-constructed value
    // would write null.
    auto cars = nlohmann::ordered_json::array();
    for (const auto& c : level.movableObjects) {
        cars.push_back({c.movableObject->catalogueIndex, c.position.x, c.position.y, c.angle});
    }
    j["movableObjects"] = cars;
    auto obstacles = nlohmann::ordered_json::array();
    for (const auto& o : level.obstacles) {
        obstacles.push_back({o.obstacle->catalogueIndex, o.position.x, o.position.y, o.angle});
    }
    j["obstacles"] = obstacles;
    auto way = nlohmann::ordered_json::array();
    for (const auto& w : level.wayPoints) way.push_back({w.x, w.y});
    j["wayPoints"] = way;
    return j;
}

}  // namespace

nlohmann::json LevelWriter::LevelJson(const Level& level) {
    // Going through text converts to the plain json type, which sorts members by key, so Record's
    // order is lost here.
    return nlohmann::json::parse(Record(level).dump());
}

std::string LevelWriter::LevelFileText(const std::vector<const Level*>& levels) {
    std::string out = "{\"levels\": [\n";
    // Every pointer is dereferenced, so none may be null; an empty list still gives valid JSON.
    for (size_t i = 0; i < levels.size(); ++i) {
        const nlohmann::ordered_json j = Record(*levels[i]);
        out += j.dump();
        // JSON allows no trailing comma: of three levels, indices 0 and 1 get one, index 2 only
        // the newline.
        out += i + 1 < levels.size() ? ",\n" : "\n";
    }
    out += "]}\n";
    return out;
}

std::string LevelWriter::TutorialFileText(const std::vector<TutorialRecord>& tutorials) {
    nlohmann::ordered_json root;
    auto list = nlohmann::ordered_json::array();
    for (const auto& t : tutorials) {
        nlohmann::ordered_json e;
        e["level"] = t.level;
        auto steps = nlohmann::ordered_json::array();
        for (const auto& s : t.steps) {
            nlohmann::ordered_json step;
            step["carId"] = s.carId;
            step["direction"] = std::string(TutorialInfo::DirectionName(s.direction));
            steps.push_back(step);
        }
        e["steps"] = steps;
        list.push_back(e);
    }
    root["tutorials"] = list;
    return root.dump(2) + "\n";
}

}  // namespace levels
