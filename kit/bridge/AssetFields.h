// AssetFields: typed, optional reads of a kit data asset's fields. A missing field keeps the
// class's initial value; a field of the wrong type throws AssetError naming file, field and
// value.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Color.h"

namespace Vantor {

struct AssetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class AssetFields {
public:
    // Throws unless asset is a JSON object.
    AssetFields(const nlohmann::json& asset, std::string file);

    void Text(std::string_view field, std::string& out) const;
    // As Text, for keys and identifiers: an error names the field and the value's type only.
    void SecretText(std::string_view field, std::string& out) const;
    void Bool(std::string_view field, bool& out) const;
    void Int(std::string_view field, int& out) const;
    void Float(std::string_view field, float& out) const;
    // [r, g, b, a] floats (alpha optional) or "#RRGGBB[AA]".
    void Colour(std::string_view field, engine::Color& out) const;

private:
    const nlohmann::json* Find(std::string_view field) const;
    [[noreturn]] void Fail(std::string_view field, const nlohmann::json& value,
                           std::string_view expected) const;

    const nlohmann::json& asset_;
    std::string file_;
};

}  // namespace Vantor
