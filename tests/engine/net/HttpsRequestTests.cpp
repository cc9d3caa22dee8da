/*
 * Posts requests to an HTTPS server started inside the test and checks how each one ends:
 * answered, refused or timed out. A request is started by Post, advanced to its end by repeated
 * Poll calls, and then read through Result. The server keeps the requests it received, so a test
 * can check both sides, including that nothing arrived. Trust is given per request through the
 * options, which name the certificate file to accept.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/net/HttpsRequest.h"
#include "support/LocalHttpsServer.h"

namespace {

using engine::net::HttpsOptions;
using engine::net::HttpsRequest;
using engine::net::HttpsResult;
using testing_support::LocalHttpsServer;

// Polls as a frame loop would, with a real-time safety limit.
HttpsResult Finish(HttpsRequest& request, double limitSeconds = 15) {
    // The steady clock is used because a change of the system time must not shorten or stretch the
    // limit.
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!request.Poll() && std::chrono::steady_clock::now() < until) {
        // A short pause keeps the loop from spinning on a full core while the request is under
        // way.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // This has to be EXPECT: the ASSERT macros return without a value and do not compile in a
    // function that returns a result.
    EXPECT_TRUE(request.Done()) << "the request did not finish";
    return request.Result();
}

// Options that accept this server's own certificate. Tests that expect an answer need them, since
// the system's bundle alone refuses it.
HttpsOptions Trusting(const LocalHttpsServer& server) {
    HttpsOptions options;
    options.caFile = server.CAFile().string();
    return options;
}

// The path is appended to the host as it is, so it must begin with a slash.
std::unique_ptr<HttpsRequest> PostTo(const LocalHttpsServer& server, const HttpsOptions& options,
                                     std::string path = "/api") {
    return HttpsRequest::Post(
        server.Host() + path,
        {{"Content-Type", "application/json;charset=utf-8"}, {"Accept", "application/json"}},
        R"({"a":"名字"})", options);
}

TEST(HttpsRequest, PostsTheBodyAndHeadersAndReadsTheAnswerOfATrustedServer) {
    // The handler answers through its reference parameters: it sets the status and fills the body.
    LocalHttpsServer server([](const LocalHttpsServer::Received&, int& status, std::string& body) {
        status = 200;
        body = R"({"code":1})";
    });
    auto request = PostTo(server, Trusting(server), "/kelvane/verify");
    const HttpsResult result = Finish(*request);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, R"({"code":1})");
    const auto received = server.Requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/kelvane/verify");
    EXPECT_EQ(received[0].contentType, "application/json;charset=utf-8");
    EXPECT_EQ(received[0].accept, "application/json");
    // The non-ASCII characters must arrive byte for byte, neither escaped nor re-encoded.
    EXPECT_EQ(received[0].body, R"({"a":"名字"})");
}

struct AnswerCase {
    const char* name;
    int status;
    size_t bodyBytes;
    bool ok;
    const char* error;  // a part of the error text
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AnswerCase. Without it, a failure would print the struct's raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.name;
}

class HttpsAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(HttpsAnswer, StatusAndBodySizeDecideTheOutcome) {
    const AnswerCase c = GetParam();
    // The handler reads c by reference; c is declared before the server and so outlives it.
    LocalHttpsServer server([&](const LocalHttpsServer::Received&, int& status, std::string& body) {
        status = c.status;
        body.assign(c.bodyBytes, 'a');
    });
    auto request = PostTo(server, Trusting(server));
    const HttpsResult result = Finish(*request);
    EXPECT_EQ(result.ok, c.ok) << result.error;
    // Only a part of the message is compared, which leaves its remaining wording free to change.
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    if (c.ok) {
        EXPECT_EQ(result.body.size(), c.bodyBytes);
    } else if (c.status == 200) {
        // Only a 200 that failed, meaning one over the cap, must come back empty. For error
        // statuses the body is left unchecked.
        EXPECT_TRUE(result.body.empty());  // a cut-off answer is not handed on
    }
}

// The cap is inclusive: 64 * 1024 = 65536 bytes pass and 65537 fail. The 500 case has just 10
// bytes, so its status alone must make it fail. The last argument turns the names into test names,
// so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpsAnswer,
    ::testing::Values(AnswerCase{"Ok", 200, 10, true, ""},
                      AnswerCase{"ExactlyTheCap", 200, 64 * 1024, true, ""},
                      AnswerCase{"OneByteOverTheCap", 200, 64 * 1024 + 1, false,
                                 "larger than 65536 bytes"},
                      AnswerCase{"FarOverTheCap", 200, 1024 * 1024, false, "larger than 65536"},
                      AnswerCase{"ServerError", 500, 10, false, "HTTP status 500"},
                      AnswerCase{"NotFound", 404, 0, false, "HTTP status 404"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HttpsRequest, AServerWhoseCertificateIsNotTrustedIsRefusedBeforeAnyRequest) {
    LocalHttpsServer server(
        [](const LocalHttpsServer::Received&, int&, std::string& body) { body = "{}"; });
    // Started only to supply a valid certificate file that does not belong to the first server.
    LocalHttpsServer other(nullptr);
    // Trusting another certificate, and trusting only the system's bundle: both refuse it.
    for (const std::string& caFile : {other.CAFile().string(), std::string()}) {
        SCOPED_TRACE(caFile.empty() ? "system bundle" : "another certificate");
        HttpsOptions options;
        options.caFile = caFile;
        auto request = PostTo(server, options);
        const HttpsResult result = Finish(*request);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.empty());
        EXPECT_TRUE(result.body.empty());
    }
    // Checked after both rounds: the handshake fails first, so neither the headers nor the body
    // ever reached the server.
    EXPECT_TRUE(server.Requests().empty());
}

TEST(HttpsRequest, PlainHttpIsNotSpoken) {
    LocalHttpsServer server(nullptr);
    std::string url = server.Host();
    // Swaps the five letters of "https" for "http" and keeps the rest, so the request aims at the
    // same port.
    url.replace(0, 5, "http");
    // The server's certificate is trusted here, so a missing trust setting cannot be the reason
    // for the failure.
    auto request = HttpsRequest::Post(url, {}, "{}", Trusting(server));
    const HttpsResult result = Finish(*request);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(server.Requests().empty());
}

TEST(HttpsRequest, PollingNeverWaitsForASlowServerAndTheWholeRequestTimesOut) {
    LocalHttpsServer server(nullptr);
    // Must come before the post; otherwise the server could answer before it is told to wait.
    server.Hold();
    HttpsOptions options = Trusting(server);
    // The limit covers the whole request, so it also has to leave time for the connection and for
    // the body to arrive.
    options.requestTimeoutSeconds = 0.6f;
    auto request = PostTo(server, options);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server.Requests().empty() && std::chrono::steady_clock::now() < until) {
        // A true here would mean the request ended before the server had seen it. The ten-second
        // bound on the loop stops the test from hanging if it never arrives.
        ASSERT_FALSE(request->Poll());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(server.Requests().size(), 1u);
    // The server holds its answer: each poll comes back at once, unfinished.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(request->Poll());
    // Finish waits up to 15 seconds, far beyond the 0.6 second timeout, so it is the request's own
    // limit that ends it.
    const HttpsResult result = Finish(*request);
    EXPECT_FALSE(result.ok);
    // Leaving out the first letter matches both "Timeout" and "timeout".
    EXPECT_NE(result.error.find("imeout"), std::string::npos) << result.error;
}

}  // namespace
