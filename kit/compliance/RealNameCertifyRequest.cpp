/*
 * Carries one verification call from request record to parsed answer. Send checks the configured
 * host and starts the POST, Poll is called again until it answers true, and Response then turns
 * the received body into a RealNameCertifyResponse. A bad host, a failed transfer or a body that
 * is not a JSON object comes back as error text in that record, so callers look at hasObject
 * before they use code or playerId.
 */
#include "kit/compliance/RealNameCertifyRequest.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "kit/compliance/RealNameAuthConfig.h"

namespace Vantor {
namespace {

constexpr std::string_view HTTPS = "https://";

bool StartsWithHttps(std::string_view host) {
    if (host.size() <= HTTPS.size()) return false;
    for (size_t i = 0; i < HTTPS.size(); ++i) {
        const char c = host[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != HTTPS[i]) return false;
    }
    return true;
}

// "code" read as an integer: whole numbers and texts of a whole number; anything else 0.
int ReadCode(const nlohmann::json& object) {
    const auto it = object.find("code");
    if (it == object.end()) return 0;
    if (it->is_number_integer()) {
        const auto v = it->get<long long>();
        return v >= INT32_MIN && v <= INT32_MAX ? static_cast<int>(v) : 0;
    }
    if (it->is_number_unsigned()) {
        const auto v = it->get<unsigned long long>();
        return v <= INT32_MAX ? static_cast<int>(v) : 0;
    }
    if (it->is_number_float()) {
        const double v = it->get<double>();
        // Range first: converting an out-of-range double to int is undefined.
        if (!(v >= INT32_MIN && v <= INT32_MAX)) return 0;
        // The cast drops the fraction, so comparing back tells whole numbers apart: 200.0 gives
        // 200, while 200.5 becomes 200, differs from 200.5 and gives 0.
        return v == static_cast<double>(static_cast<int>(v)) ? static_cast<int>(v) : 0;
    }
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        // stoll throws on text without a leading number and on values too large for long long;
        // both fall through to 0. It also stops quietly at the first foreign character, so the
        // count of used characters is compared with the length: "200" gives 200, "200ok" gives 0.
        try {
            size_t used = 0;
            const long long v = std::stoll(s, &used);
            if (used == s.size() && v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
        } catch (const std::exception&) {
        }
    }
    return 0;
}

std::string ReadText(const nlohmann::json& object, const char* field) {
    const auto it = object.find(field);
    if (it == object.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    // Any other JSON value is handed on as its JSON text, so the number 42 becomes "42".
    return it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string RealNameCertifyRequest::BuildBody(const RealNameCertifyInfo& info) {
    // ordered_json writes fields in the order they are added here; the plain json type would sort
    // them by name and put "ai" first.
    nlohmann::ordered_json body;
    body["appKey"] = info.appKey;
    body["name"] = info.name;
    body["idNum"] = info.idNum;
    body["ai"] = info.ai;
    body["userId"] = info.userId;
    // With the replace handler, bytes that are not valid UTF-8 go out as the replacement
    // character; the default handler would throw.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

RealNameCertifyResponse RealNameCertifyRequest::ReadResponse(std::string_view body) {
    RealNameCertifyResponse out;
    // The bounded reader: an answer of nested brackets must not run the stack down (here or
    // in the dump below).
    nlohmann::json parsed;
    try {
        parsed = engine::json::ParseText(body);
    } catch (const engine::json::ReadError& e) {
        out.error = std::string("the answer is not JSON (") + e.what() + ")";
        return out;
    }
    if (!parsed.is_object()) {
        out.error = std::string("the answer is a JSON ") + parsed.type_name() + ", not an object";
        return out;
    }
    // Set only once the body has proved to be an object, because code 0 alone cannot tell a
    // failure from an answer that lacks a usable code.
    out.hasObject = true;
    // Written again from the parsed value, so spacing and field order can differ from the text
    // received.
    out.json = parsed.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    out.code = ReadCode(parsed);
    out.playerId = ReadText(parsed, "data");
    return out;
}

std::string RealNameCertifyRequest::Endpoint(std::string_view host) {
    if (!StartsWithHttps(host)) return {};
    std::string base(host);
    while (!base.empty() && base.back() == '/') base.pop_back();
    // The host names a server only; a path, query or spaces would change where the data goes.
    const std::string_view rest = std::string_view(base).substr(HTTPS.size());
    if (rest.empty() || rest.find_first_of("/?# \t\r\n@") != std::string_view::npos) return {};
    return base + std::string(RealNameAuthConfig::PATH);
}

std::unique_ptr<RealNameCertifyRequest> RealNameCertifyRequest::Send(
    const RealNameCertifyInfo& info, const RealNameAuthConfig& config) {
    auto request = std::make_unique<RealNameCertifyRequest>();
    const std::string url = Endpoint(config.Host);
    if (url.empty()) {
        // The request is returned already finished and without a transfer, so the caller's usual
        // Poll and Response calls work here too.
        request->done_ = true;
        request->transportError_ =
            config.Host.empty() ? "no verification host is set (RealNameAuthConfig.Host is empty)"
                                : "RealNameAuthConfig.Host is not an https address of a server";
        return request;
    }
    engine::net::HttpsOptions options;
    options.caFile = config.CAFile;
    options.connectTimeoutSeconds = config.ConnectTimeout;
    options.requestTimeoutSeconds = config.RequestTimeout;
    request->http_ = engine::net::HttpsRequest::Post(
        url, {{"Content-Type", std::string(CONTENT_TYPE)}, {"Accept", std::string(ACCEPT)}},
        BuildBody(info), options);
    return request;
}

bool RealNameCertifyRequest::Poll() {
    // Must come before http_ is touched, since a request refused by Send has none.
    if (done_) return true;
    if (!http_->Poll()) return false;
    done_ = true;
    if (!http_->Result().ok) transportError_ = http_->Result().error;
    return true;
}

RealNameCertifyResponse RealNameCertifyRequest::Response() const {
    if (!done_ || !transportError_.empty() || !http_) {
        RealNameCertifyResponse out;
        out.error = done_ ? transportError_ : "the request has not finished";
        return out;
    }
    // Reads the stored body anew on each call and changes nothing in the request.
    return ReadResponse(http_->Result().body);
}

}  // namespace Vantor
