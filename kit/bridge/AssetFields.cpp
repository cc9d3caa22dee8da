/*
 * Reads typed values from one JSON object into variables the caller has already filled with
 * defaults. The readers share a pattern: Find looks the field up, a missing one returns with the
 * output untouched, and a wrong type throws AssetError. The output is assigned only after the
 * checks pass, so a failed read leaves it unchanged.
 */
#include "kit/bridge/AssetFields.h"

#include <limits>

namespace Vantor {

// Only a reference to the asset is kept, so the JSON must outlive this reader; the file name is
// owned and serves the error messages.
AssetFields::AssetFields(const nlohmann::json& asset, std::string file)
    : asset_(asset), file_(std::move(file)) {
    if (!asset_.is_object()) {
        throw AssetError(file_ + ": expected a JSON object, found " + asset_.type_name());
    }
}

const nlohmann::json* AssetFields::Find(std::string_view field) const {
    // The returned pointer refers into the asset itself, not to a copy.
    auto it = asset_.find(field);
    return it == asset_.end() ? nullptr : &*it;
}

void AssetFields::Fail(std::string_view field, const nlohmann::json& value,
                       std::string_view expected) const {
    std::string shown = value.dump();
    // Caps the quoted value at 60 bytes: an 80-byte dump becomes its first 57 bytes plus three
    // dots.
    if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
    throw AssetError(file_ + ": field \"" + std::string(field) + "\" must be " +
                     std::string(expected) + ", found " + shown);
}

void AssetFields::Text(std::string_view field, std::string& out) const {
    const auto* v = Find(field);
    if (v == nullptr) return;
    if (!v->is_string()) Fail(field, *v, "a text");
    out = v->get<std::string>();
}

void AssetFields::SecretText(std::string_view field, std::string& out) const {
    const auto* v = Find(field);
    if (v == nullptr) return;
    // Does not use Fail, because Fail would put the value itself into the message.
    if (!v->is_string()) {
        throw AssetError(file_ + ": field \"" + std::string(field) + "\" must be a text, found a " +
                         v->type_name() + " (value not shown)");
    }
    out = v->get<std::string>();
}

void AssetFields::Bool(std::string_view field, bool& out) const {
    const auto* v = Find(field);
    if (v == nullptr) return;
    if (!v->is_boolean()) Fail(field, *v, "true or false");
    out = v->get<bool>();
}

void AssetFields::Int(std::string_view field, int& out) const {
    const auto* v = Find(field);
    if (v == nullptr) return;
    if (!v->is_number_integer()) Fail(field, *v, "a whole number");
    // Read in a wider type first so that the range can be tested: 3000000000 is refused here
    // instead of being narrowed to a wrong int. A value written as 3.0 already failed the integer
    // test above.
    const auto n = v->get<long long>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
        Fail(field, *v, "a 32-bit whole number");
    }
    out = static_cast<int>(n);
}

void AssetFields::Float(std::string_view field, float& out) const {
    const auto* v = Find(field);
    if (v == nullptr) return;
    if (!v->is_number()) Fail(field, *v, "a number");
    out = v->get<float>();
}

void AssetFields::Colour(std::string_view field, engine::Color& out) const {
    const auto* v = Find(field);
    if (v == nullptr) return;
    if (v->is_string()) {
        if (auto c = engine::Color::FromHex(v->get<std::string>())) {
            out = *c;
            return;
        }
        Fail(field, *v, "a colour \"#RRGGBB\" or [r, g, b, a]");
    }
    if (!v->is_array() || v->size() < 3 || v->size() > 4) {
        Fail(field, *v, "a colour \"#RRGGBB\" or [r, g, b, a]");
    }
    // Alpha starts at 1, so [1, 0.5, 0] becomes the opaque colour (1, 0.5, 0, 1).
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_number()) Fail(field, *v, "a colour of numbers");
        c[i] = (*v)[i].get<float>();
    }
    out = engine::Color(c[0], c[1], c[2], c[3]);
}

}  // namespace Vantor
