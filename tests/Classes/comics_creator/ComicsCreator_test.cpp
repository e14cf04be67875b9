/*
 * Drives the comic creator as a child would use it, from choosing a layout to saving the page.
 * Most tests open a creator layer on the stage, tap a layout, and add pictures either through the
 * drop handler or with a simulated finger, then look at the canvas, the undo history, the panels
 * or the user's stored comics. The JSON built by the canvas serves as a fingerprint of the page:
 * equal text means an equal page. Animations and scene changes need loop time, so the tests let
 * seconds pass before relying on positions or on which scene is running.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "Classes/comics_creator/ComicsSessionFixture.h"
#include "account/Session.h"
#include "account/SessionManager.h"
#include "comics_creator/Asset.h"
#include "comics_creator/AssetCategoriesManager.h"
#include "comics_creator/AssetCategory.h"
#include "comics_creator/AssetsContainer.h"
#include "comics_creator/AssetsSelector.h"
#include "comics_creator/Canvas.h"
#include "comics_creator/CategorySelector.h"
#include "comics_creator/ComicDocument.h"
#include "comics_creator/ComicsCreatorLayer.h"
#include "comics_creator/ComicsStore.h"
#include "comics_creator/DialogAsset.h"
#include "comics_creator/FormatsLayer.h"
#include "comics_creator/Frame.h"
#include "comics_creator/InterfaceLayer.h"
#include "comics_creator/InterfaceSideWidget.h"
#include "comics_creator/InterfaceTopWidget.h"
#include "comics_creator/MainCategorySelector.h"
#include "comics_creator/SubCategorySelector.h"
#include "engine/Files.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "engine/controls/ScrollPane.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RegionCache.h"
#include "engine/render/SurfaceCache.h"
#include "engine/testing/Loop.h"
#include "scenekit/SpriteDocumentCache.h"
#include "service/LoginDTO.h"
#include "storage/SyncInfoDAO.h"
#include "storage/SyncItem.h"
#include "storage/UserComicsDAO.h"
#include "ui/BackKeyHandler.h"
#include "ui/Dialog.h"

using namespace comicscreatorv2;

namespace {

// The creator over a scene of its own, as the navigator pushes it, with a logged-in user's session.
class ComicsCreatorTest : public comicstest::ComicsSessionFixture {
protected:
    // Sync items keep their local id as text, so the creation number is converted before
    // comparing. The type is checked too, because another kind of item could carry the same id. A
    // session has to be current, as its database is used.
    bool markedForSync(long created) {
        SyncInfoDAO info(SessionManager::instance()->currentSession()->userDatabase());
        for (const SyncItem& item : info.allItems()) {
            if (item.getType() == SyncItem::kTypeUserComic && item.getLocalId() == std::to_string(created)) {
                return true;
            }
        }
        return false;
    }
    // Passes null through untouched, so a test can hand over the result of create() directly and
    // check it afterwards. The two frames let the stage take up the pushed scene before a test
    // asks for the running one.
    ComicsCreatorLayer* open(ComicsCreatorLayer* layer) {
        if (layer != nullptr) {
            eng::Stage::instance()->push(layer->baseScene());
            loop->frames(2);
        }
        return layer;
    }
    // Taps the centre of the layout chooser's item `i`.
    void chooseFormat(ComicsCreatorLayer* creator, size_t i) {
        // Choosing removes the layout chooser, so this works once per new comic, and the item must
        // not be used after the tap. A reopened comic has no chooser at all.
        eng::GraphNode* item = creator->formatsLayer()->items()[i].get();
        loop->tap(0, item->toWorld(eng::P2(item->contentSize().w / 2.f, item->contentSize().h / 2.f)));
    }
    // Drops an asset in the middle of a panel without going through the strip. The position is set
    // in world coordinates before the drop is reported, since the drop handler works from where
    // the asset is. Each successful drop is one undo step and leaves the asset selected, which the
    // tests on buttons and on the history build on.
    eng::Ptr<Asset> place(ComicsCreatorLayer* creator, unsigned tag, const std::string& image, size_t panel) {
        eng::Ptr<Asset> a(AssetCategoriesManager::getInstance()->categoryForTag(tag)->createAsset(image));
        const eng::Box b = creator->canvas()->frames()[panel]->worldBox();
        a->setPosition(eng::P2(b.midX(), b.midY()));
        creator->onAssetDropEnd(a.get());
        return a;
    }
};

// The chooser and the editing interface exclude each other: the interface stays hidden until a
// layout is tapped, and the chooser is gone afterwards. The layout at index 3 has four panels.
TEST_F(ComicsCreatorTest, ANewComicStartsWithTheLayoutChooserAndATappedLayoutMakesThePage) {
    ComicsCreatorLayer* creator = open(ComicsCreatorLayer::create());
    ASSERT_NE(creator, nullptr);
    ASSERT_NE(creator->formatsLayer(), nullptr);
    EXPECT_FALSE(creator->interfaceLayer()->visible());
    ASSERT_EQ(creator->formatsLayer()->items().size(), 7u);
    chooseFormat(creator, 3);
    EXPECT_EQ(creator->formatsLayer(), nullptr);
    EXPECT_TRUE(creator->interfaceLayer()->visible());
    EXPECT_EQ(creator->canvas()->frames().size(), 4u);
    EXPECT_EQ(creator->canvas()->contentSize().h, 768.f);
}

TEST_F(ComicsCreatorTest, SlidingOffALayoutBeforeLiftingChoosesNothing) {
    ComicsCreatorLayer* creator = open(ComicsCreatorLayer::create());
    eng::GraphNode* item = creator->formatsLayer()->items()[0].get();
    const eng::P2 centre = item->toWorld(eng::P2(item->contentSize().w / 2.f, item->contentSize().h / 2.f));
    loop->down(0, centre);
    // A pressed item shrinks to 0.9 and has to return to full size when the finger lifts
    // elsewhere, with nothing chosen. The finger moves straight down to y = 2, near the bottom of
    // the screen.
    EXPECT_FLOAT_EQ(item->scale(), 0.9f);
    loop->move(0, eng::P2(centre.x, 2.f));
    loop->up(0, eng::P2(centre.x, 2.f));
    EXPECT_NE(creator->formatsLayer(), nullptr);
    EXPECT_FLOAT_EQ(item->scale(), 1.f);
}

TEST_F(ComicsCreatorTest, SavingStoresTheDocumentWithAPreviewMarksItForSyncAndLeaves) {
    ComicsCreatorLayer* creator = open(ComicsCreatorLayer::create());
    // Kept so that its address can be compared with the running scene later; it is not
    // dereferenced once the creator may have gone.
    eng::SceneRoot* scene = eng::Stage::instance()->running();
    chooseFormat(creator, 0);
    place(creator, 4, "characters/tarvelo/tarvelo.png", 0);
    // Taken before saving, because the creator leaves afterwards. The stored data has to match it
    // character for character.
    const std::string document = creator->canvas()->buildJson();
    creator->onSaveComic();
    ASSERT_TRUE(creator->lastSaveSucceeded());
    auto all = comics()->allComics();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].data, document);
    eng::Ptr<eng::Bitmap> preview(comics()->getComicPreviewImage(all[0].created));
    ASSERT_TRUE(preview);
    // max(0.5, min(500 / 1024, 500 / 768)): half size.
    EXPECT_EQ(preview->width(), 512);
    // The width ratio is about 0.488, so the lower bound of 0.5 decides; without it the preview
    // would be 500 by 375.
    EXPECT_EQ(preview->height(), 384);
    EXPECT_TRUE(markedForSync(all[0].created));
    // Leaving takes time, so the scene is compared after a second and not right after the save.
    loop->seconds(1.0);
    EXPECT_NE(eng::Stage::instance()->running(), scene) << "the creator left";
}

TEST_F(ComicsCreatorTest, ANewComicHasRoomOnlyBelowTwentyStoredComics) {
    // The loop counter serves as the id, so the comics are distinct. Nineteen still leave room for
    // one more, and the twentieth closes it.
    for (long i = 1; i <= 19; ++i) {
        ASSERT_TRUE(comics()->insertComic({i, i, "{}"}));
    }
    EXPECT_TRUE(ComicsStore::hasRoomForNewComic());
    ASSERT_TRUE(comics()->insertComic({20, 20, "{}"}));
    EXPECT_FALSE(ComicsStore::hasRoomForNewComic());
}

TEST_F(ComicsCreatorTest, AFailedWriteShowsTheMessageAndKeepsTheChildWithTheComic) {
    // Filling the store to its limit is what makes the later save fail: the limit is enforced when
    // a new comic is written, not only when a creator is about to be opened.
    for (long i = 1; i <= 20; ++i) {
        ASSERT_TRUE(comics()->insertComic({i, i, "{}"}));
    }
    ComicsCreatorLayer* creator = open(ComicsCreatorLayer::create());
    eng::SceneRoot* scene = eng::Stage::instance()->running();
    chooseFormat(creator, 0);
    place(creator, 4, "characters/tarvelo/tarvelo.png", 0);
    const std::string document = creator->canvas()->buildJson();
    creator->onSaveComic();
    EXPECT_FALSE(creator->lastSaveSucceeded());
    // A successful save leaves within this same second, so a creator that is still running
    // afterwards really stayed.
    loop->seconds(1.0);
    EXPECT_EQ(eng::Stage::instance()->running(), scene);
    EXPECT_EQ(creator->canvas()->buildJson(), document);
    EXPECT_EQ(comics()->allComics().size(), 20u);
    bool dialog = false;
    // Looks at direct children only, so the message has to be attached to the creator layer itself
    // to be found.
    for (eng::GraphNode* child : creator->children()) {
        dialog = dialog || dynamic_cast<Dialog*>(child) != nullptr;
    }
    EXPECT_TRUE(dialog) << "the error message is shown over the creator";
}

// The order is what gives this test its meaning. The comic is saved first, then nineteen others
// bring the store to twenty, where a new comic would be refused. The second save succeeding with
// the count still at twenty shows that it replaced the stored entry under the same creation number
// instead of adding one.
TEST_F(ComicsCreatorTest, AReopenedComicIsExactlyAsSavedAndSavesInPlaceEvenAtTheLimit) {
    ComicsCreatorLayer* first = open(ComicsCreatorLayer::create());
    chooseFormat(first, 1);
    place(first, 1, "backgrounds/park.png", 0);
    auto t = place(first, 4, "characters/tarvelo/tarvelo_hello.png", 1);
    // Rotation and scale are set on the asset directly, without going through the buttons, and
    // still appear in the document because it is built from the assets' current state.
    t->setRotation(-30.f);
    t->setScale(1.4f);
    const std::string document = first->canvas()->buildJson();
    first->onSaveComic();
    loop->seconds(1.0);
    // Held by value, so it stays usable after the first creator has left and other comics have
    // been stored.
    const UserComicDTO stored = comics()->allComics().at(0);
    for (long i = 1; i <= 19; ++i) {
        ASSERT_TRUE(comics()->insertComic({i, i, "{}"}));
    }
    ComicsCreatorLayer* again = open(ComicsCreatorLayer::create(stored));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->comicId(), stored.created);
    EXPECT_EQ(again->formatsLayer(), nullptr);
    EXPECT_EQ(again->canvas()->buildJson(), document);
    again->onRotateCW();  // nothing selected: nothing happens
    // Rebuilding the page from its document must not count as steps of the user, or an undo right
    // after opening would start taking the comic apart.
    EXPECT_EQ(again->history().undoCount(), 0u);
    again->onSaveComic();
    EXPECT_TRUE(again->lastSaveSucceeded());
    EXPECT_EQ(comics()->allComics().size(), 20u);
    EXPECT_EQ(comics()->getComic(stored.created).data, document);
}

// One document is proper JSON with a version that is not accepted, the other is no JSON. Both give
// null from create(), so callers have to check the layer before pushing its scene.
TEST_F(ComicsCreatorTest, AComicWhoseDocumentCannotBeReadOpensNoCreator) {
    EXPECT_EQ(ComicsCreatorLayer::create(UserComicDTO{5, 5, "{\"version\":1}"}), nullptr);
    EXPECT_EQ(ComicsCreatorLayer::create(UserComicDTO{5, 5, "not json"}), nullptr);
}

TEST_F(ComicsCreatorTest, ButtonsActOnTheSelectedAssetAndEachStepUndoesAndRedoes) {
    ComicsCreatorLayer* creator = open(ComicsCreatorLayer::create());
    chooseFormat(creator, 0);
    auto t = place(creator, 4, "characters/tarvelo/tarvelo.png", 0);
    // The buttons work on the selection, so the test first makes sure that dropping the asset
    // selected it.
    ASSERT_EQ(creator->canvas()->getSelectedAsset(), t.get());
    const std::string placed = creator->canvas()->buildJson();
    creator->onScaleUp();
    creator->onRotateCW();
    creator->onFlip();
    const std::string changed = creator->canvas()->buildJson();
    // The placement counts as one step and the three buttons as one each. Three undos therefore
    // return to the page with the freshly placed asset, not to an empty page.
    EXPECT_EQ(creator->history().undoCount(), 4u);
    creator->onUndo();
    creator->onUndo();
    creator->onUndo();
    EXPECT_EQ(creator->canvas()->buildJson(), placed);
    creator->onRedo();
    creator->onRedo();
    creator->onRedo();
    EXPECT_EQ(creator->canvas()->buildJson(), changed);
    // The asset is still selected after being undone and redone, otherwise there would be nothing
    // to delete. Undoing the deletion has to bring it back with its scale, rotation and flip, as
    // the equal document shows.
    creator->onDelete();
    EXPECT_EQ(creator->canvas()->getAllAssets().size(), 0u);
    creator->onUndo();
    EXPECT_EQ(creator->canvas()->buildJson(), changed);
}

TEST_F(ComicsCreatorTest, APictureDraggedDownOutOfTheStripLandsInThePanelUnderTheFinger) {
    ComicsCreatorLayer* creator = open(ComicsCreatorLayer::create());
    chooseFormat(creator, 3);
    creator->interfaceLayer()->show();
    // The panel needs time to slide into place; a strip position converted to world coordinates
    // before that would miss the cell.
    loop->seconds(1.0);
    AssetsSelector* strip = creator->interfaceLayer()->topWidget()->assetsSelector();
    ASSERT_NE(strip->shownContainer(), nullptr);
    // The strip opens on category 4 and its cells are 180 wide, so (90, 90) is the middle of the
    // first picture, the one whose path is checked after the drop.
    const eng::P2 cell = strip->toWorld(eng::P2(90.f, 90.f));
    loop->down(0, cell);
    // The first move of 20 points is still too short to count as a pull; the second one passes the
    // limit of about 30 points that the pull cases below narrow down.
    loop->move(0, cell + eng::P2(0.f, -20.f));
    loop->move(0, cell + eng::P2(2.f, -40.f));
    ASSERT_NE(strip->draggedAsset(), nullptr) << "pulled 40 points down";
    // The page ignores touches while a picture hangs on the finger, so the same movement cannot
    // also act on the canvas. Lifting the finger has to switch them on again, whether or not other
    // steps follow.
    EXPECT_FALSE(creator->canvas()->touchEnabled());
    const eng::Box panel = creator->canvas()->frames()[0]->worldBox();
    loop->move(0, eng::P2(panel.midX(), panel.midY()));
    loop->up(0, eng::P2(panel.midX(), panel.midY()));
    ASSERT_EQ(creator->canvas()->getAllAssets().size(), 1u);
    // The asset becomes a child of the panel's frame and not of the canvas, so its position is
    // relative to that panel.
    EXPECT_EQ(creator->canvas()->getAllAssets()[0]->parent(), creator->canvas()->frames()[0].get());
    EXPECT_EQ(creator->canvas()->getAllAssets()[0]->imagePath(), "characters/tarvelo/tarvelo.png");
    EXPECT_TRUE(creator->canvas()->touchEnabled());
    creator->onUndo();
    EXPECT_EQ(creator->canvas()->getAllAssets().size(), 0u);
}

// During typing the bubble is shown enlarged over the screen and away from its panel. Saving must
// store its place on the page and not this temporary one, so the expected values are those from
// before: scale 1 and the centre of a 1024 by 768 page, (512, 384).
TEST_F(ComicsCreatorTest, SavingWhileABubbleIsTypedIntoStoresTheBubbleInItsPanelWithItsText) {
    ComicsCreatorLayer* creator = open(ComicsCreatorLayer::create());
    chooseFormat(creator, 0);
    auto a = place(creator, 2, "dialogs/round.png", 0);
    auto* bubble = static_cast<DialogAsset*>(a.get());
    ASSERT_TRUE(bubble->isEditing()) << "a new bubble asks for its text";
    loop->seconds(0.5);  // presented: over the screen, out of its panel
    ASSERT_TRUE(bubble->setDialogText("Hola"));
    // The back key takes the same path as saving, and the returned true tells the caller that the
    // key was dealt with.
    EXPECT_TRUE(creator->handleBackKeyExit()) << "the back key saves";
    ASSERT_TRUE(creator->lastSaveSucceeded());
    ComicDocument stored;
    ASSERT_TRUE(ComicDocument::read(comics()->allComics().at(0).data, stored));
    ASSERT_EQ(stored.assets.size(), 1u);
    EXPECT_EQ(stored.assets[0].extra, "Hola");
    EXPECT_EQ(stored.assets[0].scale, 1.f);
    EXPECT_EQ(stored.assets[0].x, 512.f);
    EXPECT_EQ(stored.assets[0].y, 384.f);
}

// The vector is the whole movement from the starting point, and a negative y points down, out of
// the strip.
struct Pull {
    const char* name;
    eng::P2 by;
    bool drags;
};

// The creator fixture already derives from the Google Test base class, so the parameter comes from
// WithParamInterface; TestWithParam would bring in that base a second time.
class PullTest : public ComicsCreatorTest, public ::testing::WithParamInterface<Pull> {};

TEST_P(PullTest, OnlyAFingerPulledDownOutOfTheStripDragsAPicture) {
    ComicsCreatorLayer* creator = open(ComicsCreatorLayer::create());
    chooseFormat(creator, 0);
    creator->interfaceLayer()->show();
    loop->seconds(1.0);
    AssetsSelector* strip = creator->interfaceLayer()->topWidget()->assetsSelector();
    const eng::P2 cell = strip->toWorld(eng::P2(90.f, 90.f));
    loop->down(0, cell);
    // The finger moves in two steps, as a real one would, and the whole distance is reached at the
    // second. Lifting it at the end closes the touch, so that no drag is left open when the test
    // is torn down.
    loop->move(0, cell + GetParam().by * 0.5f);
    loop->move(0, cell + GetParam().by);
    EXPECT_EQ(strip->draggedAsset() != nullptr, GetParam().drags);
    loop->up(0, cell + GetParam().by);
}

// Length and direction both count. Straight down, the limit lies between 29 and 31 points. The
// pull at forty degrees goes down by just 25.7 but is 40 long, so the length is taken along the
// pull and not vertically. The pull at twenty degrees is 60 long and still does not drag, so the
// smallest angle lies somewhere between twenty and forty; flatter movements are left for scrolling
// the strip.
INSTANTIATE_TEST_SUITE_P(Pulls, PullTest,
                         ::testing::Values(Pull{"down_31", eng::P2(0.f, -31.f), true},
                                           Pull{"down_29", eng::P2(0.f, -29.f), false},
                                           Pull{"sideways", eng::P2(-60.f, 0.f), false},
                                           Pull{"twenty_degrees_below", eng::P2(-56.4f, -20.5f), false},
                                           Pull{"forty_degrees_below", eng::P2(-30.6f, -25.7f), true}),
                         [](const ::testing::TestParamInfo<Pull>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ComicsCreatorTest, ChoosingObjectsShowsItsFourSubcategoriesWithTransportAndDialogsCloseTheRing) {
    ComicsCreatorLayer* creator = open(ComicsCreatorLayer::create());
    chooseFormat(creator, 0);
    CategorySelector* wheels = creator->interfaceLayer()->topWidget()->categorySelector();
    EXPECT_EQ(wheels->selectedCategory()->getTag(), 4u) << "the Tarvelo characters at start";
    // Index 1 of the main categories is tag 8. It has subcategories, so the choice falls on the
    // first of them, tag 9, and the strip follows along without being told separately.
    wheels->mainSelector()->rotateToItem(1, true);
    loop->seconds(0.5);
    EXPECT_EQ(wheels->subSelector()->buttonCount(), 4u);
    EXPECT_EQ(wheels->selectedCategory()->getTag(), 9u);
    AssetsContainer* shown = creator->interfaceLayer()->topWidget()->assetsSelector()->shownContainer();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getCategory()->getTag(), 9u) << "the transport pictures are on show";
    // Index 2 is tag 2, which has no subcategories. The second wheel then shrinks to nothing, and
    // the main category itself is the selected one.
    wheels->mainSelector()->rotateToItem(2, true);
    loop->seconds(0.5);
    EXPECT_EQ(wheels->subSelector()->buttonCount(), 0u);
    EXPECT_FLOAT_EQ(wheels->subSelector()->scale(), 0.f);
    EXPECT_EQ(wheels->selectedCategory()->getTag(), 2u);
}

TEST_F(ComicsCreatorTest, ASpunWheelCoastsAndSnapsSoThatTheCategoryAtThreeOClockIsChosen) {
    ComicsCreatorLayer* creator = open(ComicsCreatorLayer::create());
    chooseFormat(creator, 0);
    creator->interfaceLayer()->show();
    loop->seconds(1.0);
    MainCategorySelector* wheel = creator->interfaceLayer()->topWidget()->categorySelector()->mainSelector();
    const eng::P2 c = wheel->toWorld(eng::P2(wheel->contentSize().w / 2.f, wheel->contentSize().h / 2.f));
    // A clockwise swipe over the top of the wheel, on its disc.
    const float r = 100.f * wheel->scale();
    loop->down(0, c + eng::P2(-r * 0.6f, r * 0.6f));
    loop->move(0, c + eng::P2(-r * 0.2f, r * 0.8f));
    loop->move(0, c + eng::P2(r * 0.2f, r * 0.8f));
    loop->move(0, c + eng::P2(r * 0.6f, r * 0.6f));
    EXPECT_TRUE(wheel->isDragging());
    EXPECT_EQ(wheel->selectedCategory(), nullptr) << "nothing is chosen while the wheel turns";
    loop->up(0, c + eng::P2(r * 0.6f, r * 0.6f));
    // Long enough for the wheel to run down and settle; the selection is null until then, so
    // reading it earlier would tell nothing about the final category.
    loop->seconds(3.0);
    EXPECT_FALSE(wheel->isCoasting());
    EXPECT_GT(wheel->rotation(), 0.f) << "it turned clockwise";
    // The remainder may fall just short of 90 as well as just above 0: 89.995 is as close to a
    // quarter turn as 0.005. Taking the smaller of the two distances covers both.
    const float step = std::fmod(wheel->rotation(), 90.f);
    EXPECT_NEAR(std::min(step, 90.f - step), 0.f, 0.01f) << "snapped to a quarter turn";
    ASSERT_NE(wheel->selectedCategory(), nullptr);
    // Each quarter turn clockwise moves the choice on by one, so 270 degrees gives index 3. A
    // rotation of 359.99 rounds to 4, and the final remainder brings it back to 0. The rotation
    // was checked to be positive, so the index cannot be negative.
    const long index = std::lround(std::fmod(wheel->rotation(), 360.f) / 90.f) % 4;
    EXPECT_EQ(wheel->selectedCategory(), AssetCategoriesManager::getInstance()->getMainCategories()[index]);
}

TEST_F(ComicsCreatorTest, PanelsStayClosedAfterADragOnThePageAndOpenAfterADropFromTheStrip) {
    ComicsCreatorLayer* creator = open(ComicsCreatorLayer::create());
    chooseFormat(creator, 3);
    auto t = place(creator, 4, "characters/tarvelo/tarvelo.png", 0);
    loop->seconds(1.0);
    // The drop opens both panels although the test never calls show(), so it is the drop itself
    // that does it.
    EXPECT_TRUE(creator->interfaceLayer()->topWidget()->isOpen()) << "a drop from the strip opens the panels";
    EXPECT_TRUE(creator->interfaceLayer()->sideWidget()->isOpen());
    // The asset's position is relative to its panel, so the parent converts it to the world
    // coordinates that the finger needs.
    const eng::P2 at = t->parent()->toWorld(t->position());
    loop->down(0, at);
    // Two movements within one touch make a single undo step, which is why the history ends at
    // two. After a drag that began on the page, the panels are found closed even after a second,
    // so they are not reopened late either.
    loop->move(0, at + eng::P2(20.f, 0.f));
    loop->move(0, at + eng::P2(60.f, 0.f));
    loop->up(0, at + eng::P2(60.f, 0.f));
    loop->seconds(1.0);
    EXPECT_FALSE(creator->interfaceLayer()->topWidget()->isOpen());
    EXPECT_FALSE(creator->interfaceLayer()->sideWidget()->isOpen());
    EXPECT_EQ(creator->history().undoCount(), 2u) << "the drop and the drag";
}

}  // namespace
