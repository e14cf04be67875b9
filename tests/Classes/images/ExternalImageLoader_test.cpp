#include "images/ExternalImageLoader.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "Classes/net/ServiceStandIn.h"
#include "engine/testing/Loop.h"
#include "images/ExternalImageCacheDAO.h"
#include "images/ImageDecodeQueue.h"
#include "images/RemoteImageDecoder.h"
#include "net/Request.h"
#include "storage/Constants.h"
#include "storage/DatabaseFiles.h"
#include "storage/SQLDatabase.h"

namespace {

// One callback as it was received. For started and error events fromCache and width are just
// fillers, false and 0.
struct Event {
    std::string what;
    int tag;
    bool fromCache;
    int width;
};

class Recorder : public ExternalImageLoaderTarget {
public:
    void onExternalImageLoaderStarted(ExternalImageLoader*, int tag) override {
        events.push_back({"started", tag, false, 0});
    }
    void onExternalImageLoaderReceivedImage(ExternalImageLoader*, eng::Bitmap* image, bool fromCache,
                                            int tag) override {
        // A null image is recorded as width -1, which keeps it apart from the 0 of events that
        // carry no image.
        events.push_back({"received", tag, fromCache, image ? image->width() : -1});
    }
    void onExternalImageLoaderError(ExternalImageLoader*, int tag) override {
        events.push_back({"error", tag, false, 0});
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Event& e : events) {
            out.push_back(e.what);
        }
        return out;
    }
    // Looks only at the last event. "started" does not end a load; "received" and "error" do.
    bool ended() const {
        return !events.empty() && (events.back().what == "received" || events.back().what == "error");
    }
    std::vector<Event> events;
};

// Gets a picture's bytes without the loader or its cache, and answers an empty vector on failure.
// This is a request to the service like any other, so a test that counts requests must take its
// starting count after calling this.
std::vector<char> fetch(const std::string& url) {
    httphelper::Request request;
    httphelper::Response response;
    if (!request.init(url, {}, 10, httphelper::Request::kMethodGet) || !request.send(response)) {
        return {};
    }
    return response.body;
}

class ExternalImageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without the
        // service.
        ASSERT_TRUE(standin_.running());
        loop_.start();
    }

    std::string picture(const std::string& name) const { return standin_.base() + "/img/catalog/" + name; }

    // Frames with real time in between, as the downloads run on real threads.
    bool frameUntil(const std::function<bool()>& done) {
        // The 20 seconds only bound a load that never finishes. The condition is tested before the
        // first frame, so one that already holds returns at once, and the false after a timeout is
        // what callers assert on.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            // Finished work reaches the target while frames run, so sleeping alone would never
            // satisfy the condition.
            loop_.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Counts the requests whose path starts with "/img/"; rfind with position 0 can match only at
    // the start. Tests compare two counts, since the log also holds earlier requests.
    size_t pictureRequests() {
        size_t count = 0;
        for (const Json::Value& r : standin_.requests()) {
            if (r["path"].asString().rfind("/img/", 0) == 0) {
                ++count;
            }
        }
        return count;
    }

    // The body and the delay are put into the spec only when given, so an empty body string leaves
    // the key out altogether.
    bool fault(const std::string& path, int status, const std::string& bodyBase64, double delay = 0) {
        Json::Value spec;
        spec["path"] = path;
        spec["status"] = status;
        if (!bodyBase64.empty()) {
            spec["bodyBase64"] = bodyBase64;
        }
        if (delay > 0) {
            spec["delay"] = delay;
        }
        return standin_.fault(spec);
    }

    ServiceStandIn standin_;
    eng::test::Loop loop_;
    Recorder target_;
};

TEST_F(ExternalImageLoaderTest, ADownloadStartsThenArrivesAndTheNextLoadIsACacheHitWithoutARequest) {
    ExternalImageLoader loader(&target_);
    loader.loadImage(picture("1234.png"), true, 7);
    // With nothing cached, loadImage returns before any callback; even "started" arrives only with
    // the frames.
    EXPECT_TRUE(target_.events.empty());
    ASSERT_TRUE(frameUntil([&] { return target_.ended(); }));
    EXPECT_EQ(target_.names(), (std::vector<std::string>{"started", "received"}));
    EXPECT_EQ(target_.events[1].tag, 7);
    EXPECT_FALSE(target_.events[1].fromCache);
    EXPECT_EQ(target_.events[1].width, 160);
    EXPECT_EQ(loader.activeCount(), 0u);
    const size_t requests = pictureRequests();

    target_.events.clear();
    loader.loadImage(picture("1234.png"), true, 8);
    // No frame has run since the call, so a cached picture is delivered from inside loadImage,
    // without a "started" before it.
    ASSERT_EQ(target_.names(), (std::vector<std::string>{"received"}));
    EXPECT_TRUE(target_.events[0].fromCache);
    EXPECT_EQ(target_.events[0].tag, 8);
    EXPECT_EQ(pictureRequests(), requests);
}

TEST_F(ExternalImageLoaderTest, AJpegPictureDecodesAndIsCachedLikeAPng) {
    ExternalImageLoader loader(&target_);
    loader.loadImage(picture("1235.jpg"), true, 1);
    ASSERT_TRUE(frameUntil([&] { return target_.ended(); }));
    EXPECT_EQ(target_.names().back(), "received");
    EXPECT_NE(loader.cache().getFromCache(picture("1235.jpg")), nullptr);
}

TEST_F(ExternalImageLoaderTest, TheCacheSurvivesANewLoaderAndANewConnectionToItsFile) {
    {
        // The inner scope destroys this loader before the database file is opened again below, so
        // the picture can only come from disk.
        ExternalImageLoader loader(&target_);
        loader.loadImage(picture("1236.png"), true, 1);
        ASSERT_TRUE(frameUntil([&] { return target_.ended(); }));
    }
    SQLDatabase reopened(DatabaseFiles::pathFor(Constants::kImageCacheDBFilename));
    ExternalImageCacheDAO onDisk(&reopened);
    eng::Ptr<eng::Bitmap> image = onDisk.getFromCache(picture("1236.png"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 160);
}

struct AgeCase {
    // Seconds between storing the entry and asking for it.
    long long age;
    bool fromCache;
};

// Lets gtest print the case as readable text in failure messages instead of its raw bytes.
void PrintTo(const AgeCase& c, std::ostream* out) {
    *out << c.age << " s";
}

class CacheAgeTest : public ExternalImageLoaderTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(CacheAgeTest, AnEntryIsServedUntilItIsAnHourOldThenDeletedAndFetchedAgain) {
    ExternalImageLoader loader(&target_);
    long long now = 1000000;
    // The clock reads the local variable by reference, so moving it on ages the entry without any
    // waiting.
    loader.cache().setClock([&] { return now; });
    const std::vector<char> bytes = fetch(picture("1234.png"));
    ASSERT_TRUE(loader.cache().storeInCache(picture("1234.png"), bytes.data(), bytes.size()));
    // The entry was stored at 1000000. An age of 3599 asks at 1003599 and is still served from the
    // cache; 3600 asks at 1003600 and must download again.
    now += GetParam().age;
    // Taken after fetch, whose own request would otherwise be counted as the loader's.
    const size_t requests = pictureRequests();
    loader.loadImage(picture("1234.png"), true, 3);
    ASSERT_TRUE(frameUntil([&] { return target_.ended(); }));
    EXPECT_EQ(target_.events.back().what, "received");
    EXPECT_EQ(target_.events.back().fromCache, GetParam().fromCache);
    EXPECT_EQ(pictureRequests(), requests + (GetParam().fromCache ? 0 : 1));
}

// 3599 and 3600 sit on the two sides of the one-hour limit.
INSTANTIATE_TEST_SUITE_P(Ages, CacheAgeTest,
                         ::testing::Values(AgeCase{0, true}, AgeCase{3599, true}, AgeCase{3600, false},
                                           AgeCase{90000, false}),
                         [](const ::testing::TestParamInfo<AgeCase>& info) {
                             // gtest allows only letters, digits and underscores here, giving
                             // names such as age_3599.
                             return "age_" + std::to_string(info.param.age);
                         });

TEST_F(ExternalImageLoaderTest, ACorruptOrTruncatedCachedPictureIsNeverShownButFetchedAgain) {
    ExternalImageLoader loader(&target_);
    const std::vector<char> bytes = fetch(picture("1234.png"));
    // Three depths of damage to a PNG: half the file, 40 bytes, which hold the 8-byte signature,
    // the 25-byte header chunk and a little more, and 3 bytes, which do not even complete the
    // signature.
    for (size_t keep : {bytes.size() / 2, size_t(40), size_t(3)}) {
        SCOPED_TRACE(keep);
        target_.events.clear();
        ASSERT_TRUE(loader.cache().storeInCache(picture("1234.png"), bytes.data(), keep));
        loader.loadImage(picture("1234.png"), true, 4);
        ASSERT_TRUE(frameUntil([&] { return target_.ended(); }));
        // The broken entry counts as a miss and not as an error: the target sees an ordinary
        // download.
        EXPECT_EQ(target_.names(), (std::vector<std::string>{"started", "received"}));
        EXPECT_FALSE(target_.events.back().fromCache);
        std::vector<unsigned char> stored;
        ASSERT_TRUE(loader.cache().getBytesFromCache(picture("1234.png"), stored));
        // The full size shows that the new download replaced the damaged entry under the same key.
        EXPECT_EQ(stored.size(), bytes.size());
    }
}

struct FaultCase {
    const char* name;
    int status;
    // What the service sends back, in base64; an empty string sets no body in the fault.
    const char* bodyBase64;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

class PictureFaultTest : public ExternalImageLoaderTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(PictureFaultTest, AMissingOrBrokenPictureEndsInAnErrorAndNothingIsCached) {
    ExternalImageLoader loader(&target_);
    ASSERT_TRUE(fault("/img/catalog/1234.png", GetParam().status, GetParam().bodyBase64));
    loader.loadImage(picture("1234.png"), true, 5);
    ASSERT_TRUE(frameUntil([&] { return target_.ended(); }));
    // "started" comes even when the service refuses, because the request did go out; only its
    // answer is bad.
    EXPECT_EQ(target_.names(), (std::vector<std::string>{"started", "error"}));
    EXPECT_EQ(target_.events.back().tag, 5);
    EXPECT_EQ(loader.activeCount(), 0u);
    EXPECT_EQ(loader.cache().getFromCache(picture("1234.png")), nullptr);
}

// The first two cases fail by status. The others answer 200, so there the bytes themselves have to
// be rejected, and a success status alone must not put them in the cache.
INSTANTIATE_TEST_SUITE_P(
    Faults, PictureFaultTest,
    ::testing::Values(FaultCase{"missing", 404, ""}, FaultCase{"server_error", 500, ""},
                      FaultCase{"not_a_picture", 200, "PGh0bWw+bm90IGEgcGljdHVyZTwvaHRtbD4="},
                      // a PNG signature and header claiming 100000 x 100000 pixels, then nothing
                      FaultCase{"huge_claim", 200, "iVBORw0KGgoAAAANSUhEUgABhqAAAYagCAYAAAA="},
                      FaultCase{"empty", 200, ""}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST_F(ExternalImageLoaderTest, ASlowPictureArrivesLaterAndCancellingItReportsNothing) {
    ExternalImageLoader loader(&target_);
    // Both pictures come late but real ("pass": the service answers once the delay is over).
    for (const char* path : {"/img/catalog/1234.png", "/img/catalog/1236.png"}) {
        Json::Value slow;
        slow["path"] = path;
        slow["delay"] = 0.4;
        slow["pass"] = true;
        ASSERT_TRUE(standin_.fault(slow));
    }
    loader.loadImage(picture("1234.png"), true, 1);
    // The 0.4 second delay leaves time to see "started" alone, before the picture can arrive.
    ASSERT_TRUE(frameUntil([&] { return !target_.events.empty(); }));
    EXPECT_EQ(target_.names(), (std::vector<std::string>{"started"}));
    ASSERT_TRUE(frameUntil([&] { return target_.ended(); }));
    EXPECT_EQ(target_.names().back(), "received");

    target_.events.clear();
    loader.loadImage(picture("1236.png"), true, 2);
    ASSERT_TRUE(frameUntil([&] { return !target_.events.empty(); }));
    // Cancelled after "started" but while the answer is still held back, so the request is truly
    // in flight.
    loader.cancelPending();
    EXPECT_EQ(loader.activeCount(), 0u);
    // 700 ms outlasts the 400 ms delay, so the late answer has time to come in. The steps after it
    // keep the order of a normal load: frames to take the answer, a wait for the decode queue,
    // then frames to hand over the result. Leaving one out could let a stray callback go
    // unnoticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    loop_.frames(5);
    ASSERT_TRUE(ImageDecodeQueue::sharedQueue()->waitIdle(5));
    loop_.frames(2);
    EXPECT_EQ(target_.names(), (std::vector<std::string>{"started"}));
}

TEST_F(ExternalImageLoaderTest, ALoadThatCannotBeSentReportsItsErrorAtOnce) {
    ExternalImageLoader loader(&target_);
    loader.loadImage("", true, 9);
    // No request can be made from an empty address, so the error comes within the call itself,
    // with no "started" and no frame.
    ASSERT_EQ(target_.names(), (std::vector<std::string>{"error"}));
    EXPECT_EQ(target_.events[0].tag, 9);
    EXPECT_EQ(loader.activeCount(), 0u);
}

TEST_F(ExternalImageLoaderTest, DestroyingTheLoaderWhileAPictureDecodesDropsTheResult) {
    {
        ExternalImageLoader loader(&target_);
        loader.loadImage(picture("1234.png"), true, 1);
        // Waits only for the first callback, so the scope normally ends with the load still
        // unfinished.
        ASSERT_TRUE(frameUntil([&] { return !target_.events.empty(); }));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    loop_.frames(5);
    ASSERT_TRUE(ImageDecodeQueue::sharedQueue()->waitIdle(5));
    loop_.frames(2);
    // The recorder is still alive here, so a result delivered after the loader's end would appear
    // as a second event.
    EXPECT_EQ(target_.names(), (std::vector<std::string>{"started"}));
}

TEST_F(ExternalImageLoaderTest, TheSynchronousLoadFetchesOnceAndThenReadsTheCache) {
    ExternalImageLoader loader(&target_);
    const size_t before = pictureRequests();
    // This call answers through its return value, so no frames are run, and the target must hear
    // nothing from it.
    eng::Ptr<eng::Bitmap> first = loader.loadImageSynchronous(picture("1235.jpg"), true);
    eng::Ptr<eng::Bitmap> second = loader.loadImageSynchronous(picture("1235.jpg"), true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Two loads, one request: the first one stored the picture and the second read it back.
    EXPECT_EQ(pictureRequests(), before + 1);
    EXPECT_EQ(loader.loadImageSynchronous(standin_.base() + "/img/nothing.gif", true), nullptr);
    EXPECT_TRUE(target_.events.empty());
}

TEST_F(ExternalImageLoaderTest, AnAddressIsAKeyInTheDatabaseAndNeverAFileName) {
    ExternalImageLoader loader(&target_);
    const std::vector<char> bytes = fetch(picture("1234.png"));
    // Holds path steps, a quote, SQL text and a line break, which would go wrong if the address
    // were used as a file name or pasted into a statement.
    const std::string tricky = "http://x/../../../../tmp/evil'; drop table cache; --\n.png";
    ASSERT_TRUE(loader.cache().storeInCache(tricky, bytes.data(), bytes.size()));
    EXPECT_NE(loader.cache().getFromCache(tricky), nullptr);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(eng::Files::instance()->writableDir())) {
        files.push_back(entry.path().filename().string());
    }
    for (const std::string& name : files) {
        // Matching by prefix also admits side files whose names extend the database's own name.
        EXPECT_TRUE(name.rfind(Constants::kImageCacheDBFilename, 0) == 0 || name == "UserDefault.json")
            << name;
    }
}

TEST_F(ExternalImageLoaderTest, StoringIntoAFullCacheEmptiesItFirstThenKeepsTheNewPicture) {
    ExternalImageLoader loader(&target_);
    const std::vector<char> bytes = fetch(picture("1234.png"));
    // As large as the limit by itself, so storing it surely brings the file up to the size at
    // which the cache is emptied.
    const std::vector<char> filler(static_cast<size_t>(Constants::kImageCacheMaxSize), 'x');
    ASSERT_TRUE(loader.cache().storeInCache(picture("1236.png"), bytes.data(), bytes.size()));
    ASSERT_TRUE(loader.cache().storeInCache("http://old/filler", filler.data(), filler.size()));
    // Precondition for the rest: the store that crosses the limit succeeds and the file stays over
    // it until the next store.
    ASSERT_GE(loader.cache().fileSize(), Constants::kImageCacheMaxSize);

    // This store finds the file too big and empties the cache before adding its row. Everything
    // older goes, the small picture as well as the filler, and only the new entry is left.
    ASSERT_TRUE(loader.cache().storeInCache(picture("1234.png"), bytes.data(), bytes.size()));
    std::vector<unsigned char> stored;
    EXPECT_FALSE(loader.cache().getBytesFromCache("http://old/filler", stored));
    EXPECT_FALSE(loader.cache().getBytesFromCache(picture("1236.png"), stored));
    EXPECT_TRUE(loader.cache().getBytesFromCache(picture("1234.png"), stored));
    // The file itself has to shrink as well, since deleting rows need not make a database file
    // smaller.
    EXPECT_LT(loader.cache().fileSize(), 1000000);
}

TEST_F(ExternalImageLoaderTest, ClearingForgetsOneEntryOrAllOfThem) {
    ExternalImageLoader loader(&target_);
    const std::vector<char> bytes = fetch(picture("1234.png"));
    ASSERT_TRUE(loader.cache().storeInCache("a", bytes.data(), bytes.size()));
    ASSERT_TRUE(loader.cache().storeInCache("b", bytes.data(), bytes.size()));
    loader.clearFromCache("a");
    // An empty address matches no entry and does not mean "all", so "b" must survive it;
    // clearCache is the call that drops everything.
    loader.clearFromCache("");
    std::vector<unsigned char> stored;
    EXPECT_FALSE(loader.cache().getBytesFromCache("a", stored));
    EXPECT_TRUE(loader.cache().getBytesFromCache("b", stored));
    loader.clearCache();
    EXPECT_FALSE(loader.cache().getBytesFromCache("b", stored));
}

}  // namespace
