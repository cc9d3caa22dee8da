// RealNameCertifyRequest: one verification call to the publisher's service: the request record
// as compact JSON (fields in the service's order), the HTTPS POST with its two headers, and the
// reading of the answer. ReadResponse is a pure function of the body text.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/net/HttpsRequest.h"

namespace Vantor {

struct RealNameAuthConfig;

// The request record; all texts.
struct RealNameCertifyInfo {
    std::string appKey;
    std::string name;
    std::string idNum;
    std::string ai;
    std::string userId = "0";
};

// What an answer said.
struct RealNameCertifyResponse {
    // The body was a JSON object; false for every transport failure and every other body.
    bool hasObject = false;
    // Why there is no object (transport error or what was wrong with the body).
    std::string error;
    // The object as compact JSON.
    std::string json;
    // "code" as an integer; 0 when missing or not a whole number.
    int code = 0;
    // The text of "data"; empty when absent or null.
    std::string playerId;
};

class RealNameCertifyRequest {
public:
    static constexpr std::string_view CONTENT_TYPE = "application/json;charset=utf-8";
    static constexpr std::string_view ACCEPT = "application/json";

    // {"appKey":…,"name":…,"idNum":…,"ai":…,"userId":…} without spaces, UTF-8.
    static std::string BuildBody(const RealNameCertifyInfo& info);
    // Reads a response body; never throws.
    static RealNameCertifyResponse ReadResponse(std::string_view body);
    // The endpoint for a configured host ("https://host[:port]"); empty when the host is
    // missing or not an https address.
    static std::string Endpoint(std::string_view host);

    // Starts the POST. A request that cannot be sent (no usable host) is finished at once with
    // the reason as its transport error.
    static std::unique_ptr<RealNameCertifyRequest> Send(const RealNameCertifyInfo& info,
                                                        const RealNameAuthConfig& config);

    // Advances the transfer without waiting; true once it is finished.
    bool Poll();
    // After Poll() answered true: the transport error, or empty on success.
    const std::string& TransportError() const { return transportError_; }
    // After Poll() answered true: the answer read (no object on a transport failure).
    RealNameCertifyResponse Response() const;

private:
    std::unique_ptr<engine::net::HttpsRequest> http_;
    std::string transportError_;
    bool done_ = false;
};

}  // namespace Vantor
