#include <gtest/gtest.h>
#include <json/json.h>

#include <functional>
#include <memory>

#include "Classes/net/ServiceStandIn.h"
#include "Classes/net/TestFrames.h"
#include "ServiceTestSettings.h"
#include "engine/Stage.h"
#include "service/BuyCatalogItemRequest.h"
#include "service/CatalogRequest.h"
#include "service/CloudKeyRequest.h"
#include "service/CryptoUtils.h"
#include "service/LastMessagesRequest.h"
#include "service/LoginRequest.h"
#include "service/MarkReadMessageRequest.h"
#include "service/MonetizationRequest.h"
#include "service/ResponseParser.h"
#include "service/SendMessageRequest.h"
#include "service/TarveloRequestAsyncDelegate.h"
#include "service/WhitelistLanguage.h"
#include "service/WhitelistRequest.h"

namespace {

using Factory = std::function<std::unique_ptr<TarveloRequest>(const std::string& token)>;

// The arguments are captured by value, since the factory runs after make has returned. They follow
// the token in init, so make<MonetizationRequest>(-15L, 0L) leads to init(token, -15, 0).
template <class R, class... Args>
Factory make(Args... args) {
    return [=](const std::string& token) -> std::unique_ptr<TarveloRequest> {
        auto r = std::make_unique<R>();
        if (!r->init(token, args...)) {
            return nullptr;
        }
        return r;
    };
}

// In a message being sent, sender holds the person it goes to: outgoing({12, 7, 300}, "bob") must
// appear on the wire with bob as recipient. The subject stays at its default, which is sent as an
// empty string.
FriendMessageDTO outgoing(std::vector<std::int16_t> codes, const std::string& recipient) {
    FriendMessageDTO m;
    m.id = -1;
    m.codes = std::move(codes);
    m.sender = recipient;
    return m;
}

// The stand-in's own check, written independently of the signer.
void expectValidSignature(const Json::Value& logged) {
    const std::string method = logged["method"].asString();
    const std::string stamp = ServiceStandIn::header(logged, "X-Timestamp");
    // The signed text is the method, the access key and the timestamp, joined by single spaces in
    // that order. Path and body take no part in it. The timestamp comes from the logged header, so
    // no clock is needed here.
    std::string digest = CryptoUtils::hmacSha256Hex("c2VjcmV0LXNpZ25pbmcta2V5LWZvci10ZXN0cw==",
                                                    method + " AKIDTEST0123456789AB " + stamp);
    for (char& c : digest) {
        // Base64 of "AB" and "ab" differs, so the case must be fixed before encoding. tolower
        // needs the unsigned char cast because negative values other than EOF are undefined.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The header holds Base64 of the hex text, not of the raw digest bytes, so 64 hex characters
    // become 88.
    EXPECT_EQ(CryptoUtils::base64Encode(digest), ServiceStandIn::header(logged, "X-Signature"));
    EXPECT_EQ("AKIDTEST0123456789AB", ServiceStandIn::header(logged, "X-AccessKey"));
}

class EndpointsTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so tests can rely on a non-empty
    // token. The settings go in before init because the request's URL is built from them.
    void SetUp() override {
        ASSERT_TRUE(server.running());
        useSettings(standInSettings(server.base()));
        LoginRequest login;
        ASSERT_TRUE(login.init("ana", "pw1"));
        httphelper::Response response;
        ASSERT_TRUE(login.send(response)) << response.status;
        LoginDTO record;
        ASSERT_TRUE(ResponseParser::parse(response.body, record));
        token = record.accessToken;
        ASSERT_FALSE(token.empty());
        headers = response.headers;
    }
    void TearDown() override { useSettings(standInSettings(server.base())); }

    ServiceStandIn server;
    std::string token;
    std::vector<char> headers;
};

TEST_F(EndpointsTest, EveryEndpointSendsItsExactURLHeadersAndBody) {
    struct Case {
        const char* name;
        Factory factory;
        const char* method;
        std::string path;  // "<T>" stands for the token
        bool isSigned;
        std::string body;
        bool hasBody;
    };
    // Argument order shows in the bodies: MonetizationRequest takes gems before coins, so (-15, 0)
    // gives coins 0 and gems -15. For the newest messages, -1 leaves out f: (20, -1) ends in
    // &n=20, while (20, 41) ends in &n=20&f=41. The line break closing the login body is part of
    // what must be sent.
    const Case cases[] = {
        {"login",
         [](const std::string&) -> std::unique_ptr<TarveloRequest> {
             // Login takes no token, so make, which passes one first, cannot build it.
             auto r = std::make_unique<LoginRequest>();
             return r->init("ana", "pw1") ? std::move(r) : nullptr;
         },
         "POST", "/es/api/gw", true, "{\"password\":\"pw1\",\"username\":\"ana\"}\n", true},
        {"cloud key", make<CloudKeyRequest>(), "GET", "/es/api/auth/cloudfolder/read?access_token=<T>", true,
         "", false},
        {"catalogue",
         [](const std::string&) -> std::unique_ptr<TarveloRequest> {
             auto r = std::make_unique<CatalogRequest>();
             return r->init() ? std::move(r) : nullptr;
         },
         "GET", "/es/api/catalogs/app", false, "", false},
        {"buy", make<BuyCatalogItemRequest>(std::string("1234")), "POST",
         "/es/api/profiles/me/inventories?access_token=<T>", true, "{\"itemId\":\"1234\"}", true},
        {"monetization", make<MonetizationRequest>(-15L, 0L), "PUT",
         "/es/api/profiles/me/monetizations?access_token=<T>", true, "{\"coins\":0,\"gems\":-15}", true},
        {"newest", make<LastMessagesRequest>(), "GET", "/es/api/messages/get_newest?access_token=<T>", true,
         "", false},
        {"newest 20", make<LastMessagesRequest>(20L, -1L), "GET",
         "/es/api/messages/get_newest?access_token=<T>&n=20", true, "", false},
        {"newest from", make<LastMessagesRequest>(20L, 41L), "GET",
         "/es/api/messages/get_newest?access_token=<T>&n=20&f=41", true, "", false},
        {"whitelist AR", make<WhitelistRequest>(static_cast<int>(kWhitelistLanguageSpanish)), "GET",
         "/es/api/messages/whitelist/AR?access_token=<T>", true, "", false},
        {"whitelist BR", make<WhitelistRequest>(static_cast<int>(kWhitelistLanguagePortuguese)), "GET",
         "/es/api/messages/whitelist/BR?access_token=<T>", true, "", false},
        {"mark read", make<MarkReadMessageRequest>(42L), "PUT",
         "/es/api/messages/mark_read?access_token=<T>&id=42", true, "", false},
        {"send", make<SendMessageRequest>(outgoing({12, 7, 300}, "bob")), "POST",
         "/es/api/messages/new_coded?access_token=<T>", true,
         "{\"message\":[12,7,300],\"recipient\":\"bob\",\"subject\":\"\"}", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = c.path;
        const std::size_t at = path.find("<T>");
        if (at != std::string::npos) {
            path.replace(at, 3, token);
        }
        std::unique_ptr<TarveloRequest> request = c.factory(token);
        ASSERT_NE(nullptr, request);
        EXPECT_EQ(server.base() + path, request->getURL());
        ASSERT_TRUE(server.reset());
        httphelper::Response response;
        EXPECT_TRUE(request->send(response))
            << response.status << " " << std::string(response.body.begin(), response.body.end());
        const Json::Value all = server.requests();
        ASSERT_EQ(1u, all.size());
        const Json::Value& logged = all[0];
        EXPECT_EQ(c.method, logged["method"].asString());
        EXPECT_EQ(path, logged["path"].asString());
        EXPECT_EQ("application/json", ServiceStandIn::header(logged, "Content-Type"));
        bool signedRequest = false;
        // The third argument reports whether the header is there at all, which tells a missing
        // header from an empty one. The catalogue must go out unsigned.
        ServiceStandIn::header(logged, "X-Signature", &signedRequest);
        EXPECT_EQ(c.isSigned, signedRequest);
        if (c.isSigned) {
            expectValidSignature(logged);
        }
        EXPECT_EQ(c.body, ServiceStandIn::body(logged));
        // Without a body there must be no Content-Length, even on the mark_read PUT, which carries
        // its id in the URL.
        bool hasLength = false;
        ServiceStandIn::header(logged, "Content-Length", &hasLength);
        EXPECT_EQ(c.hasBody, hasLength);
    }
}

TEST_F(EndpointsTest, AnswersParseIntoRecords) {
    std::map<std::string, std::string> found{{"GeoIP_Country_code:", ""}};
    ResponseParser::parseResponseHeaders(headers, found);
    EXPECT_EQ("AR", found["GeoIP_Country_code:"]);

    // EXPECT is used because ASSERT returns without a value, which a lambda returning the body
    // does not allow.
    auto fetch = [](TarveloRequest& r) {
        httphelper::Response response;
        EXPECT_TRUE(r.send(response)) << r.getURL();
        return response.body;
    };
    CatalogRequest catalog;
    ASSERT_TRUE(catalog.init());
    std::vector<CatalogItemDTO> items;
    ASSERT_TRUE(ResponseParser::parse(fetch(catalog), items));
    EXPECT_FALSE(items.empty());

    LastMessagesRequest newest;
    ASSERT_TRUE(newest.init(token, 20, -1));
    std::vector<FriendMessageDTO> messages;
    ASSERT_TRUE(ResponseParser::parse(fetch(newest), messages));
    EXPECT_FALSE(messages.empty());

    WhitelistRequest whitelist;
    ASSERT_TRUE(whitelist.init(token, kWhitelistLanguageSpanish));
    MessageWhitelistDTO tree;
    ASSERT_TRUE(ResponseParser::parse(fetch(whitelist), tree));
    EXPECT_FALSE(tree.entries.empty());

    MonetizationRequest report;
    ASSERT_TRUE(report.init(token, 0, 0));
    MonetizationDTO balance;
    ASSERT_TRUE(ResponseParser::parse(fetch(report), balance));
}

TEST_F(EndpointsTest, PortugueseGoesToTheBrazilianDeploymentUnlessADeveloperServerIsSet) {
    ServiceEnvironment::setPortuguese(true);
    LoginRequest login;
    ASSERT_TRUE(login.init("ana", "pw1"));
    EXPECT_EQ(server.base() + "/br/api/gw", login.getURL());
    httphelper::Response response;
    EXPECT_TRUE(login.send(response));
    // Portuguese is still switched on here, so the second URL shows that a custom server takes
    // precedence over the language.
    ServiceEnvironment::setCustomServerEnvironment(server.base() + "/es/api/");
    ASSERT_TRUE(login.init("ana", "pw1"));
    EXPECT_EQ(server.base() + "/es/api/gw", login.getURL());
}

// Turns each callback into one string, so order and content are compared together: error:1:500:1
// is tag 1, status 500, reason 1. The vector has no lock, so callbacks must run on the thread that
// reads it.
class RecordingTarveloDelegate : public TarveloRequestAsyncDelegate {
public:
    std::vector<std::string> events;
    void onTarveloRequestWillSend(long tag, const std::shared_ptr<httphelper::Request>&) override {
        events.push_back("willSend:" + std::to_string(tag));
    }
    void onTarveloRequestFinish(long tag, const httphelper::Response& response) override {
        events.push_back("finish:" + std::to_string(tag) + ":" + std::to_string(response.status));
    }
    void onTarveloRequestError(long tag, const httphelper::Response& response, ErrorReason reason) override {
        events.push_back("error:" + std::to_string(tag) + ":" + std::to_string(response.status) + ":" +
                         std::to_string(reason));
    }
};

TEST_F(EndpointsTest, AsyncResultsReachTheServiceDelegateWithReasonOneOnError) {
    eng::Stage::instance()->bindDrawingThread();
    Json::Value spec;
    spec["path"] = "/es/api/catalogs/app";
    spec["status"] = 500;
    spec["body"] = "{\"error\":\"down\"}";
    ASSERT_TRUE(server.fault(spec));
    RecordingTarveloDelegate delegate;
    CatalogRequest failing;
    ASSERT_TRUE(failing.init());
    ASSERT_TRUE(failing.sendAsync(1, &delegate));
    // A send brings two events, willSend and then finish or error. Waiting for both before the
    // login starts fixes the order of the whole list.
    ASSERT_TRUE(testframes::frameUntil([&] { return delegate.events.size() >= 2; }));
    LoginRequest login;
    ASSERT_TRUE(login.init("ana", "pw1"));
    ASSERT_TRUE(login.sendAsync(0, &delegate));
    ASSERT_TRUE(testframes::frameUntil([&] { return delegate.events.size() >= 4; }));
    EXPECT_EQ((std::vector<std::string>{"willSend:1", "error:1:500:1", "willSend:0", "finish:0:200"}),
              delegate.events);
}

TEST(EndpointInitTest, EveryServiceCallEndsWithinItsTotalLimit) {
    LoginRequest login;
    EXPECT_EQ(login.totalTimeout(), TarveloRequest::kTotalTimeout);
    // The asynchronous send runs a copy.
    httphelper::Request copy(login);
    // The copy is a plain httphelper::Request, so the limit survives only if that base class holds
    // it.
    EXPECT_EQ(copy.totalTimeout(), TarveloRequest::kTotalTimeout);
}

TEST(EndpointInitTest, MissingOrInvalidArgumentsAreNotSent) {
    useSettings(standInSettings("http://127.0.0.1:9"));
    EXPECT_FALSE(LoginRequest().init("", "pw"));
    EXPECT_FALSE(LoginRequest().init("ana", ""));
    EXPECT_FALSE(CloudKeyRequest().init(""));
    EXPECT_FALSE(BuyCatalogItemRequest().init("", "1"));
    EXPECT_FALSE(BuyCatalogItemRequest().init("t", ""));
    EXPECT_FALSE(BuyCatalogItemRequest().init("t", "12a"));
    // Placed unchanged in {"itemId":"..."}, this id would end both the string and the object
    // early.
    EXPECT_FALSE(BuyCatalogItemRequest().init("t", "1\"}"));
    EXPECT_FALSE(MonetizationRequest().init("", 1, 1));
    EXPECT_FALSE(LastMessagesRequest().init(""));
    EXPECT_FALSE(LastMessagesRequest().init("", 20, 0));
    EXPECT_FALSE(WhitelistRequest().init("", kWhitelistLanguageSpanish));
    EXPECT_FALSE(WhitelistRequest().init("t", 0));
    EXPECT_FALSE(WhitelistRequest().init("t", 3));
    EXPECT_FALSE(MarkReadMessageRequest().init("", 1));
    EXPECT_FALSE(MarkReadMessageRequest().init("t", -1));
    // Zero is the lowest id accepted, while -1, the id outgoing gives its messages, is refused.
    EXPECT_TRUE(MarkReadMessageRequest().init("t", 0));
    EXPECT_FALSE(SendMessageRequest().init("t", outgoing({}, "bob")));
    EXPECT_FALSE(SendMessageRequest().init("t", outgoing({1}, "")));
    EXPECT_FALSE(SendMessageRequest().init("", outgoing({1}, "bob")));

    // SetUp logs in with these same credentials, so the refusal below comes from the default
    // settings, not the arguments.
    useSettings(DeploymentSettings::Values());
    EXPECT_FALSE(CatalogRequest().init());
    EXPECT_FALSE(LoginRequest().init("ana", "pw1"));
}

TEST(EndpointInitTest, ValuesPlacedInTheURLArePercentEncoded) {
    useSettings(standInSettings("http://127.0.0.1:9"));
    CloudKeyRequest plain;
    ASSERT_TRUE(plain.init("tokA1b2C3-._~"));
    EXPECT_EQ("http://127.0.0.1:9/es/api/auth/cloudfolder/read?access_token=tokA1b2C3-._~", plain.getURL());
    LastMessagesRequest hostile;
    // Left as it is, this token would add a second n parameter and cut the URL at #. Encoded, the
    // space becomes %20, & becomes %26, = becomes %3D and # becomes %23, so the only n is the 20
    // passed here.
    ASSERT_TRUE(hostile.init("a b&n=999#x", 20, -1));
    EXPECT_EQ("http://127.0.0.1:9/es/api/messages/get_newest?access_token=a%20b%26n%3D999%23x&n=20",
              hostile.getURL());
}

}  // namespace
