#include "service/DeploymentSettings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>

#include "Classes/net/ServiceStandIn.h"
#include "ServiceTestSettings.h"
#include "net/Request.h"

namespace {

// A complete input, including one key the loader does not know and must ignore. The bad inputs
// below are made by replacing pieces of this text, so an edit here has to keep those pieces
// intact.
const char* const kValid = R"({
  "apiBaseUrl": "https://api.example.test/api",
  "apiBaseUrlBr": "https://api-br.example.test/api",
  "mmoBaseUrl": "https://world.example.test",
  "accessKeyId": "AKIDTEST0123456789AB",
  "signingSecret": "c2IgieP7GQUxH42ltyriq4P7EJOcgy49CAL2gh==",
  "caBundle": "/etc/ssl/extra.pem",
  "radioStreamUrl": "http://radio.example.test/stream.aac",
  "bigBannerPlacementId": "0123456789abcdef",
  "somethingNewer": 42
})";

class DeploymentSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        useSettings(standInSettings("http://before.test"));
        // mkdtemp writes the folder's real name over the X characters, so this must be a
        // modifiable array and not a pointer to a literal.
        char pattern[] = "/tmp/tarvelo-settings-XXXXXX";
        dir_ = mkdtemp(pattern);
    }
    void TearDown() override {
        // rmdir removes only an empty folder, so the file goes first. If the test wrote none, the
        // failed removal does no harm.
        std::remove((dir_ + "/s.json").c_str());
        rmdir(dir_.c_str());
        // The certificate file is set for the transport as a whole, so the path from kValid would
        // otherwise carry over into later tests.
        httphelper::Request::setCABundle("");
    }
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // when the path is returned. Each call overwrites the previous text.
    std::string write(const std::string& text) {
        const std::string path = dir_ + "/s.json";
        std::ofstream(path) << text;
        return path;
    }
    std::string dir_;
};

TEST_F(DeploymentSettingsTest, LoadsAFileAndHandsTheCertificateFileToTheTransport) {
    DeploymentSettings* settings = DeploymentSettings::sharedSettings();
    ASSERT_TRUE(settings->loadFile(write(kValid))) << settings->lastError();
    EXPECT_EQ("https://api.example.test/api", settings->apiBaseUrl());
    EXPECT_EQ("https://api-br.example.test/api", settings->apiBaseUrlBr());
    EXPECT_EQ("https://world.example.test", settings->mmoBaseUrl());
    EXPECT_EQ("AKIDTEST0123456789AB", settings->accessKeyId());
    EXPECT_EQ("http://radio.example.test/stream.aac", settings->values().radioStreamUrl);
    EXPECT_EQ("0123456789abcdef", settings->values().bigBannerPlacementId);
    EXPECT_EQ("", settings->values().webSiteUrl);  // absent keys are not carried over
    EXPECT_EQ("/etc/ssl/extra.pem", httphelper::Request::getCABundle());
}

TEST_F(DeploymentSettingsTest, BadInputFailsClearlyAndChangesNothing) {
    struct Case {
        std::string text;
        const char* errorPart;
    };
    const std::string valid = kValid;
    // Replaces the first occurrence of `from` in the valid text. `from` must occur there:
    // otherwise find() yields npos and replace() throws.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string t = valid;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // Each entry breaks one thing and names a part of the expected error. The key id must have 20
    // characters and "akid" has 4; the placement id must have 16 and "XYZ" has 3. The last entry
    // repeats "apiBaseUrl", and a repeated key counts as invalid JSON.
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{\"apiBaseUrl\": ", "not valid JSON"},
        {"[1,2]", "not a JSON object"},
        {with("\"apiBaseUrl\": \"https://api.example.test/api\",", ""), "\"apiBaseUrl\" is missing"},
        {with("\"https://api.example.test/api\"", "17"), "\"apiBaseUrl\" must be a text"},
        {with("https://api.example.test/api", "ftp://api.example.test"), "\"apiBaseUrl\" must be an http"},
        {with("AKIDTEST0123456789AB", "akid"), "\"accessKeyId\" must be 20"},
        {with("c2IgieP7GQUxH42ltyriq4P7EJOcgy49CAL2gh==", "short secret!"), "\"signingSecret\" must be 40"},
        {with("0123456789abcdef", "XYZ"), "\"bigBannerPlacementId\" must be 16"},
        {with("\"somethingNewer\": 42", "\"apiBaseUrl\": \"https://x.test\""), "not valid JSON"},
    };
    DeploymentSettings* settings = DeploymentSettings::sharedSettings();
    // A copy and not a reference, so it still holds the old values if a load wrongly changes the
    // settings.
    const DeploymentSettings::Values before = settings->values();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(settings->loadText(c.text));
        EXPECT_NE(std::string::npos, settings->lastError().find(c.errorPart)) << settings->lastError();
        // An error may say that the secret has the wrong length but must not quote it, as the text
        // could end up in a log.
        EXPECT_EQ(std::string::npos, settings->lastError().find("short secret"));
        EXPECT_EQ(before.apiBaseUrl, settings->apiBaseUrl());
        EXPECT_EQ(before.signingSecret, settings->signingSecret());
        EXPECT_EQ(before.webSiteUrl, settings->values().webSiteUrl);
    }
    EXPECT_FALSE(settings->loadFile(dir_ + "/missing.json"));
    EXPECT_NE(std::string::npos, settings->lastError().find("cannot be read"));
    EXPECT_FALSE(settings->loadFile(write(std::string(DeploymentSettings::kMaxFileSize + 10, ' '))));
    EXPECT_EQ(before.apiBaseUrl, settings->apiBaseUrl());
}

}  // namespace

namespace {

TEST(DeploymentSettingsStandInTest, ReadsTheSettingsTheStandInWrites) {
    char pattern[] = "/tmp/tarvelo-written-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string path = dir + "/settings.json";
    {
        ServiceStandIn server({"--write-settings", path});
        ASSERT_TRUE(server.running());
        DeploymentSettings* settings = DeploymentSettings::sharedSettings();
        ASSERT_TRUE(settings->loadFile(path)) << settings->lastError();
        // The expected addresses are built from the server's own base, since that is known only
        // once it runs.
        EXPECT_EQ(server.base() + "/es/api", settings->apiBaseUrl());
        EXPECT_EQ(server.base() + "/br/api", settings->apiBaseUrlBr());
        EXPECT_EQ("AKIDTEST0123456789AB", settings->accessKeyId());
        EXPECT_FALSE(settings->values().cloudBaseUrl.empty());
    }
    std::remove(path.c_str());
    rmdir(dir.c_str());
}

}  // namespace
