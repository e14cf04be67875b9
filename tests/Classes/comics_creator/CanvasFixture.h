/*
 * Gives the comic creator tests a small package of generated pictures, a running scene and an
 * empty page, with a delegate that counts what the page reports. SetUp writes the pictures before
 * it points the file search at them, then starts the scene and adds the canvas. Tests make assets
 * at world points and drive the page through the loop's input and simulated time. TearDown undoes
 * this in the opposite order.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "comics_creator/Asset.h"
#include "comics_creator/AssetCategoriesManager.h"
#include "comics_creator/AssetCategory.h"
#include "comics_creator/Canvas.h"
#include "comics_creator/CanvasDelegate.h"
#include "comics_creator/ComicFormat.h"
#include "engine/Files.h"
#include "engine/Ptr.h"
#include "engine/SceneRoot.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RegionCache.h"
#include "engine/render/SurfaceCache.h"
#include "engine/testing/Loop.h"
#include "ui/BackKeyHandler.h"

namespace comics_test {

// A picture: opaque `rgba` inside, with transparent corners of `corner` pixels when asked.
inline void writePicture(const std::string& path, int w, int h, int corner, uint8_t r, uint8_t g, uint8_t b) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // A pixel is clear when it is near a side and also near the top or bottom, which gives
            // square corners. With 200 x 200 and corner 40, (5, 5) is clear while (5, 100) is
            // opaque. A corner of 0 leaves the whole picture opaque.
            const bool clear = (x < corner || x >= w - corner) && (y < corner || y >= h - corner);
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = clear ? 0 : 255;
        }
    }
    eng::Ptr<eng::Bitmap> bitmap(eng::Bitmap::createFromPixels(w, h, 4, px.data()));
    // Google Test allows ASSERT_TRUE only in functions returning void, so this helper must stay
    // void.
    ASSERT_TRUE(bitmap && bitmap->savePng(path));
}

// Counts the calls, so that a test can also show that a notice did not come.
struct Recorder : comicscreatorv2::CanvasDelegate {
    int moveBegins = 0;
    int moveEnds = 0;
    int refused = 0;
    void onCanvasAssetMoveBegin(comicscreatorv2::Canvas*, comicscreatorv2::Asset*) override { ++moveBegins; }
    void onCanvasAssetMoveEnd(comicscreatorv2::Canvas*, comicscreatorv2::Asset*) override { ++moveEnds; }
    void onCanvasCantInsertAsset(comicscreatorv2::Canvas*, comicscreatorv2::Asset*) override { ++refused; }
};

// A running scene under a simulated clock with a package of a few small creator pictures, and an
// empty page of 1024 x 768 at the origin of the scene.
class CanvasFixture : public ::testing::Test {
protected:
    void SetUp() override {
        loop = std::make_unique<eng::test::Loop>();
        const std::string root = loop->dir().file("pack/comics_creator/assets/sd/");
        writePicture(root + "backgrounds/park.png", 400, 300, 0, 90, 160, 90);
        writePicture(root + "backgrounds/beach.png", 400, 300, 0, 230, 210, 140);
        writePicture(root + "characters/tarvelo/t1.png", 200, 200, 40, 200, 60, 40);
        writePicture(root + "objects/toys/ball.png", 100, 100, 20, 40, 60, 200);
        writePicture(root + "dialogs/round.png", 380, 230, 0, 255, 255, 255);
        // The label fonts of the real pack.
        std::filesystem::create_directory_symlink(std::string(TARVELO_PACK_DIR) + "/fonts",
                                                  loop->dir().file("pack/fonts"));
        eng::Files::instance()->setPackageRoot(loop->dir().file("pack"));
        eng::Files::instance()->setSearchPaths({});
        BackKeyHandler::sharedBackKeyHandler()->clear();
        scene = loop->start();
        canvas = comicscreatorv2::Canvas::create();
        // The canvas is let go in TearDown, before the recorder member is destroyed.
        canvas->setDelegate(&recorder);
        scene->addChild(canvas.get());
        loop->frames(1);
    }

    void TearDown() override {
        // The canvas leaves the scene before the loop that runs it is destroyed, and the shared
        // caches are emptied last. The plain scene pointer must not be used after the reset.
        canvas->removeFromParent();
        canvas = nullptr;
        loop.reset();
        eng::RegionCache::instance()->clear();
        eng::SurfaceCache::instance()->clear();
    }

    static comicscreatorv2::AssetCategory* category(unsigned tag) {
        return comicscreatorv2::AssetCategoriesManager::getInstance()->categoryForTag(tag);
    }

    // A new asset of the category centred at a world point, as a catalogue drop would make it.
    eng::Ptr<comicscreatorv2::Asset> make(unsigned tag, const std::string& image, eng::P2 at) {
        // The result may be null, so tests check it when the asset itself matters. Without a
        // parent yet, the position is read as a world point.
        eng::Ptr<comicscreatorv2::Asset> a(category(tag)->createAsset(image));
        if (a) {
            a->setPosition(at);
        }
        return a;
    }

    // Numbers start at 1: format(4) is all()[3], and 0 would be out of range.
    const comicscreatorv2::ComicFormat& format(int n) { return comicscreatorv2::ComicFormat::all()[n - 1]; }

    std::unique_ptr<eng::test::Loop> loop;
    eng::SceneRoot* scene = nullptr;
    eng::Ptr<comicscreatorv2::Canvas> canvas;
    Recorder recorder;
};

}  // namespace comics_test
