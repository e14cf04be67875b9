#include "economy/catalog/CatalogScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/account/AccountTestSupport.h"
#include "account/NoSessionDialog.h"
#include "economy/catalog/CatalogGridItemInfo.h"
#include "economy/catalog/ConfirmCatalogBuyDialog.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "engine/render/SurfaceCache.h"
#include "engine/testing/Loop.h"
#include "images/ImageDecodeQueue.h"
#include "scenekit/SpriteDocumentCache.h"
#include "storage/CatalogItemsDAO.h"
#include "ui/BackKeyHandler.h"
#include "ui/MessageDialog.h"
#include "ui/OverlayLayer.h"

namespace {

// The catalogue screen over the app's resource pack and the service stand-in.
class CatalogSceneTest : public accounttest::AccountFixture {
protected:
    void SetUp() override {
        // The account fixture goes first because the later steps build on its environment. The
        // search paths are listed from the most specific folder to the general one, and back-key
        // handlers left by an earlier test are cleared. The overlay is installed after the loop
        // has started.
        AccountFixture::SetUp();
        eng::Files::instance()->setPackageRoot(TARVELO_PACK_DIR);
        eng::Files::instance()->setSearchPaths({"spritehelper", "graphics/sd/sheets", "graphics/sd"});
        BackKeyHandler::sharedBackKeyHandler()->clear();
        loop.start();
        OverlayLayer::install();
    }
    void TearDown() override {
        // open() pushes the scene exactly when creation succeeded, so a non-null catalog means
        // there is one scene to pop. The scene leaves the stage and frames run before the
        // reference held here is dropped.
        if (catalog) {
            eng::Stage::instance()->pop();
            loop.frames(2);
            catalog.reset();
        }
        OverlayLayer::sharedInstance()->removeAllChildren();
        loop.frames(2);
        // Decodes still in progress get up to 5 seconds to end before the caches are emptied, so
        // that a late picture does not land in the next test's cache.
        ImageDecodeQueue::sharedQueue()->waitIdle(5);
        BackKeyHandler::sharedBackKeyHandler()->clear();
        eng::SurfaceCache::instance()->clear();
        kit::SpriteDocumentCache::instance()->clear();
        AccountFixture::TearDown();
    }

    CatalogScene* open() {
        // Returns null when creation fails, and then nothing is pushed; callers assert on the
        // result before touching catalog.
        catalog = CatalogScene::create();
        if (catalog) {
            eng::Stage::instance()->push(catalog->baseScene());
            loop.frames(2);
        }
        return catalog.get();
    }
    bool frameUntil(const std::function<bool()>& done) {
        return testframes::waitFor([&] {
            // A frame runs before each check, so the condition sees the state after that frame's
            // work and not what was there when the wait began.
            loop.frames(1);
            return done();
        });
    }
    // The dialogs of type T shown on the overlay.
    template <class T>
    std::vector<T*> shown() {
        std::vector<T*> found;
        for (eng::GraphNode* child : OverlayLayer::sharedInstance()->children()) {
            // Matches by dynamic type and keeps the overlay's child order; other children are
            // skipped.
            if (auto* dialog = dynamic_cast<T*>(child)) {
                found.push_back(dialog);
            }
        }
        return found;
    }
    // Every picture load of the grid has reported.
    bool picturesArrived() const {
        // The cell count is part of the condition because the loader is also idle before the grid
        // is filled. A failed load counts as arrived too, since it is no longer active.
        return catalog->cells().size() == 3 && catalog->imageLoader()->activeCount() == 0;
    }

    eng::test::Loop loop;
    eng::Ptr<CatalogScene> catalog;
};

TEST_F(CatalogSceneTest, TheGridHasACellPerItemWithItsPriceAndPictureInCatalogueOrder) {
    ASSERT_NE(SessionManager::startAnonymousSession(), nullptr);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(catalog->getGridColumns(), 3);
    ASSERT_TRUE(frameUntil([&] { return picturesArrived(); }));
    std::vector<long> ids;
    for (eng::GraphNode* cell : catalog->cells()) {
        auto* info = dynamic_cast<CatalogGridItemInfo*>(cell->userObject());
        ASSERT_NE(info, nullptr);
        ids.push_back(info->item().itemId);
        // 620 / 2 - 30 gives a cell width of 280 points.
        EXPECT_FLOAT_EQ(cell->contentSize().w, 620.f / 2.f - 30.f);
        eng::GraphNode* picture = cell->childByTag(CatalogScene::kPictureTag);
        ASSERT_NE(picture, nullptr);
        // Fitted into the cell less 50 points each way.
        EXPECT_NEAR(picture->contentSize().w * picture->scaleX(), cell->contentSize().w - 50.f, 0.5f);
        EXPECT_EQ(cell->childByTag(CatalogScene::kLoadingTag), nullptr);
    }
    EXPECT_EQ(ids, (std::vector<long>{1234, 1235, 1236}));
    EXPECT_EQ(CatalogItemsDAO().allItems().size(), 3u);
}

TEST_F(CatalogSceneTest, AnEmptyCatalogueLeavesTheGridEmptyAndIsNotAskedForAgainDuringTheVisit) {
    // The answer is a successful one whose item list holds one empty list, so this is the empty
    // case and not the failure case, which would show a message.
    Json::Value empty = fault("GET", "/es/api/catalogs/app", 200, "{\"catalog\":{\"items\":[[]]}}");
    empty["times"] = -1;
    ASSERT_TRUE(server.fault(empty));
    ASSERT_NE(open(), nullptr);
    // All three conditions are needed: an active count of zero is also true before the request
    // starts, and the server's record shows that it was really sent.
    ASSERT_TRUE(frameUntil([&] {
        return catalog->catalogRequested() && catalog->activeRequestsCount() == 0 &&
               sent("GET", "/catalogs/app").size() == 1;
    }));
    loop.frames(5);
    // A reload of the empty grid would be the natural moment to fetch again; the request count
    // must still be 1 afterwards.
    catalog->reloadGrid();
    loop.frames(5);
    EXPECT_TRUE(catalog->cells().empty());
    EXPECT_EQ(sent("GET", "/catalogs/app").size(), 1u);
    EXPECT_TRUE(shown<MessageDialog>().empty());
}

TEST_F(CatalogSceneTest, ACatalogueThatCannotBeFetchedShowsTheCatalogueMessage) {
    // A 503 on the catalogue request itself leaves no items to show, so the user gets a message
    // over an empty grid.
    ASSERT_TRUE(server.fault(fault("GET", "/es/api/catalogs/app", 503, "{}")));
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(frameUntil([&] { return !shown<MessageDialog>().empty(); }));
    EXPECT_EQ(shown<MessageDialog>()[0]->text(),
              "¡Ups! Hubo un problema con el catálogo exclusivo. Vuelve a intentarlo más tarde.");
    EXPECT_TRUE(catalog->cells().empty());
}

TEST_F(CatalogSceneTest, APictureThatCannotBeFetchedLeavesItsCellWithoutSpinnerOrPicture) {
    ASSERT_TRUE(server.fault(fault("GET", "/img/catalog/1236.png", 404, "{}")));
    ASSERT_NE(open(), nullptr);
    // The 404 ends that load as well, so this wait finishes although one picture is missing. Item
    // 1236 is third in catalogue order, hence index 2 below.
    ASSERT_TRUE(frameUntil([&] { return picturesArrived(); }));
    eng::GraphNode* shirt = catalog->cells()[2];
    EXPECT_EQ(shirt->childByTag(CatalogScene::kLoadingTag), nullptr);
    EXPECT_EQ(shirt->childByTag(CatalogScene::kPictureTag), nullptr);
    EXPECT_NE(catalog->cells()[0]->childByTag(CatalogScene::kPictureTag), nullptr);
}

TEST_F(CatalogSceneTest, PicturesCancelledWhenAScreenCoversTheCatalogueLoadWhenItComesBack) {
    Json::Value slow;
    slow["path"] = "/img/catalog/*";
    // Half a second per picture keeps all three loads in flight long enough for the test to cover
    // the screen while they are active. The count of 3 matches one request for each cell.
    slow["delay"] = 0.5;
    slow["pass"] = true;
    slow["times"] = 3;
    ASSERT_TRUE(server.fault(slow));
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(frameUntil(
        [&] { return catalog->cells().size() == 3 && catalog->imageLoader()->activeCount() == 3; }));
    // An empty scene on top is enough to cover the catalogue. The active loads must drop to zero,
    // which proves they were cancelled and did not simply finish later.
    eng::Stage::instance()->push(eng::SceneRoot::create());
    loop.frames(3);
    EXPECT_EQ(catalog->imageLoader()->activeCount(), 0u);
    eng::Stage::instance()->pop();
    loop.frames(3);
    ASSERT_TRUE(frameUntil([&] { return picturesArrived(); }));
    // Each cell must have its picture and no spinner, so a cancelled load may not leave its cell
    // stuck in the loading state.
    for (eng::GraphNode* cell : catalog->cells()) {
        EXPECT_NE(cell->childByTag(CatalogScene::kPictureTag), nullptr);
        EXPECT_EQ(cell->childByTag(CatalogScene::kLoadingTag), nullptr);
    }
}

TEST_F(CatalogSceneTest, TappingAnItemAsksToConfirmAndTheAnonymousUserConfirmingGetsTheNoSessionDialog) {
    ASSERT_NE(SessionManager::startAnonymousSession(), nullptr);
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(frameUntil([&] { return catalog->cells().size() == 3; }));
    auto* hat = dynamic_cast<CatalogGridItemInfo*>(catalog->cells()[0]->userObject());
    ASSERT_NE(hat, nullptr);

    // The dialog is built by hand here, with the cell's item as its user object, and its answer is
    // given by calling onYes() directly instead of tapping.
    ConfirmCatalogBuyDialog* confirm = ConfirmCatalogBuyDialog::create(catalog.get());
    ASSERT_NE(confirm, nullptr);
    confirm->setUserObject(hat);
    confirm->show();
    EXPECT_EQ(confirm->messageLabel()->text(), "¿Deseas adquirir este ítem?");
    confirm->onYes();
    loop.frames(2);
    EXPECT_EQ(shown<NoSessionDialog>().size(), 1u);
    // No buyer may exist after the refusal: the purchase has to stop before it starts.
    EXPECT_EQ(catalog->buyer(), nullptr);
}

TEST_F(CatalogSceneTest, ALoggedInChildTappingAnItemIsAskedAndTheClickIsCounted) {
    ASSERT_NE(SessionManager::startSession(login()), nullptr);
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(frameUntil([&] { return catalog->cells().size() == 3; }));
    // Calls the grid's activation handler directly with the first cell; the sender argument is
    // null, so the handler has to work from the cell alone.
    catalog->onActivateItem(nullptr, catalog->cells()[0]);
    std::vector<ConfirmCatalogBuyDialog*> dialogs = shown<ConfirmCatalogBuyDialog>();
    ASSERT_EQ(dialogs.size(), 1u);
    // The dialog must carry the same item object as the tapped cell, since that is how the answer
    // is tied to an item.
    EXPECT_EQ(dialogs[0]->userObject(), catalog->cells()[0]->userObject());
    EXPECT_NE(std::find(events.begin(), events.end(), "catalogo|click|Gorro"), events.end());
    dialogs[0]->onNo();
    // Thirty frames give the dialog time to leave the overlay before it is looked for again.
    loop.frames(30);
    EXPECT_TRUE(shown<ConfirmCatalogBuyDialog>().empty());
    EXPECT_EQ(catalog->buyer(), nullptr);
}

}  // namespace
