// HttpsRequest: one HTTPS POST over libcurl. The peer's certificate and host name are always
// checked (against the system's CA bundle, or the CA file the options name); only https is
// spoken and redirects are not followed. The transfer runs inside curl's multi interface:
// Poll() does the work that is ready and returns at once, so a caller polling once a frame
// never stalls the frame, however slow the server is.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::net {

struct HttpsOptions {
    // A PEM file of trusted certificates used instead of the system bundle; empty: the system's.
    std::string caFile;
    float connectTimeoutSeconds = 10.0f;
    float requestTimeoutSeconds = 20.0f;
    // A longer answer ends the request with an error.
    std::size_t maxBodyBytes = 64 * 1024;
};

struct HttpsResult {
    // The transfer completed and the status was 2xx.
    bool ok = false;
    long status = 0;
    // Why it failed (curl's text, or the HTTP status line); empty when ok.
    std::string error;
    std::string body;
};

class HttpsRequest {
public:
    using Header = std::pair<std::string, std::string>;

    // Starts the request; a request that cannot even start is finished at once with ok false.
    static std::unique_ptr<HttpsRequest> Post(const std::string& url,
                                              const std::vector<Header>& headers, std::string body,
                                              const HttpsOptions& options);
    ~HttpsRequest();
    HttpsRequest(const HttpsRequest&) = delete;
    HttpsRequest& operator=(const HttpsRequest&) = delete;

    // Advances the transfer without waiting; true once it has finished (then Result() holds).
    bool Poll();
    bool Done() const { return done_; }
    const HttpsResult& Result() const { return result_; }

private:
    HttpsRequest() = default;
    void Finish(int code);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);

    void* multi_ = nullptr;
    void* easy_ = nullptr;
    void* headerList_ = nullptr;
    std::string requestBody_;
    std::size_t maxBodyBytes_ = 0;
    bool overCap_ = false;
    bool done_ = false;
    char errorText_[256] = {};
    HttpsResult result_;
};

}  // namespace engine::net
