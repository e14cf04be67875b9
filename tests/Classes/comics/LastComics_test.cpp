#include <gtest/gtest.h>
#include <json/value.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "Classes/net/ServiceStandIn.h"
#include "comics/LastComicRequest.h"
#include "comics/LastComicsLayer.h"
#include "comics/LastComicsLoader.h"
#include "comics/LastComicsLoaderDelegate.h"
#include "engine/Files.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RegionCache.h"
#include "engine/render/SurfaceCache.h"
#include "engine/render/TextNode.h"
#include "engine/testing/Loop.h"
#include "scenekit/SpriteDocumentCache.h"
#include "service/DeploymentSettings.h"
#include "storage/ComicsDAO.h"
#include "ui/BackKeyHandler.h"
#include "ui/Dialog.h"
#include "ui/MessageDialog.h"

namespace {

// --- the strip's address in the page -----------------------------------------------------------------

struct PageCase {
    const char* page;
    const char* address;
};

// The run between the word and src= must hold at least one character and no s, r or c in either
// case. So the s of "strip" and the c of "cuento" end a match, "Tarvelosrc" leaves the run empty,
// and a newline is accepted. An empty src="" cannot match either, because the address needs one
// character, and the search goes on to the next candidate. Without a closing quote the address
// runs to the end of the page.
const PageCase kPages[] = {
    {"<img alt=\"TARVELO\" src=\"http://h/s/a.png\">", "http://h/s/a.png"},
    {"<a title=\"Tarvelo\"><IMG SRC=\"g.png\"></a>", "g.png"},
    {"<img class=\"Tarvelo strip\" src=\"b.png\">", ""},
    {"<img class=\"Tarvelo strip\" src=\"b.png\"> <p>tarvelo: <img src=\"c.png\">", "c.png"},
    {"Tarvelosrc=\"d.png\"", ""},
    {"Tarvelo, un cuento src=\"e.png\"", ""},
    {"Tarvelo\n<img\nsrc=\"h.png\">", "h.png"},
    {"Tarvelo <img src=\"\"> tarvelo <img src=\"i.png\">", "i.png"},
    {"Tarvelo <img src=\"unterminated", "unterminated"},
    {"", ""},
};

// Each page goes through both the scan and the regular expression, so a wrong expectation in the
// table shows up as a table error and not as a scan error.
TEST(LastComicRequest, StripAddressIsTheFirstMatchOfTheNewspaperPatternWithoutRegardToCase) {
    const std::regex pattern("Tarvelo[^src]+src=\"([^\"]+)", std::regex::ECMAScript | std::regex::icase);
    for (const PageCase& c : kPages) {
        EXPECT_EQ(LastComicRequest::stripAddress(c.page), c.address) << c.page;
        std::smatch match;
        const std::string page(c.page);
        EXPECT_EQ(std::regex_search(page, match, pattern) ? match[1].str() : std::string(), c.address)
            << "the table agrees with the pattern: " << c.page;
    }
}

TEST(LastComicRequest, ALongPageWithoutTheStripIsSearchedToItsEnd) {
    std::string page;
    // Sixteen characters a turn reach the limit after 125000 turns. Each word is a candidate start
    // whose run breaks off at the r of the next word, as in ", ta" before "rvelo", so the scan has
    // to give up and start again throughout the page.
    while (page.size() < 2000000) {
        page += "tarvelo, tarvelo";  // every run after the word ends at an r
    }
    EXPECT_EQ(LastComicRequest::stripAddress(page), "");
    // The one real match sits behind all the failed candidates, which shows that the scan neither
    // stops early nor skips past it.
    EXPECT_EQ(LastComicRequest::stripAddress(page + "tarvelo: src=\"z.png\""), "z.png");
}

TEST(LastComicRequest, AsksForThePageLikeABrowserWithoutSigning) {
    LastComicRequest request;
    EXPECT_FALSE(request.init(""));
    ASSERT_TRUE(request.init("http://127.0.0.1:1/newspaper/"));
    EXPECT_EQ(request.getURL(), "http://127.0.0.1:1/newspaper/");
}

// --- once a calendar day -------------------------------------------------------------------------------

std::time_t localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so December 2026 is stored as 126 and 11.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving applies on that date; a fixed
    // 0 could shift summer times by an hour.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

TEST(LastComicsLoader, ThePageIsFetchedWhenNothingIsStoredOrTheNewestStripIsNotFromTodayLocally) {
    // Thirty seconds past midnight puts yesterday's last second only 31 seconds away, so a rule
    // based on elapsed time would fail where one based on the local calendar date passes. The
    // cases from last month and last year share the day number 24, so comparing the day alone
    // would fail too.
    const std::time_t now = localTime(2026, 12, 24, 0, 0, 30);
    const struct {
        std::vector<ComicDTO> stored;
        bool fetch;
        const char* why;
    } cases[] = {
        {{}, true, "nothing stored"},
        {{{"a", static_cast<long>(localTime(2026, 12, 24, 0, 0, 1))}}, false, "stored just after midnight"},
        {{{"a", static_cast<long>(localTime(2026, 12, 24, 23, 59, 0))}},
         false,
         "later today (clock moved back)"},
        {{{"", static_cast<long>(localTime(2026, 12, 24, 0, 0, 1))}}, false, "an empty address counts"},
        {{{"a", static_cast<long>(localTime(2026, 12, 23, 23, 59, 59))}}, true, "yesterday's last second"},
        {{{"a", static_cast<long>(localTime(2026, 11, 24, 12, 0, 0))}}, true, "same day of last month"},
        {{{"a", static_cast<long>(localTime(2025, 12, 24, 12, 0, 0))}}, true, "same day of last year"},
        {{{"a", static_cast<long>(localTime(2026, 12, 20, 9, 0, 0))},
          {"b", static_cast<long>(localTime(2026, 12, 24, 9, 0, 0))}},
         true,
         "only the first (newest) row is read"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LastComicsLoader::needsPageRequest(c.stored, now), c.fetch) << c.why;
    }
}

// --- the table of stored strips ---------------------------------------------------------------------

TEST(ComicsTable, At99RowsEveryRowOfTheOldestDateMakesRoomAndTheSameAddressReplacesItsRow) {
    eng::test::Loop loop;
    ComicsDAO comics;
    // Two strips share the oldest date; 97 more follow, one a day.
    ASSERT_TRUE(comics.insertComic(ComicDTO{"old-a", 100}));
    ASSERT_TRUE(comics.insertComic(ComicDTO{"old-b", 100}));
    // Days 1 to 97 get one date each, 86400 seconds apart, which brings the table to 99 rows with
    // the two old ones.
    for (long day = 1; day <= 97; ++day) {
        ASSERT_TRUE(comics.insertComic(ComicDTO{"day-" + std::to_string(day), 100 + day * 86400}));
    }
    ASSERT_EQ(comics.allComics().size(), 99u);
    // This insert finds 99 rows, so the rows dated 100 leave first: 99 - 2 + 1 = 98.
    ASSERT_TRUE(comics.insertComic(ComicDTO{"new", 100 + 98 * 86400}));
    std::vector<ComicDTO> stored = comics.allComics();
    ASSERT_EQ(stored.size(), 98u) << "both rows of the oldest date went";
    // The rows come back newest first, the order that needsPageRequest relies on when it reads
    // just the first one.
    EXPECT_EQ(stored.front().url, "new");
    EXPECT_EQ(stored.back().url, "day-1");

    // Below the limit, the same address replaces its row (an empty one included).
    ASSERT_TRUE(comics.deleteAllComics());
    ASSERT_TRUE(comics.insertComic(ComicDTO{"", 10}));
    ASSERT_TRUE(comics.insertComic(ComicDTO{"", 20}));
    stored = comics.allComics();
    ASSERT_EQ(stored.size(), 1u);
    // The second insert took the place of the first, so the row carries the later date 20.
    EXPECT_EQ(stored[0].date, 20);
}

// --- the loader against the stand-in ---------------------------------------------------------------------

class Recorder : public LastComicsLoaderDelegate {
public:
    void onLastComicsLoaderStarted(LastComicsLoader*) override { events.push_back("started"); }
    // The widths are copied during the call, so the recorder holds no picture pointers afterwards.
    // They also serve to tell the pictures and their order apart.
    void onLastComicsLoaderFinished(LastComicsLoader*, const std::vector<eng::Bitmap*>& images) override {
        events.push_back("finished");
        widths.clear();
        for (eng::Bitmap* image : images) {
            widths.push_back(image->width());
        }
    }
    void onLastComicsLoaderError(LastComicsLoader*) override { events.push_back("error"); }
    // False before the start and while "started" is the last event. A test that loads twice clears
    // the events in between, so that it reads the second run by itself.
    bool ended() const { return !events.empty() && events.back() != "started"; }
    std::vector<std::string> events;
    std::vector<int> widths;
};

class LastComicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(standin.running());
        // The settings object is shared, so its values are kept here for TearDown to put back;
        // otherwise later tests would go on asking this test's server for the page.
        saved = DeploymentSettings::sharedSettings()->values();
        DeploymentSettings::Values values = saved;
        values.newspaperUrl = standin.base() + "/newspaper/";
        DeploymentSettings::sharedSettings()->setValues(values);
        eng::Files::instance()->setPackageRoot(TARVELO_PACK_DIR);
        eng::Files::instance()->setSearchPaths({"spritehelper", "graphics/sd/sheets", "graphics/sd"});
        BackKeyHandler::sharedBackKeyHandler()->clear();
        loop.start();
    }
    void TearDown() override {
        DeploymentSettings::sharedSettings()->setValues(saved);
        BackKeyHandler::sharedBackKeyHandler()->clear();
        kit::SpriteDocumentCache::instance()->clear();
        eng::RegionCache::instance()->clear();
        eng::SurfaceCache::instance()->clear();
    }

    // Draws a frame about every 2 ms of real time until the condition holds, giving the server
    // time to answer between frames. The condition is tested before the deadline, so one that
    // already holds succeeds without a frame. On timeout the result is false, which the callers
    // turn into a failure.
    bool frameUntil(const std::function<bool()>& done, double seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(long(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            loop.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Real time passes with frames, for what is on its way and must not arrive.
    void frameFor(double seconds) {
        // The condition never holds, so the wait lasts its full time and the false result is
        // expected.
        frameUntil([] { return false; }, seconds);
    }

    std::vector<Json::Value> pageRequests() {
        std::vector<Json::Value> out;
        for (const Json::Value& r : standin.requests()) {
            // rfind with position 0 tests for a prefix: "/newspaper/" counts, while a picture
            // under "/img/newspaper/" does not.
            if (r["path"].asString().rfind("/newspaper/", 0) == 0) {
                out.push_back(r);
            }
        }
        return out;
    }
    bool fault(const std::string& path, int status, bool stall = false) {
        Json::Value answer;
        answer["path"] = path;
        answer["status"] = status;
        answer["stall"] = stall;
        return standin.fault(answer);
    }
    std::string strip(const std::string& name) const { return standin.base() + "/img/newspaper/" + name; }

    // Members are destroyed in reverse order, so the server outlives the loop declared after it.
    ServiceStandIn standin;
    eng::test::Loop loop;
    DeploymentSettings::Values saved;
    Recorder recorder;
};

TEST_F(LastComicsTest, TodaysStripIsFetchedOnceStoredWithItsDateAndShownNewestFirst) {
    LastComicsLoader loader;
    loader.setDelegate(&recorder);
    // Date 1000 lies in 1970, so this row is not from today and the page is asked for, yet its
    // picture still belongs in the result.
    ASSERT_TRUE(loader.comics().insertComic(ComicDTO{strip("tarvelo_20261101.png"), 1000}));
    // Taken before the load starts, so the date stored with the new strip cannot be earlier.
    const std::time_t before = std::time(nullptr);
    loader.startComicsLoad();
    ASSERT_TRUE(frameUntil([&] { return recorder.ended(); }));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"started", "finished"}));
    EXPECT_EQ(recorder.widths.size(), 2u);

    const std::vector<ComicDTO> stored = loader.comics().allComics();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_NE(stored[0].url.find("/img/newspaper/tarvelo_"), std::string::npos) << stored[0].url;
    EXPECT_GE(stored[0].date, static_cast<long>(before));
    const std::vector<Json::Value> pages = pageRequests();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(ServiceStandIn::header(pages[0], "User-Agent"),
              "Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.1)");
    // The flag starts false and must still be false after the lookup: no signature header came
    // with the page request.
    bool signedCall = false;
    ServiceStandIn::header(pages[0], "X-Signature", &signedCall);
    EXPECT_FALSE(signedCall);

    // The same day again: no page request, both strips again.
    recorder.events.clear();
    loader.startComicsLoad();
    ASSERT_TRUE(frameUntil([&] { return recorder.ended(); }));
    EXPECT_EQ(recorder.widths.size(), 2u);
    EXPECT_EQ(pageRequests().size(), 1u);
}

TEST_F(LastComicsTest, AFailedPageFallsBackToTheStoredStripsAndWithNoneReportsAnError) {
    ASSERT_TRUE(fault("/newspaper/", 500));
    LastComicsLoader loader;
    loader.setDelegate(&recorder);
    loader.startComicsLoad();
    ASSERT_TRUE(frameUntil([&] { return recorder.ended(); }));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"started", "error"}));
    // A failed page leaves no row behind, so the day is not marked as done and the next load asks
    // again.
    EXPECT_TRUE(loader.comics().allComics().empty());

    // The old date makes the page due again. This time its failure is hidden, because a stored
    // strip can be shown instead.
    ASSERT_TRUE(loader.comics().insertComic(ComicDTO{strip("tarvelo_20261101.png"), 1000}));
    ASSERT_TRUE(fault("/newspaper/", 500));
    recorder.events.clear();
    loader.startComicsLoad();
    ASSERT_TRUE(frameUntil([&] { return recorder.ended(); }));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"started", "finished"}));
    EXPECT_EQ(recorder.widths.size(), 1u);
}

TEST_F(LastComicsTest, APageWithoutTheStripStoresAnEmptyAddressThatFailsAtOnceAndAsksNoMoreToday) {
    Json::Value answer;
    answer["path"] = "/newspaper/";
    answer["status"] = 200;
    // The s of "strip" breaks the match, so the scan returns an empty address although the word
    // and a src are both there.
    answer["body"] = "<html><img class=\"Tarvelo strip\" src=\"b.png\"></html>";
    ASSERT_TRUE(standin.fault(answer));
    LastComicsLoader loader;
    loader.setDelegate(&recorder);
    loader.startComicsLoad();
    ASSERT_TRUE(frameUntil([&] { return recorder.ended(); }));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"started", "finished"}));
    EXPECT_TRUE(recorder.widths.empty());
    // The empty address is stored with today's date. That row is what keeps later loads on the
    // same day from asking for the page again.
    ASSERT_EQ(loader.comics().allComics().size(), 1u);
    EXPECT_EQ(loader.comics().allComics()[0].url, "");

    // The empty address's picture cannot even be asked for: the end comes inside the call.
    recorder.events.clear();
    loader.startComicsLoad();
    // No frame is drawn between the call and this check, so both events must have come from inside
    // startComicsLoad. A delegate has to cope with being told of the end before the call returns.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"started", "finished"}));
    EXPECT_EQ(pageRequests().size(), 1u);
}

TEST_F(LastComicsTest, AStripThatFailsIsLeftOutAndTheOthersKeepTheirOrder) {
    LastComicsLoader loader;
    loader.setDelegate(&recorder);
    // The clock equals the newest row's date, so that strip counts as today's in any time zone and
    // no page is asked for.
    loader.setClock([] { return static_cast<std::time_t>(3000); });
    ASSERT_TRUE(loader.comics().insertComic(ComicDTO{strip("tarvelo_a.png"), 3000}));
    ASSERT_TRUE(loader.comics().insertComic(ComicDTO{standin.base() + "/nothing-here.png", 2000}));
    ASSERT_TRUE(loader.comics().insertComic(ComicDTO{standin.base() + "/img/plain.png", 1000}));
    Json::Value slow;
    slow["path"] = "/img/newspaper/tarvelo_a.png";
    // The newest picture arrives half a second late, after the others can be done. If the pictures
    // were listed in order of arrival, it would come last.
    slow["delay"] = 0.5;
    slow["pass"] = true;
    ASSERT_TRUE(standin.fault(slow));
    loader.startComicsLoad();
    ASSERT_TRUE(frameUntil([&] { return recorder.ended(); }));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"started", "finished"}));
    ASSERT_EQ(recorder.widths.size(), 2u) << "the missing picture is left out";
    EXPECT_GT(recorder.widths[0], recorder.widths[1])
        << "the slow newest strip (the wider) still comes first";
    EXPECT_TRUE(pageRequests().empty());
}

TEST_F(LastComicsTest, TheHeldPageRequestIsCancelledAndItsLateResultReachesNobody) {
    ASSERT_TRUE(fault("/newspaper/", 200, true));
    {
        LastComicsLoader loader;
        loader.setDelegate(&recorder);
        loader.startComicsLoad();
        EXPECT_TRUE(loader.isPageRequestPending());
        // Waits until the request has reached the server, so the cancel below hits a request in
        // progress and not one still to be sent.
        ASSERT_TRUE(frameUntil([&] { return pageRequests().size() == 1; }));
        frameFor(0.2);
        loader.cancelComicsLoad();
        EXPECT_FALSE(loader.isPageRequestPending());
        ASSERT_TRUE(standin.reset());  // the stalled answer is let go
        // Half a second of frames gives a late answer the chance to come through before its
        // absence is checked.
        frameFor(0.5);
        // A cancelled load ends silently, with neither a finished nor an error event.
        EXPECT_EQ(recorder.events, (std::vector<std::string>{"started"}));
        EXPECT_TRUE(loader.comics().allComics().empty()) << "nothing stored from a cancelled page";
    }
    // A panel closed while its page is on the way: the page reaches no panel.
    ASSERT_TRUE(fault("/newspaper/", 200, true));
    // The test's own reference keeps the panel alive after it leaves the scene, so its loader can
    // still be examined.
    eng::Ptr<LastComicsLayer> panel(LastComicsLayer::create());
    ASSERT_TRUE(panel);
    loop.stage()->running()->addChild(panel.get());
    loop.frames(1);
    EXPECT_TRUE(panel->loader().isPageRequestPending());
    // Closing must both take the panel off its parent and cancel the page request.
    panel->onCloseSelected(nullptr);
    EXPECT_EQ(panel->parent(), nullptr);
    EXPECT_FALSE(panel->loader().isPageRequestPending());
    // Drops the test's reference before the held answer is let go, so the answer arrives after the
    // test has let the panel go.
    panel = nullptr;
    ASSERT_TRUE(standin.reset());
    frameFor(0.5);
    EXPECT_TRUE(ComicsDAO().allComics().empty());
}

// --- the panel ------------------------------------------------------------------------------------------

TEST_F(LastComicsTest, ThePanelCountsTheStripsAndItsArrowsStopAtBothEnds) {
    {
        // The panel reads these rows through its own loader, so the test's DAO object can go out
        // of scope first. The strip dated now is the newest and gets index 0; the one dated 2000
        // gets index 1.
        ComicsDAO comics;
        ASSERT_TRUE(comics.insertComic(ComicDTO{strip("tarvelo_2.png"), 2000}));
        ASSERT_TRUE(
            comics.insertComic(ComicDTO{strip("tarvelo_1.png"), static_cast<long>(std::time(nullptr))}));
    }
    eng::Ptr<LastComicsLayer> panel(LastComicsLayer::create());
    ASSERT_TRUE(panel);
    loop.stage()->running()->addChild(panel.get());
    // The index stays negative until a strip is shown.
    ASSERT_TRUE(frameUntil([&] { return panel->shownIndex() >= 0; }));
    EXPECT_TRUE(pageRequests().empty()) << "today's strip is stored";
    EXPECT_EQ(panel->comicCount(), 2u);
    EXPECT_EQ(panel->label()->text(), "HISTORIETA: 1/2");
    // next moves towards newer strips, which means lower indexes, and previous towards older ones.
    // The label counts from 1, so index 1 reads "2/2".
    panel->next();
    EXPECT_EQ(panel->shownIndex(), 0) << "no strip newer than the newest";
    panel->previous();
    EXPECT_EQ(panel->label()->text(), "HISTORIETA: 2/2");
    panel->previous();
    EXPECT_EQ(panel->shownIndex(), 1) << "no strip older than the oldest";
    EXPECT_NE(panel->page()->childByTag(LastComicsLayer::kComicTag), nullptr);
    // The back key closes the panel just as its close button does, and the true result reports
    // that the key was used.
    EXPECT_TRUE(panel->handleBackKeyExit());
    EXPECT_EQ(panel->parent(), nullptr);
}

TEST_F(LastComicsTest, WithNothingStoredAndNoPageThePanelSaysSoAndClosesWithTheMessage) {
    ASSERT_TRUE(fault("/newspaper/", 503));
    eng::Ptr<LastComicsLayer> panel(LastComicsLayer::create());
    loop.stage()->running()->addChild(panel.get());
    MessageDialog* message = nullptr;
    ASSERT_TRUE(frameUntil([&] {
        // The message is a child of the panel, so it is looked for there by type. The pointer is
        // set inside the condition, and the surrounding assertion stops the test if it was never
        // found.
        for (eng::GraphNode* child : panel->children()) {
            if ((message = dynamic_cast<MessageDialog*>(child)) != nullptr) {
                return true;
            }
        }
        return false;
    }));
    EXPECT_EQ(message->text(), LastComicsLayer::kErrorText);
    message->dismiss(false);
    // The panel is checked after two more frames, not directly after the dismissal.
    loop.frames(2);
    EXPECT_EQ(panel->parent(), nullptr) << "no strip was shown: the panel goes with its message";
}

}  // namespace
