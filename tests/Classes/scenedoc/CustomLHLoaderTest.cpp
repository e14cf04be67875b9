/*
 * Checks how a scene document is loaded and how its placeholders are swapped for real nodes, and
 * checks the table of known scene documents. For the loader tests the fixture writes a small
 * document and two sheet images into the loop's folder. A test constructs a loader on that
 * document, sets the cache or pixel format options if it needs them, and calls addObjectsToWorld()
 * to fill a layer. It then finds sprites and batches by their unique names and inspects or
 * replaces them.
 */
#include "scenedoc/CustomLHLoader.h"

#include <gtest/gtest.h>

#include "Classes/scenedoc/SceneDocFixture.h"
#include "engine/Files.h"
#include "engine/Plane.h"
#include "engine/render/SurfaceCache.h"
#include "engine/testing/Loop.h"
#include "scenedoc/Placeholder.h"
#include "scenedoc/SceneDocuments.h"
#include "scenekit/LHBatch.h"
#include "scenekit/LHSprite.h"

using namespace scenedoc_test;

namespace {

class CustomLHLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        _scene = _loop.start();
        // With the loop's folder as package root, bare names such as "sheet_a.png" lead to the
        // images written below.
        eng::Files::instance()->setPackageRoot(_loop.dir().path());
        // Each test writes sheets under the same names, so a surface left from an earlier test
        // could otherwise be taken for the new one.
        eng::SurfaceCache::instance()->clear();
        writePng(_loop.dir().file("sheet_a.png"), 64, 64);
        writePng(_loop.dir().file("sheet_b.png"), 32, 32);
        // Sheet a is used by a batch, by a sprite nested under another sprite, and again in a second layer.
        ASSERT_TRUE(writeScene(
            _loop.dir().file("doc.plhs"),
            {node("LHLayer", "MAIN_LAYER",
                  {node("LHBatch", "batch_a",
                        {sprite("title_placeholder", "{100, 50}", "{200, 40}"),
                         sprite("logo", "{10, 10}", "{8, 8}")},
                        "sheet_a.png"),
                   [] {
                       kit::PValue s = sprite("free", "{300, 300}", "{16, 16}", "sheet_b.png");
                       kit::PValue kids = kit::PValue::array();
                       kids.append(sprite("child", "{1, 1}", "{4, 4}", "sheet_a.png"));
                       s.set("Children", kids);
                       return s;
                   }()}),
             node("LHLayer", "OTHER_LAYER", {sprite("again", "{5, 5}", "{8, 8}", "sheet_b.png")})}));
    }
    void TearDown() override { eng::SurfaceCache::instance()->clear(); }
    std::string doc() const { return _loop.dir().file("doc.plhs"); }

    eng::test::Loop _loop;
    eng::SceneRoot* _scene = nullptr;
};

// Four nodes name a sheet: batch_a and child use sheet_a.png, free and again use sheet_b.png. The
// list must still hold two names, with sheet a first because batch_a comes first in the document.
TEST_F(CustomLHLoaderTest, ListsEachSheetOnceInFirstSeenOrder) {
    old::CustomLHLoader loader(doc());
    EXPECT_EQ((std::vector<std::string>{"sheet_a.png", "sheet_b.png"}), loader.getAllSheets());
    // A document that does not exist is no error at construction; the loader just has no sheets
    // and finds no sprites.
    old::CustomLHLoader missing(_loop.dir().file("nope.plhs"));
    EXPECT_TRUE(missing.getAllSheets().empty());
    EXPECT_EQ(nullptr, missing.spriteWithUniqueName("title_placeholder"));
}

TEST_F(CustomLHLoaderTest, PlaceholderAtDocumentPointLandsAtWindowHeightMinusY) {
    old::CustomLHLoader loader(doc());
    eng::Plane* layer = eng::Plane::create();
    _scene->addChild(layer);
    loader.addObjectsToWorld(nullptr, layer);
    old::LHSprite* placeholder = loader.spriteWithUniqueName("title_placeholder");
    ASSERT_NE(nullptr, placeholder);
    EXPECT_TRUE(Placeholder::isPlaceholderName(placeholder->uniqueName()));
    // Where the word stands in the name matters: "title_placeholder" counts as a placeholder,
    // "placeholder_title" does not.
    EXPECT_FALSE(Placeholder::isPlaceholderName("placeholder_title"));

    eng::GraphNode* title = eng::GraphNode::create();
    title->setContentSize(eng::Sz(50.f, 10.f));
    // With the placeholder's own anchor the new node lands on the placeholder's position. The
    // document has {100, 50} with y measured from the top, so in a window 768 high that is (100,
    // 718). The final true takes the placeholder out of its parent.
    Placeholder::replace(placeholder, title, layer, placeholder->anchor(), Placeholder::kNone, true);
    EXPECT_FLOAT_EQ(100.f, title->positionX());
    EXPECT_FLOAT_EQ(768.f - 50.f, title->positionY());
    EXPECT_EQ(layer, title->parent());
    EXPECT_EQ(nullptr, placeholder->parent());
}

// Runs one placeholder through three option sets. With kNone the widget keeps its size of 50 x 10
// and scale 1. kScaleToSize keeps the size and scales by 200 / 50 = 4 and 40 / 10 = 4.
// kSetContentSize leaves the scale at 1 and makes the size 200 x 40.
TEST_F(CustomLHLoaderTest, ReplacementTakesAnchorZAndOptionallyTheSize) {
    old::CustomLHLoader loader(doc());
    eng::Plane* layer = eng::Plane::create();
    _scene->addChild(layer);
    loader.addObjectsToWorld(nullptr, layer);
    const struct {
        unsigned options;
        eng::Sz size;
        float sx, sy;
    } cases[] = {
        {Placeholder::kNone, {50.f, 10.f}, 1.f, 1.f},
        {Placeholder::kScaleToSize, {50.f, 10.f}, 4.f, 4.f},
        {Placeholder::kSetContentSize, {200.f, 40.f}, 1.f, 1.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        old::LHSprite* placeholder = loader.spriteWithUniqueName("title_placeholder");
        // The document gives this sprite z 0, so finding 7 on the widget shows that the value was
        // taken from the placeholder.
        placeholder->setZ(7);
        eng::GraphNode* widget = eng::GraphNode::create();
        widget->setContentSize(eng::Sz(50.f, 10.f));
        // Left-middle of a 200 x 40 placeholder centred at (100, 718).
        Placeholder::replace(placeholder, widget, layer, eng::P2(0.f, 0.5f), c.options, false);
        // The x comes from the centre less half the width, 100 - 200 / 2 = 0; the y stays 718
        // because an anchor of 0.5 is the vertical middle.
        EXPECT_EQ(eng::P2(0.f, 718.f), widget->position());
        EXPECT_EQ(eng::P2(0.f, 0.5f), widget->anchor());
        EXPECT_EQ(7, widget->z());
        EXPECT_EQ(c.size, widget->contentSize());
        EXPECT_FLOAT_EQ(c.sx, widget->scaleX());
        EXPECT_FLOAT_EQ(c.sy, widget->scaleY());
        // Passing false leaves the placeholder in place, which is what lets the next case find and
        // use it again.
        EXPECT_NE(nullptr, placeholder->parent());
    }
}

TEST_F(CustomLHLoaderTest, DisabledSpriteCacheKeepsSheetsOutOfTheTextureCache) {
    {
        // First the default behaviour: the sheet does reach the cache. Without this part, the null
        // results at the end could also come from a wrong lookup name.
        old::CustomLHLoader cached(doc());
        eng::Plane* layer = eng::Plane::create();
        _scene->addChild(layer);
        cached.addObjectsToWorld(nullptr, layer);
        EXPECT_NE(nullptr, eng::SurfaceCache::instance()->find("sheet_a.png"));
    }
    // The first loader left its sheet in the cache, so it has to go before the second loader is
    // examined.
    eng::SurfaceCache::instance()->clear();
    old::CustomLHLoader loader(doc());
    // Called before addObjectsToWorld(), since that call is what brings the sheets in.
    loader.disableSpriteCache();
    eng::Plane* layer = eng::Plane::create();
    _scene->addChild(layer);
    loader.addObjectsToWorld(nullptr, layer);
    ASSERT_NE(nullptr, loader.batchWithUniqueName("batch_a"));
    // The batch still has its surface; it is only absent from the shared cache.
    EXPECT_NE(nullptr, loader.batchWithUniqueName("batch_a")->surface());
    EXPECT_EQ(nullptr, eng::SurfaceCache::instance()->find("sheet_a.png"));
    EXPECT_EQ(nullptr, eng::SurfaceCache::instance()->find("sheet_b.png"));
}

// Formats are chosen by name before any node is built. The result tells whether the document has
// such a sprite or batch, and a sprite nested under another, like child, is found too.
TEST_F(CustomLHLoaderTest, PixelFormatIsSetOnTheNamedSpriteOrBatch) {
    old::CustomLHLoader loader(doc());
    EXPECT_TRUE(loader.setPixelFormatForSprite("batch_a", eng::PixelFormat::RGBA4444));
    EXPECT_TRUE(loader.setPixelFormatForSprite("child", eng::PixelFormat::RGB565));
    EXPECT_FALSE(loader.setPixelFormatForSprite("no_such_sprite", eng::PixelFormat::RGB565));
    eng::Plane* layer = eng::Plane::create();
    _scene->addChild(layer);
    loader.addObjectsToWorld(nullptr, layer);
    ASSERT_NE(nullptr, loader.batchWithUniqueName("batch_a")->surface());
    // child uses the same sheet and asked for RGB565, yet the batch keeps the format set under its
    // own name.
    EXPECT_EQ(eng::PixelFormat::RGBA4444, loader.batchWithUniqueName("batch_a")->surface()->format());
    ASSERT_NE(nullptr, loader.spriteWithUniqueName("free")->surface());
    // Naming child does not affect its parent free, which stays at RGBA8888.
    EXPECT_EQ(eng::PixelFormat::RGBA8888, loader.spriteWithUniqueName("free")->surface()->format());
}

TEST(SceneDocuments, TableNamesEachDocumentOnceWithItsUser) {
    const auto& all = SceneDocuments::all();
    // Adding or removing a document in the table means changing this number as well.
    EXPECT_EQ(39u, all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        // Compares addresses, not contents: for a path listed twice, find() can return only one of
        // the two entries, so the check fails for the other.
        EXPECT_EQ(&all[i], SceneDocuments::find(all[i].path)) << all[i].path << " listed twice";
        // rfind with position 0 can match only at the very start, so this asks whether the path
        // begins with "levels/".
        EXPECT_EQ(all[i].isSceneDocument(), all[i].path.rfind("levels/", 0) == 0) << all[i].path;
    }
    ASSERT_NE(nullptr, SceneDocuments::find("ui.pshs"));
    EXPECT_EQ("common widgets, dialogs, close buttons", SceneDocuments::find("ui.pshs")->usedBy);
    EXPECT_EQ(nullptr, SceneDocuments::find("levels/unknown.plhs"));
}

}  // namespace
