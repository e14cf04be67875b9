/*
 * Exercises httphelper::Request over real loopback connections, checking both what the caller gets
 * back and what went over the wire. The usual path through a test is to program an answer with
 * server.fault(), configure a Request with init(), call send(), and then inspect the Response or
 * the entry the service logged. The fixture starts a new service for every test that uses it, so
 * programmed answers and logs do not carry over. The time limit cap is process-wide instead, and
 * the test that sets it has to put it back.
 */
#include "net/Request.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <json/json.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <chrono>

#include <memory>

#include "Classes/net/ServiceStandIn.h"

using httphelper::Request;
using httphelper::Response;

namespace {

// Builds the string from the byte range, not from a C string, so a NUL inside the data does not
// cut the comparison short.
std::string text(const std::vector<char>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Leaves the optional keys "times", "headers" and "stall" to the caller.
Json::Value faultSpec(const std::string& path, int status, const std::string& body) {
    Json::Value spec;
    spec["path"] = path;
    spec["status"] = status;
    spec["body"] = body;
    return spec;
}

// A loopback port nobody listens on.
int closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still zero from the initialisation above, which makes the kernel pick a free
    // one; getsockname then reads it back, and closing the socket leaves that port without a
    // listener.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

class RequestTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to talk to port
    // 0.
    void SetUp() override { ASSERT_TRUE(server.running()); }
    ServiceStandIn server;
};

TEST(RequestInitTest, EmptyURLFailsAndSetsNothing) {
    Request request;
    EXPECT_FALSE(request.init("", {"X-A: 1"}, 5, Request::kMethodGet));
    EXPECT_EQ("", request.getURL());
    Response response;
    // A request whose init() was refused can still be sent: it fails with status -1, the value a
    // transport failure also gives.
    EXPECT_FALSE(request.send(response));
    EXPECT_EQ(-1, response.status);
}

TEST_F(RequestTest, OnlyStatus200IsSuccess) {
    struct Case {
        int status;
        const char* body;
        bool success;
    };
    // Success means exactly 200. The other 2xx codes make send() return false as well, yet status,
    // body and headers are filled in for them too, so a caller can still read an error body.
    const Case cases[] = {{200, "fine", true},
                          {201, "created", false},
                          {204, "", false},
                          {404, "missing", false},
                          {500, "broken", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        ASSERT_TRUE(server.fault(faultSpec("/t/status", c.status, c.body)));
        Request request;
        ASSERT_TRUE(request.init(server.base() + "/t/status", {}, 5, Request::kMethodGet));
        request.setUserData("mine");
        Response response;
        EXPECT_EQ(c.success, request.send(response));
        EXPECT_EQ(c.status, response.status);
        EXPECT_EQ(c.body, text(response.body));
        EXPECT_EQ("mine", response.userData);
        EXPECT_EQ(server.base() + "/t/status", response.url);
        // The response refers to the sending object itself, not to a copy of it.
        EXPECT_EQ(&request, response.request);
        // Searching backwards from position 0 can match nowhere but at the start, so this is a
        // prefix test: the raw headers begin with the status line.
        EXPECT_EQ(0u, text(response.headers).rfind("HTTP/1", 0));
    }
}

TEST_F(RequestTest, TransportFailureLeavesStatusAndBuffersEmpty) {
    Request request;
    ASSERT_TRUE(
        request.init("http://127.0.0.1:" + std::to_string(closedPort()) + "/x", {}, 5, Request::kMethodGet));
    Response response;
    EXPECT_FALSE(request.send(response));
    // Status -1 tells a failed transfer apart from an HTTP error, which carries the server's own
    // code.
    EXPECT_EQ(-1, response.status);
    EXPECT_TRUE(response.body.empty());
    EXPECT_TRUE(response.headers.empty());
    EXPECT_FALSE(request.getErrorText().empty());
}

TEST_F(RequestTest, EachMethodGoesOnTheWireAsConfigured) {
    struct Case {
        int method;
        std::string body;
        bool escape;
        const char* wireMethod;
        std::string wireBody;
        const char* contentLength;  // nullptr: no Content-Length header at all
    };
    // The method decides what happens to the body given to init(). GET and DELETE drop it, POST
    // announces a length even for an empty body, and PUT sends no Content-Length when the body is
    // empty. With escaping on, "a b&c" travels as "a%20b%26c", so the announced length is 9 and
    // not 5.
    const Case cases[] = {
        {Request::kMethodDefault, "ignored", false, "GET", "", nullptr},
        {Request::kMethodGet, "ignored", false, "GET", "", nullptr},
        {Request::kMethodPost, "{\"a\":1}", false, "POST", "{\"a\":1}", "7"},
        {Request::kMethodPost, "", false, "POST", "", "0"},
        {Request::kMethodPost, "a b&c", true, "POST", "a%20b%26c", "9"},
        {Request::kMethodPut, "x=1", false, "PUT", "x=1", "3"},
        {Request::kMethodPut, "", false, "PUT", "", nullptr},
        {Request::kMethodDelete, "ignored", false, "DELETE", "", nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // A path of its own per case keeps lastRequest() from finding an earlier case. That lookup
        // matches prefixes, which stays unambiguous while the suffixes are the single digits 0 to
        // 7.
        const std::string path = "/t/wire" + std::to_string(n++);
        Request request;
        ASSERT_TRUE(request.init(server.base() + path, {"X-Probe: yes"}, 5, c.method, c.body, c.escape));
        Response response;
        // The result is ignored because no answer is programmed for these paths; what counts is
        // the request the service logged.
        request.send(response);
        const Json::Value logged = server.lastRequest(path);
        ASSERT_TRUE(logged.isObject());
        EXPECT_EQ(c.wireMethod, logged["method"].asString());
        EXPECT_EQ(c.wireBody, ServiceStandIn::body(logged));
        EXPECT_EQ("yes", ServiceStandIn::header(logged, "X-Probe"));
        // Compared with the linked libcurl's own version string, so a different libcurl does not
        // break the test.
        EXPECT_EQ(curl_version(), ServiceStandIn::header(logged, "User-Agent"));
        bool hasLength = false;
        // A missing header and an empty one both come back as "", so the flag is needed to tell
        // them apart.
        const std::string length = ServiceStandIn::header(logged, "Content-Length", &hasLength);
        EXPECT_EQ(c.contentLength != nullptr, hasLength);
        if (c.contentLength != nullptr) {
            EXPECT_EQ(c.contentLength, length);
        }
    }
}

TEST_F(RequestTest, OnlyDeleteFollowsRedirectsAndNeverToOtherSchemes) {
    Json::Value redirect = faultSpec("/t/moved", 302, "");
    redirect["headers"]["Location"] = server.base() + "/t/target";
    // The GET and the DELETE below both ask for this path, so one answer has to serve more than
    // one request.
    redirect["times"] = -1;
    ASSERT_TRUE(server.fault(redirect));
    Json::Value target = faultSpec("/t/target", 200, "arrived");
    target["times"] = -1;
    ASSERT_TRUE(server.fault(target));

    Request get;
    ASSERT_TRUE(get.init(server.base() + "/t/moved", {}, 5, Request::kMethodGet));
    Response getResponse;
    EXPECT_FALSE(get.send(getResponse));
    // GET hands the redirect itself to the caller, and since 302 is not 200, send() reports
    // failure.
    EXPECT_EQ(302, getResponse.status);

    Request del;
    ASSERT_TRUE(del.init(server.base() + "/t/moved", {}, 5, Request::kMethodDelete));
    Response delResponse;
    EXPECT_TRUE(del.send(delResponse));
    EXPECT_EQ("arrived", text(delResponse.body));

    Json::Value toFile = faultSpec("/t/tofile", 302, "");
    toFile["headers"]["Location"] = "file:///etc/hostname";
    ASSERT_TRUE(server.fault(toFile));
    Request escape;
    ASSERT_TRUE(escape.init(server.base() + "/t/tofile", {}, 5, Request::kMethodDelete));
    Response escapeResponse;
    EXPECT_FALSE(escape.send(escapeResponse));
    // The status is -1 and not 302: a redirect to a refused scheme counts as a transport failure,
    // even for the method that follows redirects.
    EXPECT_EQ(-1, escapeResponse.status);
    EXPECT_TRUE(escapeResponse.body.empty());

    Request local;
    // init() accepts the file URL; the scheme is refused when the request is sent.
    ASSERT_TRUE(local.init("file:///etc/hostname", {}, 5, Request::kMethodGet));
    Response localResponse;
    EXPECT_FALSE(local.send(localResponse));
    EXPECT_TRUE(localResponse.body.empty());
}

TEST_F(RequestTest, ResponseBodyIsUnescapedOnlyWhenAsked) {
    Json::Value spec = faultSpec("/t/escaped", 200, "a%20b%2Fc");
    // One answer for each of the two sends below.
    spec["times"] = 2;
    ASSERT_TRUE(server.fault(spec));
    Request request;
    ASSERT_TRUE(request.init(server.base() + "/t/escaped", {}, 5, Request::kMethodGet));
    Response raw;
    ASSERT_TRUE(request.send(raw, false));
    EXPECT_EQ("a%20b%2Fc", text(raw.body));
    Response decoded;
    ASSERT_TRUE(request.send(decoded, true));
    EXPECT_EQ("a b/c", text(decoded.body));
    // Unescaping applies to what the Response receives. The request still holds the raw bytes,
    // even after the send that asked for decoded ones.
    EXPECT_EQ("a%20b%2Fc", text(request.getResponseData(false)));
}

TEST_F(RequestTest, CopyOwnsItsConfigurationAfterTheOriginalIsGone) {
    std::unique_ptr<Request> copy;
    {
        // The inner scope destroys the original before the copy is sent, so a header list, body or
        // URL shared between the two would be dangling by then.
        Request original;
        ASSERT_TRUE(original.init(server.base() + "/t/copied", {"X-Copied: 1"}, 5, Request::kMethodPost,
                                  std::string("payload"), false));
        original.setUserData("data");
        copy = std::make_unique<Request>(original);
    }
    Response response;
    copy->send(response);
    EXPECT_EQ("data", response.userData);
    const Json::Value logged = server.lastRequest("/t/copied");
    ASSERT_TRUE(logged.isObject());
    EXPECT_EQ("POST", logged["method"].asString());
    EXPECT_EQ("payload", ServiceStandIn::body(logged));
    EXPECT_EQ("1", ServiceStandIn::header(logged, "X-Copied"));
}

TEST_F(RequestTest, StalledPeerFailsAfterTheStallTimeout) {
    Json::Value stall;
    stall["path"] = "/t/stall";
    stall["stall"] = true;
    ASSERT_TRUE(server.fault(stall));
    Request request;
    ASSERT_TRUE(request.init(server.base() + "/t/stall", {}, 5, Request::kMethodGet));
    ASSERT_TRUE(request.setStallTimeout(1));
    Response response;
    EXPECT_FALSE(request.send(response));
    EXPECT_EQ(-1, response.status);
    server.reset();
}

// The stall limit alone would let a peer that keeps sending a byte now and then hold a worker for ever.
TEST_F(RequestTest, ATransferPastItsTotalLimitFailsWhateverThePeerDoes) {
    Json::Value stall;
    stall["path"] = "/t/slow";
    stall["stall"] = true;
    ASSERT_TRUE(server.fault(stall));
    Request request;
    ASSERT_TRUE(request.init(server.base() + "/t/slow", {}, 5, Request::kMethodGet));
    // With the stall limit at 0, it is the one-second total limit that has to end this transfer.
    ASSERT_TRUE(request.setStallTimeout(0));
    ASSERT_TRUE(request.setTotalTimeout(1));
    // A negative limit is refused and leaves the earlier value of 1 in place.
    EXPECT_FALSE(request.setTotalTimeout(-1));
    EXPECT_EQ(request.totalTimeout(), 1);
    Request copy(request);
    EXPECT_EQ(copy.totalTimeout(), 1);
    Response response;
    const auto start = std::chrono::steady_clock::now();
    // Sending the copy shows that the copied limit is applied and not merely reported by the
    // getter.
    EXPECT_FALSE(copy.send(response));
    EXPECT_EQ(-1, response.status);
    // The bound is loose on purpose of slow machines: the limit is 1 second, and 3 more are
    // allowed for overhead.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    server.reset();
}

// The cap shortens the limits of every transfer, one that sets neither of its own included.
TEST_F(RequestTest, TheTimeLimitCapEndsAStalledTransferWithoutLimitsOfItsOwn) {
    Json::Value stall;
    stall["path"] = "/t/capped";
    stall["stall"] = true;
    stall["times"] = -1;
    ASSERT_TRUE(server.fault(stall));
    Request::setTimeLimitCap(1);
    // The cap is process-wide: whatever happens here, the next test starts without it.
    struct CapReset {
        // A destructor also runs when a failed ASSERT returns from the test early, which a plain
        // call at the end would miss.
        ~CapReset() { Request::setTimeLimitCap(0); }
    } capReset;
    Request request;
    ASSERT_TRUE(request.init(server.base() + "/t/capped", {}, 5, Request::kMethodGet));
    ASSERT_TRUE(request.setStallTimeout(0));
    ASSERT_TRUE(request.setTotalTimeout(0));
    Response response;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(request.send(response));
    EXPECT_EQ(-1, response.status);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    // What the transfer asked for stays as asked; only what it is given is capped.
    EXPECT_EQ(request.totalTimeout(), 0);
    // A negative cap is stored as 0, the same value that removes the cap.
    Request::setTimeLimitCap(-5);
    EXPECT_EQ(Request::timeLimitCap(), 0);
    server.reset();
}

TEST(RequestEscapeTest, EscapesReservedAndKeepsUnreservedCharacters) {
    EXPECT_EQ("AZaz09-._~", Request::escapeString("AZaz09-._~"));
    // A space must become %20, not the '+' of form encoding, and the reserved characters are
    // escaped byte by byte.
    EXPECT_EQ("a%20b%26c%3D%2F%3F", Request::escapeString("a b&c=/?"));
    EXPECT_EQ("a b&c=/?", Request::unescapeString("a%20b%26c%3D%2F%3F"));
    EXPECT_EQ("", Request::escapeString(""));
}

}  // namespace
