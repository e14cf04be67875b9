#include <gtest/gtest.h>
#include <stdlib.h>

#include <regex>

#include "ServiceTestSettings.h"
#include "service/CryptoUtils.h"
#include "service/TarveloRequest.h"

namespace {

class SignatureTest : public ::testing::Test {
protected:
    void SetUp() override { useSettings(standInSettings("http://127.0.0.1:9")); }
};

TEST_F(SignatureTest, KnownVectors) {
    struct Case {
        int method;
        const char* hmac;
        const char* signature;
    };
    const Case cases[] = {
        {TarveloRequest::kMethodGet, "780CC6BF0CB857B08B0CE20CC2AF459AAC2404FFD80AD0340306A1C0C732F336",
         "NzgwY2M2YmYwY2I4NTdiMDhiMGNlMjBjYzJhZjQ1OWFhYzI0MDRmZmQ4MGFkMDM0MDMwNmExYzBjNzMyZjMzNg=="},
        {TarveloRequest::kMethodPost, "8714272D5E65950A3CD89EBE7DB0E0E35295F2D55D9532769E86B4DE4DF25FD3",
         "ODcxNDI3MmQ1ZTY1OTUwYTNjZDg5ZWJlN2RiMGUwZTM1Mjk1ZjJkNTVkOTUzMjc2OWU4NmI0ZGU0ZGYyNWZkMw=="},
        {TarveloRequest::kMethodPut, "B7806DB9DABFD40BD9AE8B173ED3ABA64E1B2F90C48656231FA1F3930362D703",
         "Yjc4MDZkYjlkYWJmZDQwYmQ5YWU4YjE3M2VkM2FiYTY0ZTFiMmY5MGM0ODY1NjIzMWZhMWYzOTMwMzYyZDcwMw=="},
        {TarveloRequest::kMethodDelete, "0473BD20D390C2466D49905E5568D1BC109E5C3F3411F1E9BA477D00F80BEAD4",
         "MDQ3M2JkMjBkMzkwYzI0NjZkNDk5MDVlNTU2OGQxYmMxMDllNWMzZjM0MTFmMWU5YmE0NzdkMDBmODBiZWFkNA=="},
    };
    const std::string stamp = "2015/03/07 18:05:09";
    for (const Case& c : cases) {
        const std::string word = TarveloRequest::methodWord(c.method);
        SCOPED_TRACE(word);
        // The signed text is the method word, the key id and the stamp, joined by single spaces
        // and in that order.
        EXPECT_EQ(c.hmac,
                  CryptoUtils::sharedInstance()->hmac_sha256(word + " AKIDTEST0123456789AB " + stamp));
        EXPECT_EQ(
            (std::vector<std::string>{"X-Timestamp: " + stamp, std::string("X-Signature: ") + c.signature,
                                      "X-AccessKey: AKIDTEST0123456789AB"}),
            TarveloRequest::signatureHeaders(word, stamp));
    }
}

TEST_F(SignatureTest, NoSecretGivesAnEmptyDigest) {
    DeploymentSettings::Values v = standInSettings("http://127.0.0.1:9");
    v.signingSecret.clear();
    DeploymentSettings::sharedSettings()->setValues(v);
    // A cleared secret yields an empty string, not a digest computed with an empty key.
    EXPECT_EQ("", CryptoUtils::sharedInstance()->hmac_sha256("GET x y"));
}

TEST_F(SignatureTest, OnlyTheFourMethodsAreSigned) {
    for (int method : {0, 5, -1}) {
        std::vector<std::string> headers{"A: b"};
        // A number outside the four methods leaves the list untouched, without a partial set of
        // headers.
        TarveloRequest::appendHeaderSignature(headers, method);
        EXPECT_EQ(std::vector<std::string>{"A: b"}, headers);
    }
    std::vector<std::string> headers;
    TarveloRequest::appendHeaderSignature(headers, TarveloRequest::kMethodPut);
    ASSERT_EQ(3u, headers.size());
    EXPECT_TRUE(std::regex_match(headers[0], std::regex(R"(X-Timestamp: \d{4}/\d\d/\d\d \d\d:\d\d:\d\d)")));
    // 86 characters plus two of padding encode 64 bytes, the length of a SHA-256 digest written in
    // hex; its 32 raw bytes would take only 44 characters.
    EXPECT_TRUE(std::regex_match(headers[1], std::regex(R"(X-Signature: [A-Za-z0-9+/]{86}==)")));
    EXPECT_EQ("X-AccessKey: AKIDTEST0123456789AB", headers[2]);
}

TEST_F(SignatureTest, TimestampIsLocalWallClockTime) {
    const char* old = getenv("TZ");
    // Copied at once, since the setenv calls below may invalidate the pointer getenv returned.
    const std::string saved = old ? old : "";
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ("2015/03/07 18:05:09", TarveloRequest::signatureTimestamp(1425751509));
    setenv("TZ", "XYZ+03", 1);  // three hours west of UTC
    tzset();
    EXPECT_EQ("2015/03/07 15:05:09", TarveloRequest::signatureTimestamp(1425751509));
    // Three hours after the epoch in UTC is local midnight in this zone.
    EXPECT_EQ("1970/01/01 00:00:00", TarveloRequest::signatureTimestamp(3 * 3600));
    if (old) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        // A variable that was unset is removed again, because an empty TZ is not the same as none.
        unsetenv("TZ");
    }
    tzset();
}

TEST(Base64Test, StandardAlphabetWithPadding) {
    EXPECT_EQ("", CryptoUtils::base64Encode(""));
    EXPECT_EQ("Zg==", CryptoUtils::base64Encode("f"));
    EXPECT_EQ("Zm9vYg==", CryptoUtils::base64Encode("foob"));
    EXPECT_EQ("Zm9vYmFy", CryptoUtils::base64Encode("foobar"));
    // Bits 11111011 11111111 regroup as 62, 63 and 60, which reach the two symbols + and / and
    // leave one padding sign.
    EXPECT_EQ("+/8=", CryptoUtils::base64Encode("\xfb\xff"));
}

}  // namespace
