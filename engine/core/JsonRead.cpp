#include "engine/core/JsonRead.h"

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <vector>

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

// The library's CBOR reader also recurses on the chunks of an indefinite-length string, and a
// chunk may (wrongly) itself be indefinite: thousands of 0x7f bytes overflow the stack before
// any container opens. This walk, without recursion, checks the structure first: heads and
// lengths within the data, containers no deeper than the cap, string chunks definite.
void CheckCborShape(std::string_view data, std::size_t maxDepth) {
    const auto* b = reinterpret_cast<const unsigned char*>(data.data());
    const std::size_t n = data.size();
    std::size_t at = 0;
    const auto fail = [&](const char* what) {
        throw ReadError(fmt::format("{} (at byte {})", what, at));
    };
    // Reads the head at `at`: major type, and the argument (or nullopt for indefinite).
    const auto head = [&](int& major, std::optional<std::uint64_t>& arg) {
        if (at >= n) fail("unexpected end of input");
        const unsigned char ib = b[at++];
        major = ib >> 5;
        const int info = ib & 31;
        if (info < 24) {
            arg = static_cast<std::uint64_t>(info);
        } else if (info <= 27) {
            const std::size_t bytes = std::size_t{1} << (info - 24);
            if (n - at < bytes) fail("unexpected end of input");
            std::uint64_t v = 0;
            for (std::size_t i = 0; i < bytes; ++i) v = (v << 8) | b[at++];
            arg = v;
        } else if (info == 31) {
            arg = std::nullopt;
        } else {
            fail("reserved CBOR head");
        }
    };
    struct Frame {
        std::optional<std::uint64_t> left;  // items still to come; none: until a break
    };
    std::vector<Frame> stack;
    const auto itemDone = [&] {
        while (!stack.empty() && stack.back().left) {
            if (--*stack.back().left > 0) return;
            stack.pop_back();
        }
    };
    do {
        int major = 0;
        std::optional<std::uint64_t> arg;
        head(major, arg);
        switch (major) {
            case 0:
            case 1:
                itemDone();
                break;
            case 2:
            case 3:
                if (arg) {
                    if (*arg > n - at) fail("a string longer than the data");
                    at += static_cast<std::size_t>(*arg);
                } else {
                    // Chunks of the same major type, each of definite length, then a break.
                    for (;;) {
                        if (at >= n) fail("unexpected end of input");
                        if (b[at] == 0xff) {
                            ++at;
                            break;
                        }
                        int chunkMajor = 0;
                        std::optional<std::uint64_t> len;
                        head(chunkMajor, len);
                        if (chunkMajor != major || !len) fail("a bad chunk in an indefinite string");
                        if (*len > n - at) fail("a string longer than the data");
                        at += static_cast<std::size_t>(*len);
                    }
                }
                itemDone();
                break;
            case 4:
            case 5: {
                if (stack.size() >= maxDepth) {
                    throw ReadError(fmt::format("nested deeper than {} levels", maxDepth));
                }
                if (arg && *arg == 0) {
                    itemDone();
                    break;
                }
                std::optional<std::uint64_t> items = arg;
                if (items && major == 5) {
                    if (*items > n) fail("a map longer than the data");
                    *items *= 2;
                }
                if (items && *items > n - at) fail("a container longer than the data");
                stack.push_back({items});
                break;
            }
            case 6:
                break;  // a tag: the next item is its content
            case 7:
                if (!arg) {  // a break ends the innermost indefinite container
                    if (stack.empty() || stack.back().left) fail("a break outside a container");
                    stack.pop_back();
                    itemDone();
                } else {
                    itemDone();
                }
                break;
        }
    } while (!stack.empty() && at <= n);
}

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
    CheckSize(bytes, limits);
    CheckCborShape(bytes, limits.maxDepth);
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
