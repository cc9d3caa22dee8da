// DataReader: typed reads of JSON data-asset fields that fail with a message naming the file,
// the record, the field and the offending value.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Color.h"

class DataReader {
public:
    // file: shown first in every message; where: the record ("level index 4: movableObjects[2]").
    DataReader(std::string file, std::string where = {});

    // A reader for a nested record: "where" grows by the given part ("obstacles[3]").
    DataReader Sub(std::string_view part) const;

    [[noreturn]] void Fail(std::string_view field, std::string_view problem) const;
    [[noreturn]] void FailValue(std::string_view field, const nlohmann::json& value,
                                std::string_view problem) const;

    const std::string& File() const { return file_; }
    const std::string& Where() const { return where_; }

    // The member `key` of obj, which must be an object; fails when missing.
    const nlohmann::json& Field(const nlohmann::json& obj, std::string_view key) const;
    // nullptr when obj has no member `key`.
    static const nlohmann::json* Optional(const nlohmann::json& obj, std::string_view key);

    const nlohmann::json& Array(const nlohmann::json& v, std::string_view field) const;
    const nlohmann::json& Object(const nlohmann::json& v, std::string_view field) const;
    int Int(const nlohmann::json& v, std::string_view field) const;
    float Float(const nlohmann::json& v, std::string_view field) const;
    bool Bool(const nlohmann::json& v, std::string_view field) const;
    std::string String(const nlohmann::json& v, std::string_view field) const;
    glm::ivec2 IVec2(const nlohmann::json& v, std::string_view field) const;
    glm::vec2 Vec2(const nlohmann::json& v, std::string_view field) const;
    glm::vec3 Vec3(const nlohmann::json& v, std::string_view field) const;
    engine::Color Color(const nlohmann::json& v, std::string_view field) const;
    // An easing curve given by number (0..30) or by name ("QuadOut").
    int Ease(const nlohmann::json& v, std::string_view field) const;

    // Member reads with a default for a missing member.
    int IntOr(const nlohmann::json& obj, std::string_view key, int fallback) const;
    float FloatOr(const nlohmann::json& obj, std::string_view key, float fallback) const;
    bool BoolOr(const nlohmann::json& obj, std::string_view key, bool fallback) const;
    glm::vec2 Vec2Or(const nlohmann::json& obj, std::string_view key, glm::vec2 fallback) const;

    // Short text of a value for messages (cut after 60 characters).
    static std::string Shown(const nlohmann::json& value);

private:
    std::string file_;
    std::string where_;
};
