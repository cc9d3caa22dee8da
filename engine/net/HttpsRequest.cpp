/*
 * Runs one HTTPS POST through curl's multi interface, so the caller's loop is not held up for the
 * whole transfer. Post prepares the handles, and repeated Poll calls move the transfer on; during
 * them OnBody collects the response and Finish turns the outcome into the result. curl keeps
 * pointers to this object, its request body and its error buffer, so the object must stay at one
 * address until destroyed.
 */
#include "engine/net/HttpsRequest.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <mutex>

namespace engine::net {
namespace {

// curl's global setup must come before any handle is made; call_once keeps requests started on
// several threads from running it twice.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// 2.5 becomes 2500. Zero or less becomes 0, which curl takes as its default connect timeout and as
// no limit on the whole request.
long Milliseconds(float seconds) {
    return seconds > 0 ? static_cast<long>(seconds * 1000.0f) : 0;
}

}  // namespace

std::unique_ptr<HttpsRequest> HttpsRequest::Post(const std::string& url,
                                                 const std::vector<Header>& headers,
                                                 std::string body, const HttpsOptions& options) {
    GlobalInit();
    std::unique_ptr<HttpsRequest> r(new HttpsRequest());
    // The body is moved in before its pointer is given to curl, because CURLOPT_POSTFIELDS does
    // not copy the data.
    r->requestBody_ = std::move(body);
    r->maxBodyBytes_ = options.maxBodyBytes;
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    r->easy_ = easy;
    r->multi_ = multi;
    if (easy == nullptr || multi == nullptr) {
        // The caller still gets an object: its first Poll returns true and the error is in the
        // result.
        r->done_ = true;
        r->result_.error = "the HTTPS client could not be created";
        return r;
    }
    curl_slist* list = nullptr;
    for (const auto& [name, value] : headers) {
        list = curl_slist_append(list, (name + ": " + value).c_str());
    }
    // curl adds "Expect: 100-continue" to larger POSTs; the service has no use for it.
    list = curl_slist_append(list, "Expect:");
    // curl does not copy the header list either, so the object keeps it for the destructor to
    // free.
    r->headerList_ = list;

    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // Redirects are not followed, so a 302 reaches Finish and is reported as an error status.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(options.requestTimeoutSeconds));
    // Keeps curl from using signals for timeouts, which would be a hazard in a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r->requestBody_.data());
    // The explicit size lets a body contain NUL bytes; otherwise curl would measure it with
    // strlen.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(r->requestBody_.size()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpsRequest::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, r.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r->errorText_);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "unpark");
    // This only registers the transfer; nothing is sent until Poll runs.
    curl_multi_add_handle(multi, easy);
    return r;
}

HttpsRequest::~HttpsRequest() {
    auto* multi = static_cast<CURLM*>(multi_);
    auto* easy = static_cast<CURL*>(easy_);
    // The easy handle leaves the multi handle before either is cleaned up, and the header list
    // goes last because the easy handle refers to it. Destroying an unfinished request this way
    // abandons it.
    if (multi && easy) curl_multi_remove_handle(multi, easy);
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    curl_slist_free_all(static_cast<curl_slist*>(headerList_));
}

std::size_t HttpsRequest::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* r = static_cast<HttpsRequest*>(self);
    const std::size_t bytes = size * count;
    // Checked before appending, so the stored body never passes the cap: with a cap of 1000 and
    // 900 bytes held, a chunk of 100 fits and one of 101 ends the transfer.
    if (r->result_.body.size() + bytes > r->maxBodyBytes_) {
        r->overCap_ = true;
        return 0;  // curl ends the transfer with a write error
    }
    r->result_.body.append(data, bytes);
    return bytes;
}

bool HttpsRequest::Poll() {
    if (done_) return true;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
        done_ = true;
        result_.error = "the HTTPS client failed";
        return true;
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        // The outcome of the transfer arrives as a message, and Finish sets done_ from here.
        if (message->msg == CURLMSG_DONE) Finish(message->data.result);
    }
    return done_;
}

void HttpsRequest::Finish(int code) {
    done_ = true;
    curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_RESPONSE_CODE, &result_.status);
    // Tested first because going over the cap also gives a curl error code, whose write error text
    // would hide the real reason.
    if (overCap_) {
        result_.error = fmt::format("the response body is larger than {} bytes", maxBodyBytes_);
        result_.body.clear();
    } else if (code != CURLE_OK) {
        const char* detail = errorText_[0] != '\0' ? errorText_ : "";
        result_.error = fmt::format("{}{}{}", curl_easy_strerror(static_cast<CURLcode>(code)),
                                    detail[0] != '\0' ? ": " : "", detail);
        result_.body.clear();
    } else if (result_.status < 200 || result_.status > 299) {
        // The body is kept here, unlike in the two cases above, so the caller can read what the
        // server said about the error.
        result_.error = fmt::format("HTTP status {}", result_.status);
    } else {
        result_.ok = true;
    }
}

}  // namespace engine::net
