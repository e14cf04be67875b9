/*
 * Exercises the two shared caches, one for surfaces loaded from files and one for named regions,
 * and who keeps their entries alive. Tests write small one-colour PNGs, load them directly or in
 * the background, and then check identity, format and reference counts. Two moments matter
 * throughout: a frame drains the release pool, so unused entries can be told apart only after one,
 * and background results are handed over only during a frame. Both caches are singletons, so the
 * fixture empties them around each test.
 */
#include "RenderFixture.h"

#include "engine/Stage.h"
#include "engine/render/ImageNode.h"
#include "engine/render/ImageRegion.h"
#include "engine/render/RegionCache.h"
#include "engine/render/SurfaceCache.h"

#include <fstream>
#include <string>
#include <thread>

using namespace eng;
using namespace eng::test;

namespace {

// Clears the caches on both sides of a test, so entry counts start from zero whatever ran before.
class SurfaceCacheTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        cache()->clear();
        RegionCache::instance()->clear();
    }
    void TearDown() override {
        // Background loads must finish before the clear, or a late one could put a surface into
        // the cache that the next test counts.
        cache()->waitIdle(10.0);
        cache()->clear();
        RegionCache::instance()->clear();
        RenderTest::TearDown();
    }
    static SurfaceCache* cache() { return SurfaceCache::instance(); }

    // Writes a w x h PNG of one colour and returns its path.
    std::string png(const std::string& name, RGBA8 c, int w = 4, int h = 4) {
        // The result is returned by value, so the save below is checked with EXPECT: gtest's
        // ASSERT macros work only in functions returning void.
        Ptr<Surface> s(surfaceOf(w, h, [c](int, int) { return c; }));
        Ptr<Bitmap> b(Bitmap::createFromPixels(w, h, 4, s->rgba().data()));
        const std::string path = loop_->dir().file(name);
        EXPECT_TRUE(b->savePng(path));
        return path;
    }
};

// Repeated loads return the same pointer, and the key is the path itself. The two failures leave
// no entry behind, which is why the final size is 1.
TEST_F(SurfaceCacheTest, LoadsOncePerFileAndFailsForMissingOrBrokenFiles) {
    const std::string a = png("a.png", kRed);
    Surface* first = cache()->load(a);
    ASSERT_TRUE(first);
    EXPECT_EQ(cache()->load(a), first);
    EXPECT_EQ(cache()->find(a), first);
    EXPECT_EQ(first->key(), a);
    EXPECT_EQ(first->texel(0, 0), kRed);
    EXPECT_EQ(cache()->load(loop_->dir().file("none.png")), nullptr);
    const std::string broken = loop_->dir().file("broken.png");
    { std::ofstream(broken) << "not an image"; }
    EXPECT_EQ(cache()->load(broken), nullptr);
    EXPECT_EQ(cache()->size(), 1u);
}

TEST_F(SurfaceCacheTest, RemoveUnusedKeepsSurfacesThatSpritesOrPinsHold) {
    Surface* used = cache()->load(png("used.png", kRed));
    Surface* pinned = cache()->load(png("pinned.png", kGreen));
    Surface* idle = cache()->load(png("idle.png", kBlue));
    ASSERT_TRUE(used && pinned && idle);
    Ptr<ImageNode> sprite(ImageNode::createFromSurface(used));
    // Stands for any outside holder of a reference. It is paired with the release near the end of
    // the test.
    pinned->retain();
    loop_->frames(1);  // drains the release pool
    // After the frame, the idle surface is held by the cache alone, the other two by a sprite and
    // by the pin, so exactly one goes.
    EXPECT_EQ(cache()->removeUnused(), 1u);
    EXPECT_EQ(cache()->size(), 2u);
    EXPECT_EQ(cache()->find(used->key()), used);
    EXPECT_EQ(cache()->find(pinned->key()), pinned);

    // Removed by key while a sprite holds it: the sprite keeps it alive, the cache forgets it.
    EXPECT_TRUE(cache()->removeKey(used->key()));
    EXPECT_FALSE(cache()->removeKey(used->key()));
    EXPECT_EQ(sprite->surface(), used);
    // Only the sprite's reference is left, so removing the key also gave up the cache's own.
    EXPECT_EQ(used->refs(), 1u);
    EXPECT_TRUE(cache()->remove(pinned));
    // Gives back the pin after the cache has let go. The pointer must not be used from here on.
    pinned->release();
    EXPECT_EQ(cache()->size(), 0u);
}

TEST_F(SurfaceCacheTest, AsyncLoadCompletesOnTheDrawingThreadWithItsFormat) {
    const std::string path = png("sheet.png", RGBA8(200, 100, 50, 200));
    std::vector<Surface*> got;
    std::vector<bool> onDrawingThread;
    // Notes the thread inside the callback, because the result alone cannot show where it was
    // delivered.
    auto done = [&](Surface* s) {
        got.push_back(s);
        onDrawingThread.push_back(Stage::instance()->isDrawingThread());
    };
    cache()->loadAsync(path, done, PixelFormat::RGBA4444);
    cache()->loadAsync(loop_->dir().file("missing.png"), done, PixelFormat::RGBA4444);
    // Waiting for idle covers the loading work, not the delivery: callbacks stay queued until the
    // next frame. The results are then expected in the order of the requests, the good file first.
    ASSERT_TRUE(cache()->waitIdle(10.0));
    EXPECT_TRUE(got.empty());  // nothing is delivered outside a frame
    loop_->frames(1);
    ASSERT_EQ(got.size(), 2u);
    ASSERT_TRUE(got[0]);
    EXPECT_EQ(got[0]->format(), PixelFormat::RGBA4444);
    EXPECT_EQ(got[0]->texel(1, 1), RGBA8(204, 102, 51, 204));
    EXPECT_EQ(got[1], nullptr);  // a failure still calls back
    EXPECT_EQ(onDrawingThread, (std::vector<bool>{true, true}));

    // The first load of a key decides its format; a cached key is still delivered at a frame.
    EXPECT_EQ(cache()->load(path, PixelFormat::RGBA8888), got[0]);
    got.clear();
    cache()->loadAsync(path, done, PixelFormat::RGB565);
    EXPECT_TRUE(got.empty());
    loop_->frames(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->format(), PixelFormat::RGBA4444);
}

TEST_F(SurfaceCacheTest, UncachedSpriteUsesTheDefaultFormatAndStaysOutOfTheCache) {
    const std::string path = png("asset.png", RGBA8(200, 100, 50, 15));
    Surface::setDefaultFormat(PixelFormat::RGBA4444);
    Ptr<ImageNode> sprite(ImageNode::createUncached(path));
    // The default format is shared state, so it is restored right after the sprite is made and
    // before an ASSERT that could end the test.
    Surface::setDefaultFormat(PixelFormat::RGBA8888);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->surface()->format(), PixelFormat::RGBA4444);
    // Alpha 15 fits below the first 4-bit step and drops to 0, which shows the pixels were really
    // converted and not just labelled.
    EXPECT_EQ(sprite->surface()->texel(0, 0).a, 0);
    EXPECT_EQ(cache()->size(), 0u);
    EXPECT_EQ(ImageNode::createFromFile(loop_->dir().file("none.png")), nullptr);
}

// Once a frame has drained the pool, the sprite still holds one region and nothing but the cache
// holds the other, so a single entry is dropped. An empty name and a region without width are
// refused.
TEST_F(SurfaceCacheTest, RegionCacheDropsFramesOnlyItHolds) {
    Surface* sheet = cache()->load(png("frames.png", kRed, 8, 8));
    ImageRegion* kept = ImageRegion::create(sheet, Box(0, 0, 4, 4));
    ImageRegion* loose = ImageRegion::create(sheet, Box(4, 4, 4, 4));
    ASSERT_TRUE(RegionCache::instance()->add("kept", kept));
    ASSERT_TRUE(RegionCache::instance()->add("loose", loose));
    EXPECT_FALSE(RegionCache::instance()->add("", kept));
    Ptr<ImageNode> sprite(ImageNode::createFromRegion(RegionCache::instance()->find("kept")));
    loop_->frames(1);
    EXPECT_EQ(RegionCache::instance()->removeUnused(), 1u);
    EXPECT_EQ(RegionCache::instance()->find("loose"), nullptr);
    EXPECT_EQ(sprite->region(), kept);
    EXPECT_EQ(ImageRegion::create(sheet, Box(0, 0, 0, 4)), nullptr);
}

}  // namespace
