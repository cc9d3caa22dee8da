#include "engine/core/JsonRead.h"

#include <fmt/format.h>

#include <optional>

namespace engine::json {
namespace {

using Json = nlohmann::json;
using DomParser = nlohmann::detail::json_sax_dom_parser<Json>;

// Builds the document through the library's own DOM builder, but refuses to open a container
// past the depth cap. The library's readers stop at the first refusal, which bounds their
// recursion (the CBOR reader recurses once per level).
class BoundedSax {
public:
    BoundedSax(Json& result, std::size_t maxDepth) : dom_(result, true), maxDepth_(maxDepth) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) {
        return dom_.number_float(v, s);
    }
    bool string(Json::string_t& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    bool key(Json::string_t& v) { return dom_.key(v); }
    bool start_object(std::size_t n) { return Open() && dom_.start_object(n); }
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return Open() && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) {
        if (!error_) error_ = fmt::format("{} (at byte {})", e.what(), position);
        return false;
    }

    const std::optional<std::string>& Error() const { return error_; }

private:
    bool Open() {
        if (++depth_ <= maxDepth_) return true;
        if (!error_) error_ = fmt::format("nested deeper than {} levels", maxDepth_);
        return false;
    }

    DomParser dom_;
    std::size_t maxDepth_;
    std::size_t depth_ = 0;
    std::optional<std::string> error_;
};

void CheckSize(std::string_view data, const Limits& limits) {
    if (data.size() > limits.maxBytes) {
        throw ReadError(fmt::format("{} bytes, more than the {} bytes allowed", data.size(),
                                    limits.maxBytes));
    }
}

Json Parse(std::string_view data, const Limits& limits, Json::input_format_t format) {
    CheckSize(data, limits);
    Json result;
    BoundedSax sax(result, limits.maxDepth);
    bool ok = false;
    try {
        ok = Json::sax_parse(data.begin(), data.end(), &sax, format, true);
    } catch (const Json::exception& e) {
        // The DOM builder throws on sizes it cannot hold (a CBOR header claiming 2^60 items).
        throw ReadError(e.what());
    }
    if (!ok || sax.Error()) throw ReadError(sax.Error().value_or("not readable"));
    return result;
}

}  // namespace

Json ParseText(std::string_view text, const Limits& limits) {
    return Parse(text, limits, Json::input_format_t::json);
}

Json ParseCbor(std::string_view bytes, const Limits& limits) {
    return Parse(bytes, limits, Json::input_format_t::cbor);
}

std::string Brief(const Json& value, std::size_t max) {
    if (value.is_array()) return fmt::format("an array of {} items", value.size());
    if (value.is_object()) return fmt::format("an object of {} fields", value.size());
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > max) text = text.substr(0, max > 3 ? max - 3 : 0) + "...";
    return text;
}

}  // namespace engine::json
