/*
 * Checks the picture catalogue against the packaged files: the category tree, the lists of
 * pictures, the scrolling strip and the tutorial tips. Categories come from a singleton manager by
 * numeric tag; AssetsContainer turns a category into file names or a strip, and the category
 * itself makes assets. Strips and canvases are added to the fixture's scene, and the tests run
 * loop frames or seconds so that loading, following and fading can take effect before they are
 * examined. Nodes added to the scene are removed at the end of their test, before teardown drops
 * the loop and empties the render caches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "comics_creator/Asset.h"
#include "comics_creator/AssetCategoriesManager.h"
#include "comics_creator/AssetCategory.h"
#include "comics_creator/AssetPlaceholder.h"
#include "comics_creator/AssetsContainer.h"
#include "comics_creator/Canvas.h"
#include "comics_creator/CharacterAsset.h"
#include "comics_creator/ComicFormat.h"
#include "comics_creator/Constants.h"
#include "comics_creator/DialogAsset.h"
#include "comics_creator/TutorialTip.h"
#include "engine/Files.h"
#include "engine/Prefs.h"
#include "engine/SceneRoot.h"
#include "engine/controls/ScrollPane.h"
#include "engine/render/RegionCache.h"
#include "engine/render/SurfaceCache.h"
#include "engine/testing/Loop.h"
#include "ui/Scrollbar.h"

using namespace comicscreatorv2;

namespace {

// The packaged creator pictures, as the app finds them.
class CatalogueTest : public ::testing::Test {
protected:
    // The package root and search paths are in place before start(), so anything looked up from
    // then on resolves against the packaged pictures.
    void SetUp() override {
        loop = std::make_unique<eng::test::Loop>();
        eng::Files::instance()->setPackageRoot(TARVELO_PACK_DIR);
        eng::Files::instance()->setSearchPaths(
            {"spritehelper", "graphics/sd/sheets", "graphics/sd", "comics_creator/sd"});
        scene = loop->start();
    }
    // The loop goes first, so the caches are emptied once it no longer runs the scene. The caches
    // are singletons: without the clearing, regions and surfaces loaded by one test would still be
    // there for the next one in the same process.
    void TearDown() override {
        loop.reset();
        eng::RegionCache::instance()->clear();
        eng::SurfaceCache::instance()->clear();
    }
    // Gives null for a tag outside the tree, so callers that dereference the result have to pass a
    // tag that exists. Results are compared by address, as in the check that an asset's category
    // is the one that made it.
    static AssetCategory* category(unsigned tag) {
        return AssetCategoriesManager::getInstance()->categoryForTag(tag);
    }
    // Asks the placeholders themselves, so the count reflects the state at the time of the call.
    // After scrolling, run a frame first, or the strip may not have caught up with its new offset.
    static size_t loadedCount(AssetsContainer* strip) {
        return std::count_if(strip->placeholders().begin(), strip->placeholders().end(),
                             [](const eng::Ptr<AssetPlaceholder>& p) { return p->isLoaded(); });
    }

    std::unique_ptr<eng::test::Loop> loop;
    eng::SceneRoot* scene = nullptr;
};

// The order matters as much as the tags: the spun wheel test of the creator takes quarter turns as
// indexes into this same list, so moving an entry changes which category a turn selects.
TEST_F(CatalogueTest, TheTreeHasFourMainCategoriesWithTheirSubcategoriesInOrder) {
    auto main = AssetCategoriesManager::getInstance()->getMainCategories();
    ASSERT_EQ(main.size(), 4u);
    EXPECT_EQ(main[0]->getTag(), 3u);
    EXPECT_EQ(main[1]->getTag(), 8u);
    EXPECT_EQ(main[2]->getTag(), 2u);
    EXPECT_EQ(main[3]->getTag(), 1u);
    std::vector<unsigned> subs;
    for (AssetCategory* c : main[0]->getSubcategories()) {
        subs.push_back(c->getTag());
    }
    EXPECT_EQ(subs, (std::vector<unsigned>{4, 5, 6, 7}));
    EXPECT_EQ(main[1]->getSubcategories()[3]->getResourcesFolder(), "objects/misc");
    EXPECT_EQ(main[0]->getSubcategories()[3]->getIconFilename(), "ui_subcategory_human.png");
    EXPECT_EQ(main[3]->getIconSelectedFilename(), "ui_category_backgrounds_selected.png");
}

// Tags 0 and 13 lie just outside the range in use, 1 to 12, and must give null instead of a
// neighbouring category.
TEST_F(CatalogueTest, DocumentTagsResolveToTheirCategoriesAndAnUnknownTagToNone) {
    EXPECT_EQ(category(4)->getResourcesFolder(), "characters/tarvelo");
    EXPECT_EQ(category(12)->getResourcesFolder(), "objects/misc");
    EXPECT_EQ(category(13), nullptr);
    EXPECT_EQ(category(0), nullptr);
}

// An AssetFilename pairs the full picture with the one to show in the strip. With no file of the
// same name under thumbs, both halves hold the full path, so a strip has something to draw for
// b.png as well.
TEST_F(CatalogueTest, APetWithAThumbnailListsItAndOneWithoutFallsBackToTheFullPicture) {
    const auto files = AssetsContainer::assetsFilenamesForCategory(category(6));
    ASSERT_GE(files.size(), 3u);
    EXPECT_EQ(files[0], (AssetFilename{"characters/pets/a.png", "characters/pets/thumbs/a.png"}));
    EXPECT_EQ(files[1], (AssetFilename{"characters/pets/b.png", "characters/pets/b.png"}));
    // The thumbs folder sits inside the folder being listed, so a listing that took in its entries
    // would offer the same pet twice.
    for (const AssetFilename& f : files) {
        EXPECT_EQ(f.full.find("thumbs"), std::string::npos) << "the thumbnails folder is not a picture";
    }
}

TEST_F(CatalogueTest, EveryLeafCategoryListsPicturesThatMakeItsKindAndTheParentsListNone) {
    EXPECT_TRUE(AssetsContainer::assetsFilenamesForCategory(category(3)).empty());
    EXPECT_TRUE(AssetsContainer::assetsFilenamesForCategory(category(8)).empty());
    // These are the tags from 1 to 12 without the parents 3 and 8. At least three files are
    // required before files[0] is used, so an empty folder fails here instead of reading past the
    // end.
    for (unsigned tag : {1u, 2u, 4u, 5u, 6u, 7u, 9u, 10u, 11u, 12u}) {
        SCOPED_TRACE(tag);
        const auto files = AssetsContainer::assetsFilenamesForCategory(category(tag));
        ASSERT_GE(files.size(), 3u);
        eng::Ptr<Asset> asset(category(tag)->createAsset(files[0].full));
        ASSERT_TRUE(asset);
        EXPECT_EQ(asset->category(), category(tag));
    }
    // A picture that does not exist makes no asset at all, so callers have to test the result
    // before using it.
    eng::Ptr<Asset> missing(category(4)->createAsset("characters/tarvelo/nobody.png"));
    EXPECT_FALSE(missing);
}

TEST_F(CatalogueTest, AStripOfFortyPicturesKeepsOnlyTheVisibleOnesLoaded) {
    eng::Ptr<AssetsContainer> strip(AssetsContainer::create(eng::Sz(700.f, 180.f), category(11)));
    ASSERT_EQ(strip->placeholders().size(), 40u);
    scene->addChild(strip.get());
    loop->frames(1);
    // Cells of 180 on a strip of 700: four are in view.
    EXPECT_EQ(loadedCount(strip.get()), 4u);
    // Cell 3 covers 540 to 720 and is cut by the edge at 700, yet counts as in view; cell 4 begins
    // at 720 and does not.
    EXPECT_TRUE(strip->placeholders()[0]->isLoaded());
    EXPECT_FALSE(strip->placeholders()[4]->isLoaded());
    // Scrolling forward takes a negative x. An offset of -3600 brings the left edge of cell 20 to
    // the start of the view, so cells 20 to 23 are in view.
    strip->scrollPane()->setOffset(eng::P2(-180.f * 20.f, 0.f));
    loop->frames(1);
    EXPECT_EQ(loadedCount(strip.get()), 4u);
    EXPECT_FALSE(strip->placeholders()[0]->isLoaded());
    EXPECT_TRUE(strip->placeholders()[20]->isLoaded());
    // The bar moves in proportion to the content: 3600 of 7200 points scrolled is half, which puts
    // it at 350 on a strip of 700.
    EXPECT_FLOAT_EQ(strip->scrollbar()->barOffset(), 180.f * 20.f * 700.f / (40.f * 180.f));
    strip->unload();
    EXPECT_EQ(loadedCount(strip.get()), 0u);
    strip->removeFromParent();
}

TEST_F(CatalogueTest, AStripShorterThanItsViewHasAZeroWidthBarAndATouchOnACellMakesItsAsset) {
    eng::Ptr<AssetsContainer> strip(AssetsContainer::create(eng::Sz(1000.f, 180.f), category(6)));
    scene->addChild(strip.get());
    loop->frames(1);
    EXPECT_EQ(strip->scrollbar()->barWidth(), 0.f);
    // Cells are 180 wide, so x = 270 is the middle of the second cell, which holds b.png. The
    // later touch at 900 is where a sixth cell would start, so this test holds while the category
    // has at most five pictures.
    eng::Ptr<eng::Pointer> onB(eng::Pointer::create(0, eng::P2(180.f + 90.f, 90.f)));
    eng::Ptr<Asset> b(strip->assetForTouch(onB.get()));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->imagePath(), "characters/pets/b.png");
    EXPECT_NE(dynamic_cast<CharacterAsset*>(b.get()), nullptr);
    eng::Ptr<eng::Pointer> beyond(eng::Pointer::create(0, eng::P2(900.f, 90.f)));
    EXPECT_FALSE(strip->assetForTouch(beyond.get()));
    strip->removeFromParent();
}

TEST_F(CatalogueTest, TheGestureTipFollowsANewCharacterUntilTheChildPinchesOnce) {
    eng::Ptr<Canvas> canvas(Canvas::create());
    scene->addChild(canvas.get());
    canvas->startNewComic(ComicFormat::all()[0]);
    eng::Ptr<Asset> t(category(4)->createAsset("characters/tarvelo/tarvelo.png"));
    t->setPosition(eng::P2(500.f, 400.f));
    ASSERT_TRUE(canvas->insertAsset(t.get()));
    TutorialTip* tip = TutorialTipsHandler::getInstance()->getGesturesTutorialTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isFollowingNode(t.get()));
    // The tip becomes a child of the scene, not of the canvas or the asset, so its position is in
    // world coordinates and is compared with the asset's centre converted by toWorld().
    loop->frames(2);
    EXPECT_EQ(tip->parent(), scene);
    const eng::P2 centre = t->toWorld(eng::P2(t->contentSize().w / 2.f, t->contentSize().h / 2.f));
    // Since y grows upwards, the tip sits to the lower right of the centre: a tip of 100 by 50
    // would be 20 to the right and 10 below.
    EXPECT_EQ(tip->position(), centre + eng::P2(0.2f * tip->contentSize().w, -0.2f * tip->contentSize().h));
    loop->seconds(0.25);
    EXPECT_NE(tip->frameIndex(), 0u) << "the tip animates";
    // Following stops at once, while leaving the scene takes the length of the fade; hence the
    // wait before the parent is checked. The preference records that the gesture was learnt, and
    // the second character inserted below gets no tip.
    t->onGesture();
    EXPECT_FALSE(tip->isFollowingNode(t.get()));
    loop->seconds(0.7);
    EXPECT_EQ(tip->parent(), nullptr) << "it faded out and left";
    EXPECT_TRUE(eng::Prefs::instance()->getBool(Constants::kGestureTutorialDefaultsKey));
    eng::Ptr<Asset> other(category(4)->createAsset("characters/tarvelo/tarvelo_hello.png"));
    other->setPosition(eng::P2(300.f, 300.f));
    ASSERT_TRUE(canvas->insertAsset(other.get()));
    EXPECT_FALSE(tip->isFollowingNode(other.get()));
    canvas->removeFromParent();
}

TEST_F(CatalogueTest, TheDoubleTapTipFollowsABubbleAfterItsTextUntilTheChildDoubleTaps) {
    eng::Ptr<Canvas> canvas(Canvas::create());
    scene->addChild(canvas.get());
    canvas->startNewComic(ComicFormat::all()[0]);
    eng::Ptr<Asset> a(category(2)->createAsset("dialogs/round.png"));
    auto* bubble = static_cast<DialogAsset*>(a.get());
    a->setPosition(eng::P2(500.f, 400.f));
    ASSERT_TRUE(canvas->insertAsset(a.get()));
    EXPECT_TRUE(bubble->isEditing()) << "an empty bubble asks for its text";
    // Ending the text entry comes before the tip is examined, because a new bubble opens its
    // keyboard input on insertion.
    bubble->onKeyboardInputDone(bubble->keyboardInput());
    TutorialTip* tip = TutorialTipsHandler::getInstance()->getDoubleTapTutorialTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isFollowingNode(a.get()));
    bubble->onDoubleTap();
    EXPECT_FALSE(tip->isFollowingNode(a.get()));
    EXPECT_TRUE(eng::Prefs::instance()->getBool(Constants::kDoubleTapTutorialDefaultsKey));
    bubble->finishInput();
    // The picture itself is not used; the call is made for its effect on the tip, which is
    // detached without any frame being run, unlike the gesture tip that fades out.
    canvas->getImage(0.5f, 0.5f);
    EXPECT_EQ(tip->parent(), nullptr) << "the page's picture discards every tip";
    canvas->removeFromParent();
}

}  // namespace
