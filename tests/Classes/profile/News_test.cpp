#include <gtest/gtest.h>
#include <json/value.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Classes/net/ServiceStandIn.h"
#include "Classes/net/TestFrames.h"
#include "Classes/service/ServiceTestSettings.h"
#include "engine/Files.h"
#include "engine/Prefs.h"
#include "engine/Stage.h"
#include "engine/render/Bitmap.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ImageNode.h"
#include "i18n/Localization.h"
#include "profile/NewsDialog.h"
#include "profile/NewsHandler.h"
#include "profile/NewsItem.h"
#include "profile/NewsRecord.h"
#include "ui/OverlayLayer.h"
#include "ui/UIUtils.h"

namespace {

// One list text and the ids expected to survive parsing, in order. An empty ids list means that
// the text must yield no items at all.
struct ParseCase {
    const char* name;
    const char* text;
    std::vector<std::string> ids;
};

// Found by argument-dependent lookup, so it has to stay in the namespace of ParseCase. With it a
// failing case prints its short name instead of the raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class NewsParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(NewsParseTest, KeepsOnlyObjectsWithAnIdAndBothPictureNames) {
    std::vector<NewsItem> items;
    // The return value is not looked at: for bad text the check is that items stays empty.
    NewsHandler::parseNews(GetParam().text, items);
    std::vector<std::string> ids;
    for (const NewsItem& item : items) {
        ids.push_back(item.newsId);
    }
    EXPECT_EQ(ids, GetParam().ids);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, NewsParseTest,
    ::testing::Values(ParseCase{"example",
                                R"([{"news_id":"12","image":{"sd":"n12_sd.png","hd":"n12_hd.png"}},)"
                                R"({"news_id":"7","image":{"sd":"n7_sd.png","hd":"n7_hd.png"}}])",
                                {"12", "7"}},
                      ParseCase{"numberId", R"([{"news_id":3,"image":{"sd":"a.png","hd":"b.png"}}])", {"3"}},
                      ParseCase{"notAnArray", R"({"news_id":"1","image":{"sd":"a.png","hd":"b.png"}})", {}},
                      ParseCase{"notJson", "[{", {}}, ParseCase{"empty", "", {}},
                      ParseCase{"missingHd", R"([{"news_id":"1","image":{"sd":"a.png"}},7,"x",null])", {}},
                      ParseCase{"emptyNames",
                                R"([{"news_id":"","image":{"sd":"a.png","hd":"b.png"}},)"
                                R"({"news_id":"2","image":{"sd":"","hd":"b.png"}}])",
                                {}},
                      ParseCase{"imageNotObject", R"([{"news_id":"1","image":"a.png"}])", {}},
                      // The id and names become segments of the picture's address.
                      ParseCase{"pathInName",
                                R"([{"news_id":"1","image":{"sd":"../../es/api/x","hd":"b.png"}},)"
                                R"({"news_id":"../2","image":{"sd":"a.png","hd":"b.png"}},)"
                                R"({"news_id":"5","image":{"sd":"a.png?x=1","hd":"b.png"}},)"
                                R"({"news_id":"6","image":{"sd":"a@2x.png","hd":"b.png"}}])",
                                {"6"}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(NewsItemTest, SortingPutsTheGreatestIdFirstAndReadsNonNumbersAsZero) {
    // As text, "7" would rank above "12" and "100", so the expected order 100, 12, 7 proves a
    // numeric comparison. The item's operator< is reversed for this: a greater id compares as less
    // and comes first.
    std::vector<NewsItem> items = {{"7", "", ""}, {"12", "", ""}, {"x", "", ""}, {"100", "", ""}};
    std::stable_sort(items.begin(), items.end());
    EXPECT_EQ(items[0].newsId, "100");
    EXPECT_EQ(items[1].newsId, "12");
    EXPECT_EQ(items[2].newsId, "7");
    EXPECT_EQ(items[3].newsId, "x");
}

// The handler against the service stand-in's news folder, with the overlay of a running stage.
class NewsHandlerTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, but TearDown still runs. The settings go in before
    // a run starts, because the handler's addresses are built from newsBaseUrl.
    void SetUp() override {
        ASSERT_TRUE(server.running());
        DeploymentSettings::Values values = standInSettings(server.base());
        values.newsBaseUrl = server.base() + "/news/";
        useSettings(values);
        eng::Stage::instance()->bindDrawingThread();
        // With no record stored, the ids in the list count as new. A test that needs seen ids
        // writes its own record afterwards.
        eng::Prefs::instance()->remove(NewsRecord::s_newsRecordKey);
        Localization::getInstance()->changeLanguage(eng::Device::Lang::Spanish);
        UIUtils::sharedUtils()->setUseRetinaResources(false);
        clearDialogs();
    }
    void TearDown() override {
        // A run still under way could add dialogs or write the record after the cleanup below, so
        // it is waited for first.
        EXPECT_TRUE(testframes::frameUntil([] { return !NewsHandler::getInstance()->isRunning(); }));
        clearDialogs();
        Localization::getInstance()->changeLanguage(eng::Device::Lang::Spanish);
        UIUtils::sharedUtils()->setUseRetinaResources(false);
        eng::Prefs::instance()->remove(NewsRecord::s_newsRecordKey);
    }
    static void clearDialogs() {
        // Walks the separate vector made by dialogs(), so removing a dialog does not change the
        // list being iterated.
        for (eng::GraphNode* dialog : dialogs()) {
            dialog->removeFromParent();
        }
    }
    // Picks the news dialogs out of whatever else the overlay holds, in the order of its children.
    // The pointers are borrowed, so read them before clearDialogs().
    static std::vector<NewsDialog*> dialogs() {
        std::vector<NewsDialog*> found;
        for (eng::GraphNode* child : OverlayLayer::sharedInstance()->children()) {
            if (auto* dialog = dynamic_cast<NewsDialog*>(child)) {
                found.push_back(dialog);
            }
        }
        return found;
    }
    // Returns false when handle() refuses to start, and also when the wait ends with the run
    // unfinished. Callers therefore assert it before looking at results.
    bool runToEnd() {
        if (!NewsHandler::getInstance()->handle()) {
            return false;
        }
        return testframes::frameUntil([] { return !NewsHandler::getInstance()->isRunning(); });
    }
    // Filters the log by ".png", which leaves out the request for the list, and keeps the order of
    // arrival.
    std::vector<std::string> pictureRequests() {
        std::vector<std::string> paths;
        for (const Json::Value& r : server.requests()) {
            const std::string path = r["path"].asString();
            if (path.find(".png") != std::string::npos) {
                paths.push_back(path);
            }
        }
        return paths;
    }

    // A member, so it outlives TearDown and can still answer while a late run is being waited for.
    ServiceStandIn server;
};

TEST_F(NewsHandlerTest, NewItemsShowGreatestIdFirstAndAreAppendedToTheRecord) {
    // Id 3 is already seen. The run must keep it at the front and append the new ids in the order
    // shown, giving 3, 12, 7.
    eng::Prefs::instance()->setString(NewsRecord::s_newsRecordKey, "[\"3\"]\n");
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(pictureRequests(),
              (std::vector<std::string>{"/news/latam/12/novedad12.png", "/news/latam/7/novedad7.png"}));
    EXPECT_EQ(eng::Prefs::instance()->getString(NewsRecord::s_newsRecordKey), "[\"3\",\"12\",\"7\"]\n");
    EXPECT_EQ(NewsRecord::allNewsIds(), (std::vector<std::string>{"3", "12", "7"}));
    const std::vector<NewsDialog*> shown = dialogs();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->picture()->contentSize(), eng::Sz(48.f, 36.f));

    // The next start finds them seen: nothing is downloaded or shown again.
    clearDialogs();
    // Empties the request log, so the counts below belong to the second run alone.
    server.reset();
    ASSERT_TRUE(runToEnd());
    EXPECT_TRUE(pictureRequests().empty());
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(server.requests().size(), 1u);  // the list itself
}

TEST_F(NewsHandlerTest, HighResolutionDevicesFetchTheHdPictureAndPortugueseOnesTheBrFolder) {
    // Both choices are made before the run: the flag selects the "@2x" file names and the language
    // selects the folder.
    UIUtils::sharedUtils()->setUseRetinaResources(true);
    Localization::getInstance()->changeLanguage(eng::Device::Lang::Portuguese);
    EXPECT_EQ(NewsHandler::newsBaseUrl(), server.base() + "/news/br/");
    ASSERT_TRUE(runToEnd());
    // The list comes first in the log, since the picture names are not known until it has been
    // read.
    EXPECT_EQ(server.requests()[0]["path"].asString(), "/news/br/novedades.json");
    EXPECT_EQ(pictureRequests(),
              (std::vector<std::string>{"/news/br/12/novedad12@2x.png", "/news/br/7/novedad7@2x.png"}));
}

TEST_F(NewsHandlerTest, ASecondCallWhileARunIsUnderWayDoesNothing) {
    Json::Value slow;
    slow["path"] = "/news/latam/novedades.json";
    // The delay holds the first run open long enough for the second handle() to fall inside it.
    // With "pass" the list is still served afterwards, so the run goes on to its two pictures.
    slow["delay"] = 0.3;
    slow["pass"] = true;
    ASSERT_TRUE(server.fault(slow));
    ASSERT_TRUE(NewsHandler::getInstance()->handle());
    EXPECT_FALSE(NewsHandler::getInstance()->handle());
    EXPECT_TRUE(NewsHandler::getInstance()->isRunning());
    ASSERT_TRUE(testframes::frameUntil([] { return !NewsHandler::getInstance()->isRunning(); }));
    // Two requests and two dialogs, not four: the refused call was not queued for later either.
    EXPECT_EQ(pictureRequests().size(), 2u);
    EXPECT_EQ(dialogs().size(), 2u);
    EXPECT_EQ(NewsRecord::allNewsIds(), (std::vector<std::string>{"12", "7"}));
    // After the run, the next one may start.
    EXPECT_TRUE(runToEnd());
    EXPECT_EQ(dialogs().size(), 2u);
}

TEST_F(NewsHandlerTest, AFailedPictureIsNotRecordedAndIsTriedAgainNextTime) {
    Json::Value broken;
    broken["path"] = "/news/latam/12/novedad12.png";
    // The download itself succeeds with status 200, so the failure comes from decoding the body.
    // Item 7 must still be shown and recorded.
    broken["status"] = 200;
    broken["body"] = "not a picture";
    ASSERT_TRUE(server.fault(broken));
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(NewsRecord::allNewsIds(), (std::vector<std::string>{"7"}));
    EXPECT_EQ(dialogs().size(), 1u);
    // The fault has been used up by the first run, so the real picture arrives now. Id 12 lands
    // behind 7 because the record grows in the order of success.
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(NewsRecord::allNewsIds(), (std::vector<std::string>{"7", "12"}));
}

TEST_F(NewsHandlerTest, AnUnreachableOrBrokenListEndsTheRunWithNothingShown) {
    Json::Value bad;
    bad["path"] = "/news/latam/novedades.json";
    bad["status"] = 200;
    // Valid JSON, but an object where a list is expected. The status 500 below covers the other
    // way to fail, and in both the run must still end.
    bad["body"] = "{\"news_id\":\"1\"}";
    ASSERT_TRUE(server.fault(bad));
    ASSERT_TRUE(runToEnd());
    bad["status"] = 500;
    ASSERT_TRUE(server.fault(bad));
    ASSERT_TRUE(runToEnd());
    EXPECT_TRUE(pictureRequests().empty());
    EXPECT_TRUE(dialogs().empty());
    // SetUp removed the key, so an empty string shows that no record was written, not even an
    // empty list.
    EXPECT_EQ(eng::Prefs::instance()->getString(NewsRecord::s_newsRecordKey), "");

    // A record that is not an array starts over.
    eng::Prefs::instance()->setString(NewsRecord::s_newsRecordKey, "{\"a\":1}");
    EXPECT_TRUE(NewsRecord::allNewsIds().empty());
    NewsRecord::saveNewsIds({"9"});
    EXPECT_EQ(eng::Prefs::instance()->getString(NewsRecord::s_newsRecordKey), "[\"9\"]\n");
    // Saving adds to what is stored and does not replace it, so an empty list leaves "9" in place.
    NewsRecord::saveNewsIds({});
    EXPECT_EQ(NewsRecord::allNewsIds(), (std::vector<std::string>{"9"}));
}

TEST_F(NewsHandlerTest, ADialogFitsItsPictureWithAMarginAndPutsTheCloseButtonOnItsCorner) {
    eng::Files::instance()->setPackageRoot(TARVELO_PACK_DIR);
    eng::Files::instance()->setSearchPaths({"spritehelper", "graphics/sd/sheets", "graphics/sd"});
    eng::PixelRows rows;
    rows.width = 2000;
    rows.height = 500;
    // Four bytes a pixel: 2000 * 500 * 4 = 4,000,000 bytes, matching the width and height set
    // above.
    rows.data.assign(2000u * 500u * 4u, 200);
    NewsDialog* dialog = NewsDialog::create(eng::Bitmap::createFromRows(rows));
    ASSERT_NE(dialog, nullptr);
    const eng::Sz room = dialog->contentLayer()->contentSize();
    // The picture is four times as wide as high, so the width sets the scale, with 50 units left
    // as margin. In a room 1024 wide this gives 974 / 2000 = 0.487.
    const float scale = (room.w - 50.f) / 2000.f;
    EXPECT_FLOAT_EQ(dialog->picture()->scale(), scale);
    ASSERT_NE(dialog->closeButton(), nullptr);
    // The corner is the room's centre plus half the scaled picture, cut to whole units. In a room
    // of 1024 by 768 that is 512 + 487 = 999 and 384 + 121.75, cut to 505.
    EXPECT_EQ(dialog->closeButton()->position(),
              eng::P2(std::trunc(room.w * 0.5f + 1000.f * scale), std::trunc(room.h * 0.5f + 250.f * scale)));
    EXPECT_EQ(dialog->closeButton()->anchor(), eng::P2(1.2f, 1.2f));
    EXPECT_EQ(NewsDialog::create(nullptr), nullptr);
    // The search paths are shared by the process, so they are cleared for the tests that follow.
    eng::Files::instance()->setSearchPaths({});
}

}  // namespace
