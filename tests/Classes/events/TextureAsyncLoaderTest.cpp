/*
 * Loads lists of images in the background and checks what the delegate hears: begin, a progress
 * value at the start and after each item, then finished. Small PNG files are written to the loop's
 * folder, which serves as the package root. Frames have to run for completions to arrive, because
 * decoding happens apart from the callbacks. The shared surface cache is cleared around each test
 * so that no image is already loaded.
 */
#include "events/TextureAsyncLoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Ptr.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/SurfaceCache.h"
#include "engine/testing/Loop.h"

namespace {

class Recorder : public TextureAsyncLoaderDelegate {
public:
    void onTextureAsyncLoaderBegin(TextureAsyncLoader*) override { log.push_back("begin"); }
    void onTextureAsyncLoaderProgress(float f, TextureAsyncLoader*) override { progress.push_back(f); }
    void onTextureAsyncLoaderFinished(TextureAsyncLoader* loader) override {
        log.push_back("finished");
        loadedAtFinish = loader->getLoadedTextures().size();
        for (eng::Surface* s : loader->getLoadedTextures()) {
            // Takes a reference of its own, so the surfaces can still be examined after the loader
            // has let go of them.
            kept.emplace_back(s);
        }
    }
    std::vector<std::string> log;
    std::vector<float> progress;
    size_t loadedAtFinish = 0;
    std::vector<eng::Ptr<eng::Surface>> kept;
};

class TextureAsyncLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        _loop.start();
        eng::Files::instance()->setPackageRoot(_loop.dir().path());
        eng::SurfaceCache::instance()->clear();
    }
    void TearDown() override { eng::SurfaceCache::instance()->clear(); }
    void writePng(const std::string& name) {
        eng::PixelRows rows;
        rows.width = rows.height = 2;
        // 2 x 2 pixels at 4 bytes each make 16 bytes.
        rows.data.assign(16, 200);
        const std::vector<uint8_t> png = eng::ImageCodec::encodePng(rows);
        std::ofstream(_loop.dir().file(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    void settle() {
        for (int i = 0; i < 100; ++i) {
            // Waiting lets pending decodes finish, and the frame then passes their results on.
            // Many rounds are run because a completion may need more than one frame to reach the
            // delegate; there is no early exit.
            eng::SurfaceCache::instance()->waitIdle(1.0);
            _loop.frames(1);
        }
    }
    eng::test::Loop _loop;
};

TEST_F(TextureAsyncLoaderTest, NoItemsReportsZeroThenOneThenFinished) {
    Recorder r;
    TextureAsyncLoader* loader = TextureAsyncLoader::startAsyncLoad({}, &r);
    ASSERT_NE(nullptr, loader);
    // An empty list completes inside the start call: no frame is run, yet both events are already
    // there.
    EXPECT_EQ((std::vector<std::string>{"begin", "finished"}), r.log);
    EXPECT_EQ((std::vector<float>{0.f, 1.f}), r.progress);
    EXPECT_TRUE(loader->getLoadedTextures().empty());
}

TEST_F(TextureAsyncLoaderTest, ReportsEachCompletionAndCountsFailuresAsDone) {
    writePng("a.png");
    writePng("b.png");
    Recorder r;
    TextureAsyncLoader::startAsyncLoad({{"a.png", eng::PixelFormat::RGBA8888},
                                        {"missing.png", eng::PixelFormat::RGBA8888},
                                        {"b.png", eng::PixelFormat::RGBA4444}},
                                       &r);
    settle();
    ASSERT_EQ((std::vector<std::string>{"begin", "finished"}), r.log);
    // Three items give four values: 0 at the start, then 1/3, 2/3 and 1. The missing file moves
    // progress on like the others, but adds no texture, so 2 are loaded at the end.
    ASSERT_EQ(4u, r.progress.size());
    EXPECT_FLOAT_EQ(0.f, r.progress[0]);
    EXPECT_NEAR(1.f / 3.f, r.progress[1], 1e-5f);
    EXPECT_NEAR(2.f / 3.f, r.progress[2], 1e-5f);
    EXPECT_FLOAT_EQ(1.f, r.progress[3]);
    EXPECT_EQ(2u, r.loadedAtFinish);
    // Held by the loader until the end, so the cache's clean-up in between cannot drop them.
    for (const auto& s : r.kept) {
        EXPECT_EQ(2, s->pixelWidth());
    }
}

TEST_F(TextureAsyncLoaderTest, DetachedDelegateHearsNothingMore) {
    writePng("a.png");
    Recorder r;
    TextureAsyncLoader* loader =
        TextureAsyncLoader::startAsyncLoad({{"a.png", eng::PixelFormat::RGBA8888}}, &r);
    // Begin and the first progress value were already sent during the start call, so exactly those
    // two remain after detaching.
    loader->setDelegate(nullptr);
    settle();
    EXPECT_EQ((std::vector<std::string>{"begin"}), r.log);
    EXPECT_EQ(1u, r.progress.size());
}

}  // namespace
