/*
 * Converts JSON values to typed C++ values and throws LevelDataError when a value does not fit. A
 * reader carries only the file name and the record path, which every failure message begins with,
 * so nested records get their own reader through Sub. The typed reads check a value already in
 * hand, Field and Optional find a member, and the Or variants join Optional with a typed read. All
 * failures pass through Fail, which never returns, and the reads depend on that to stop before
 * they touch a bad value.
 */
#include "game/model/DataReader.h"

#include <cmath>
#include <limits>

#include "game/model/EaseType.h"
#include "game/model/LevelDataError.h"

DataReader::DataReader(std::string file, std::string where)
    : file_(std::move(file)), where_(std::move(where)) {}

// Returns a new reader and leaves this one unchanged. A reader at "level index 4" asked for
// "obstacles[3]" yields "level index 4: obstacles[3]".
DataReader DataReader::Sub(std::string_view part) const {
    if (where_.empty()) return DataReader(file_, std::string(part));
    return DataReader(file_, where_ + ": " + std::string(part));
}

// Joins the parts with colons and leaves out empty ones. File "a.json", record "obstacles[3]" and
// field "size" give: a.json: obstacles[3]: field "size": is missing.
void DataReader::Fail(std::string_view field, std::string_view problem) const {
    std::string message = file_;
    if (!where_.empty()) message += ": " + where_;
    if (!field.empty()) message += ": field \"" + std::string(field) + "\"";
    message += ": " + std::string(problem);
    throw LevelDataError(message);
}

void DataReader::FailValue(std::string_view field, const nlohmann::json& value,
                           std::string_view problem) const {
    Fail(field, "value " + Shown(value) + " " + std::string(problem));
}

std::string DataReader::Shown(const nlohmann::json& value) {
    std::string text = value.dump();
    // A text of 60 characters stays whole; a longer one keeps 57 and gains three dots, so the
    // result is 60 again.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

const nlohmann::json& DataReader::Field(const nlohmann::json& obj, std::string_view key) const {
    // find is meant for objects, so another kind of value is reported here with its own message
    // instead of as a missing member.
    if (!obj.is_object()) FailValue(key, obj, "is not inside an object");
    auto it = obj.find(key);
    if (it == obj.end()) Fail(key, "is missing");
    // The reference points into obj, so the JSON document must outlive its use; the same holds for
    // the pointer from Optional and the results of Array and Object.
    return *it;
}

const nlohmann::json* DataReader::Optional(const nlohmann::json& obj, std::string_view key) {
    // A non-object counts as having no members and does not fail. Callers that need an object must
    // check with Object first.
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

const nlohmann::json& DataReader::Array(const nlohmann::json& v, std::string_view field) const {
    if (!v.is_array()) FailValue(field, v, "is not an array");
    return v;
}

const nlohmann::json& DataReader::Object(const nlohmann::json& v, std::string_view field) const {
    if (!v.is_object()) FailValue(field, v, "is not an object");
    return v;
}

int DataReader::Int(const nlohmann::json& v, std::string_view field) const {
    if (v.is_number_integer()) {
        // Read as long long first so that a value such as 3000000000 reaches the range test whole
        // instead of being narrowed to an int.
        const auto wide = v.get<long long>();
        if (wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max()) {
            return static_cast<int>(wide);
        }
        FailValue(field, v, "is out of the 32-bit range");
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // Whole numbers written as decimals are accepted: 3.0 gives 3, while 3.5 falls through to
        // the failure below. The 2e9 limit keeps the cast inside the int range, so 2000000000.0 is
        // refused although the integer 2000000000 passes.
        if (std::floor(d) == d && std::abs(d) < 2e9) return static_cast<int>(d);
    }
    FailValue(field, v, "is not an integer");
}

float DataReader::Float(const nlohmann::json& v, std::string_view field) const {
    if (!v.is_number()) FailValue(field, v, "is not a number");
    const double d = v.get<double>();
    // Tested on the double, before the value is narrowed to float.
    if (!std::isfinite(d)) FailValue(field, v, "is not finite");
    return static_cast<float>(d);
}

bool DataReader::Bool(const nlohmann::json& v, std::string_view field) const {
    if (!v.is_boolean()) FailValue(field, v, "is not true or false");
    return v.get<bool>();
}

std::string DataReader::String(const nlohmann::json& v, std::string_view field) const {
    if (!v.is_string()) FailValue(field, v, "is not a string");
    return v.get<std::string>();
}

glm::ivec2 DataReader::IVec2(const nlohmann::json& v, std::string_view field) const {
    // The exact size is checked before v[0] and v[1] are read, since indexing a const JSON array
    // past its end is undefined. Vec2 and Vec3 keep the same order.
    if (!v.is_array() || v.size() != 2) FailValue(field, v, "is not a pair [x, y]");
    return {Int(v[0], field), Int(v[1], field)};
}

glm::vec2 DataReader::Vec2(const nlohmann::json& v, std::string_view field) const {
    if (!v.is_array() || v.size() != 2) FailValue(field, v, "is not a pair [x, y]");
    return {Float(v[0], field), Float(v[1], field)};
}

glm::vec3 DataReader::Vec3(const nlohmann::json& v, std::string_view field) const {
    if (!v.is_array() || v.size() != 3) FailValue(field, v, "is not a triple [x, y, z]");
    return {Float(v[0], field), Float(v[1], field), Float(v[2], field)};
}

engine::Color DataReader::Color(const nlohmann::json& v, std::string_view field) const {
    if (!v.is_string()) FailValue(field, v, "is not a colour text \"#RRGGBB\"");
    auto c = engine::Color::FromHex(v.get<std::string>());
    // FromHex gives an empty optional for text it cannot read; the failure here keeps the
    // dereference below valid.
    if (!c) FailValue(field, v, "is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return *c;
}

int DataReader::Ease(const nlohmann::json& v, std::string_view field) const {
    // Text is looked up only as a curve name: "QuadOut" gives 2, but the text "2" fails. Numbers
    // go through Int, so 2 and 2.0 both work.
    if (v.is_string()) {
        if (auto e = EaseTypeFromName(v.get<std::string>())) return *e;
        FailValue(field, v, "is not an easing curve name");
    }
    const int e = Int(v, field);
    if (e < 0 || e >= EASE_TYPE_COUNT) FailValue(field, v, "is not an easing curve number 0..30");
    return e;
}

// The fallback covers a missing member only. A member that is present with the wrong type, JSON
// null included, still fails; the other Or reads behave alike.
int DataReader::IntOr(const nlohmann::json& obj, std::string_view key, int fallback) const {
    const auto* v = Optional(obj, key);
    return v ? Int(*v, key) : fallback;
}

float DataReader::FloatOr(const nlohmann::json& obj, std::string_view key, float fallback) const {
    const auto* v = Optional(obj, key);
    return v ? Float(*v, key) : fallback;
}

bool DataReader::BoolOr(const nlohmann::json& obj, std::string_view key, bool fallback) const {
    const auto* v = Optional(obj, key);
    return v ? Bool(*v, key) : fallback;
}

glm::vec2 DataReader::Vec2Or(const nlohmann::json& obj, std::string_view key,
                             glm::vec2 fallback) const {
    const auto* v = Optional(obj, key);
    return v ? Vec2(*v, key) : fallback;
}
