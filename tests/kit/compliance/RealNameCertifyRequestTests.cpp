// The verification call's own pieces: the request body's exact bytes, the endpoint built from
// the host setting, and the reading of every kind of answer.
#include <gtest/gtest.h>

#include <string>

#include "kit/compliance/RealNameAuthConfig.h"
#include "kit/compliance/RealNameCertifyRequest.h"

namespace {

using Vantor::RealNameCertifyInfo;
using Vantor::RealNameCertifyRequest;
using Vantor::RealNameCertifyResponse;

TEST(CertifyBody, IsCompactUtf8JsonWithTheFieldsInTheServicesOrder) {
    RealNameCertifyInfo info;
    info.appKey = "key\"1";
    info.name = "王小明";
    info.idNum = "11010519491231002X";
    info.ai = "0123456789abcdef0123456789abcdef";
    EXPECT_EQ(RealNameCertifyRequest::BuildBody(info),
              "{\"appKey\":\"key\\\"1\",\"name\":\"王小明\",\"idNum\":\"11010519491231002X\","
              "\"ai\":\"0123456789abcdef0123456789abcdef\",\"userId\":\"0\"}");
}

// Five thousand opening brackets with as many closing ones is well-formed JSON, so only its depth
// can get it refused. It lives at namespace scope because the table keeps just a pointer to its
// characters, which must stay valid while the cases run.
const std::string DEEP = std::string(5000, '[') + std::string(5000, ']');

// One answer and what must be read from it. A row that has an object leaves error empty, and an
// empty text is found in every string, so such a row makes no demand on the reason.
struct ResponseCase {
    const char* body;
    bool hasObject;
    int code;
    const char* playerId;
    const char* error;  // part of the reason when there is no object
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// ResponseCase. Failures then show the body instead of raw bytes.
void PrintTo(const ResponseCase& c, std::ostream* out) {
    *out << c.body;
}

class CertifyAnswers : public ::testing::TestWithParam<ResponseCase> {};

TEST_P(CertifyAnswers, AreReadWithoutEverThrowing) {
    const ResponseCase c = GetParam();
    const RealNameCertifyResponse r = RealNameCertifyRequest::ReadResponse(c.body);
    EXPECT_EQ(r.hasObject, c.hasObject) << c.body;
    EXPECT_EQ(r.code, c.code) << c.body;
    EXPECT_EQ(r.playerId, c.playerId) << c.body;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    if (!c.hasObject) {
        EXPECT_FALSE(r.error.empty());
    }
}

// An object counts as read even when its code is unusable: the code then becomes 0. The text "1"
// and 1.0 both give 1, but 1.5, true and 99999999999, which is beyond a 32-bit int, give 0. A
// numeric data value turns into text, 1234 into "1234", and null or absent data into an empty id.
INSTANTIATE_TEST_SUITE_P(
    Table, CertifyAnswers,
    ::testing::Values(ResponseCase{R"({"code":1,"data":"p-42"})", true, 1, "p-42", ""},
                      ResponseCase{R"({"code":1,"data":1234})", true, 1, "1234", ""},
                      ResponseCase{R"({"code":1,"data":null})", true, 1, "", ""},
                      ResponseCase{R"({"code":1})", true, 1, "", ""},
                      ResponseCase{R"({"code":"1"})", true, 1, "", ""},
                      ResponseCase{R"({"code":1.0})", true, 1, "", ""},
                      ResponseCase{R"({"code":0,"msg":"no"})", true, 0, "", ""},
                      ResponseCase{R"({"code":1.5})", true, 0, "", ""},
                      ResponseCase{R"({"code":"one"})", true, 0, "", ""},
                      ResponseCase{R"({"code":99999999999})", true, 0, "", ""},
                      ResponseCase{R"({"code":9.2e22})", true, 0, "", ""},
                      ResponseCase{R"({"code":-1e300})", true, 0, "", ""},
                      ResponseCase{R"({"code":true})", true, 0, "", ""},
                      ResponseCase{R"({"msg":"no code"})", true, 0, "", ""},
                      ResponseCase{R"([{"code":1}])", false, 0, "", "array"},
                      ResponseCase{R"("code")", false, 0, "", "string"},
                      ResponseCase{"null", false, 0, "", "null"},
                      ResponseCase{R"({"code":1)", false, 0, "", "not JSON"},
                      ResponseCase{"", false, 0, "", "not JSON"},
                      ResponseCase{"\xff\xfe{", false, 0, "", "not JSON"},
                      // Nested deeper than any answer needs: refused, not recursed into.
                      ResponseCase{DEEP.c_str(), false, 0, "", "not JSON"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(CertifyEndpoint, IsTheHttpsHostWithTheFixedPathAndNothingElse) {
    const std::string path(Vantor::RealNameAuthConfig::PATH);
    EXPECT_EQ(RealNameCertifyRequest::Endpoint("https://verify.example.com"),
              "https://verify.example.com" + path);
    // A single trailing slash is accepted and gives the same result as none, and the port is kept.
    EXPECT_EQ(RealNameCertifyRequest::Endpoint("https://127.0.0.1:8443/"),
              "https://127.0.0.1:8443" + path);
    // Refusal is an empty string, not an exception. The rows cover a missing or plain http scheme,
    // an empty host, an extra path or query, a space, and user info, where the real host is what
    // follows the @.
    for (const char* refused :
         {"", "http://verify.example.com", "verify.example.com", "https://", "https:///x",
          "https://a.example.com/other", "https://a.example.com?x=1", "https://user@evil.example",
          "https://a b.example.com"}) {
        EXPECT_EQ(RealNameCertifyRequest::Endpoint(refused), "") << refused;
    }
}

}  // namespace
