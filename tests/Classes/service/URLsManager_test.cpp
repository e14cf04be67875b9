/*
 * Checks how addresses are chosen from the deployment settings, the current language and the
 * developer overrides. Settings, language and overrides are process-wide, so each test begins with
 * useSettings, which also returns language and overrides to their defaults, and the tests that
 * change them put them back before ending. URLsManager answers for numbered pages and for the
 * online world, while TarveloRequest answers for the API prefix.
 */
#include "service/URLsManager.h"

#include <gtest/gtest.h>

#include "ServiceTestSettings.h"
#include "service/TarveloRequest.h"

namespace {

// Fills in the addresses standInSettings leaves out, each with a distinct path, so that a mixed-up
// id shows up as a wrong address instead of a coincidental match.
DeploymentSettings::Values everyAddress() {
    DeploymentSettings::Values v = standInSettings("http://h.test");
    v.ebooksStoreUrl = "http://h.test/ebooks";
    v.musicChannelUrl = "http://h.test/music";
    v.videoChannelUrl = "http://h.test/video";
    v.videoChannelUrlBr = "http://h.test/video-br";
    v.playlistUrl = "http://h.test/list1";
    v.secondPlaylistUrl = "http://h.test/list2";
    v.cinemaSiteUrl = "http://h.test/cinema";
    v.rocaflinSiteUrl = "http://h.test/rocaflin";
    v.comicSiteUrl = "http://h.test/comic";
    v.blogUrl = "http://h.test/blog";
    v.blogUrlBr = "http://h.test/blog-br";
    v.radioPlayerUrl = "http://h.test/radio";
    v.radioStreamUrl = "http://h.test/radio.aac";
    return v;
}

TEST(URLsManagerTest, EveryIdInBothLanguages) {
    useSettings(everyAddress());
    // Page 9 carries this same query in both languages; only the site in front of it changes.
    const std::string registration =
        "?utm_source=app&utm_medium=registro&tarvelo_partner=app"
        "&callback_url=mundotarvelo://register&user_properties=[\"username\",\"password\"]";
    struct Case {
        int id;
        std::string spanish;
        std::string portuguese;
    };
    // An empty Portuguese column means there is no fallback to the Spanish address. Ids 13, 14 and
    // 16 to 19 ignore the language, and the last two rows lie outside the known ids. The Spanish
    // site is configured without a final slash and the Portuguese one with it, yet both come out
    // with exactly one, as row 11 shows.
    const Case cases[] = {
        {0, "http://h.test/ebooks", ""},
        {1, "http://h.test/music", ""},
        {2, "http://h.test/video", "http://h.test/video-br"},
        {3, "http://h.test/list1", ""},
        {4, "http://h.test/list2", ""},
        {5, "http://h.test/cinema", ""},
        {6, "http://h.test/rocaflin", ""},
        {7, "http://h.test/web/es/inicio/modificar-password.html",
         "http://h.test/web/br/inicio/modificar-password.html"},
        {8, "http://h.test/web/es/inicio/padres-ingreso.html",
         "http://h.test/web/br/inicio/padres-ingreso.html"},
        {9, "http://h.test/web/es/inicio/registro.html" + registration,
         "http://h.test/web/br/inicio/registro.html" + registration},
        {10, "http://h.test/comic", ""},
        {11, "http://h.test/web/es/", "http://h.test/web/br/"},
        {12, "http://h.test/blog", "http://h.test/blog-br"},
        {13, "http://h.test/radio", "http://h.test/radio"},
        {14, "http://h.test/radio.aac", "http://h.test/radio.aac"},
        {15, "http://h.test/web/es/inicio/reglamento.html", "http://h.test/web/br/inicio/reglamento.html"},
        {16, "http://h.test/mmo/index.html?screen=Profile", "http://h.test/mmo/index.html?screen=Profile"},
        {17, "http://h.test/mmo/index.html?screen=AvatarCard",
         "http://h.test/mmo/index.html?screen=AvatarCard"},
        {18, "http://h.test/mmo/index.html?screen=Home", "http://h.test/mmo/index.html?screen=Home"},
        {19, "http://h.test/mmo/index.html?screen=MMO", "http://h.test/mmo/index.html?screen=MMO"},
        {20, "", ""},
        {-1, "", ""},
    };
    URLsManager* urls = URLsManager::sharedURLsManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ServiceEnvironment::setPortuguese(false);
        EXPECT_EQ(c.spanish, urls->getURL(c.id));
        ServiceEnvironment::setPortuguese(true);
        EXPECT_EQ(c.portuguese, urls->getURL(c.id));
    }
    // The language outlives the test, so it is put back for whatever runs next.
    ServiceEnvironment::setPortuguese(false);
}

TEST(URLsManagerTest, UnconfiguredSiteGivesNoAddress) {
    DeploymentSettings::Values v = everyAddress();
    v.webSiteUrl.clear();
    useSettings(v);
    // These are the ids built on the web site address. With it empty they give nothing at all, not
    // a bare path such as /inicio/registro.html, and the Portuguese site that is still configured
    // is not used instead.
    for (int id : {7, 8, 9, 11, 15}) {
        EXPECT_EQ("", URLsManager::sharedURLsManager()->getURL(id)) << id;
    }
}

TEST(URLsManagerTest, OnlineWorldPrefixAndSuffix) {
    useSettings(everyAddress());
    URLsManager* urls = URLsManager::sharedURLsManager();
    EXPECT_EQ("http://h.test/mmo/", urls->mmoURLPrefix());
    // The suffix begins with an ampersand because it continues an address that already has a
    // query, such as index.html?screen=MMO.
    EXPECT_EQ("&time=1425751509", urls->mmoURLSuffix(1425751509));
    ServiceEnvironment::setPortuguese(true);
    EXPECT_EQ("&lan=pt&time=1425751509", urls->mmoURLSuffix(1425751509));
    ServiceEnvironment::setCustomMMOEnvironment("http://dev.test");
    // The override is returned as given, without a final slash; getURL supplies the slash when it
    // joins the page name, as the next check shows.
    EXPECT_EQ("http://dev.test", urls->mmoURLPrefix());
    EXPECT_EQ("http://dev.test/index.html?screen=MMO", urls->getURL(URLsManager::kMMOWorld));
    useSettings(everyAddress());
}

TEST(URLsManagerTest, ApiPrefixByLanguageAndDeveloperOverride) {
    useSettings(everyAddress());
    EXPECT_EQ("http://h.test/es/api", TarveloRequest::apiURLPrefix());
    EXPECT_EQ("http://h.test/es/api", TarveloRequest::defaultApiURLPrefix());
    ServiceEnvironment::setPortuguese(true);
    EXPECT_EQ("http://h.test/br/api", TarveloRequest::apiURLPrefix());
    ServiceEnvironment::setCustomServerEnvironment("http://dev.test");
    // The developer override wins over the language, which is still Portuguese here.
    EXPECT_EQ("http://dev.test", TarveloRequest::apiURLPrefix());
    // The default prefix follows neither the language nor the override: it stays on the Spanish
    // address.
    EXPECT_EQ("http://h.test/es/api", TarveloRequest::defaultApiURLPrefix());
    useSettings(everyAddress());
}

}  // namespace
