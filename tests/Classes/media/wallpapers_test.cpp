/*
 * Opens the gallery walls on a simulated stage and checks what they show, what a purchase changes
 * and what reaches the host. A test pushes a wall, lets time pass, picks a picture by its place in
 * the grid and works the dialog that appears on the wall. Prices, gems and ownership come from the
 * session, so a test that needs them starts its session before it creates the wall. Timed loop
 * steps stand between an action and the check of its result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/account/AccountTestSupport.h"
#include "account/Session.h"
#include "account/SessionManager.h"
#include "economy/AppInventory.h"
#include "economy/catalog/InsufficientGemsDialog.h"
#include "engine/Files.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "engine/render/Bitmap.h"
#include "engine/render/ImageNode.h"
#include "engine/render/Surface.h"
#include "engine/render/SurfaceCache.h"
#include "engine/testing/Loop.h"
#include "host/HostClasses.h"
#include "media/EBooksDialog.h"
#include "media/GalleryPicture.h"
#include "media/ImageDialog.h"
#include "media/PicturesGalleryScene.h"
#include "media/WallpaperDialog.h"
#include "media/WallpaperInfo.h"
#include "media/WallpapersGalleryScene.h"
#include "scenekit/SpriteDocumentCache.h"
#include "storage/SyncInfoDAO.h"
#include "storage/SyncItem.h"
#include "ui/BackKeyHandler.h"
#include "ui/GridView.h"

namespace {

const char* const kWallpapers[] = {"01_prado.png", "02_playa.png", "03_atardecer.png",
                                   "04_noche.png", "05_nieve.png", "06_velero.png"};

class WallpapersTest : public accounttest::AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        eng::Files::instance()->setPackageRoot(TARVELO_PACK_DIR);
        eng::Files::instance()->setSearchPaths({"spritehelper", "graphics/sd/sheets", "graphics/sd"});
        BackKeyHandler::sharedBackKeyHandler()->clear();
        host->factory("getAndroidUtils", HostClasses::kGetAndroidUtils, HostClasses::kAndroidUtils);
        host->on(HostClasses::kAndroidUtils, "setWallpaper", HostClasses::kStringArg,
                 [this](const std::vector<HostValue>& a) {
                     wallpapers.push_back(a[0].asString());
                     return HostValue();
                 });
        loop.start();
    }
    // The stage is reset first, so the scenes are gone before the back key handler and the caches
    // they used are cleared. These are shared instances and would otherwise carry over into the
    // next test.
    void TearDown() override {
        loop.stage()->reset();
        BackKeyHandler::sharedBackKeyHandler()->clear();
        eng::SurfaceCache::instance()->clear();
        kit::SpriteDocumentCache::instance()->clear();
        AccountFixture::TearDown();
    }

    // A logged-in ana holding `gems`, as the login leaves her.
    Session* startSession(double gems) {
        // The gems are written into the login record before the session starts, so the inventory
        // begins with that balance. Tests check the result for null before using it.
        LoginDTO record = login();
        record.profile.monetization.gems = gems;
        return SessionManager::startSession(record);
    }
    // Pushes the wall's scene and runs one second, enough for the cells to finish scaling in, then
    // returns the wall under its own type so that calls can be chained.
    template <class Wall>
    Wall* open(Wall* wall) {
        eng::Stage::instance()->push(wall->baseScene());
        loop.seconds(1.0);
        return wall;
    }
    // The grid holds cells, and each cell carries its picture as its user object. A cell whose
    // object is of another type yields a null entry instead of being skipped, so an index in the
    // result still matches the place in the grid.
    static std::vector<GalleryPicture*> pictures(ImageGalleryScene* wall) {
        std::vector<GalleryPicture*> out;
        for (const eng::Ptr<eng::GraphNode>& cell : wall->grid()->items()) {
            out.push_back(dynamic_cast<GalleryPicture*>(cell->userObject()));
        }
        return out;
    }
    // Gives null both for a null picture and for a picture that carries some other kind of object.
    static WallpaperInfo* info(GalleryPicture* picture) {
        return picture != nullptr ? dynamic_cast<WallpaperInfo*>(picture->userObject()) : nullptr;
    }
    // Looks at direct children only and returns the first match in child order. Null means that no
    // such child is there, which tests use to prove that a dialog did not appear.
    template <class T>
    static T* shownOn(eng::GraphNode* node) {
        for (eng::GraphNode* child : node->children()) {
            if (auto* found = dynamic_cast<T*>(child)) {
                return found;
            }
        }
        return nullptr;
    }
    // Selects the picture as a tap would, then looks for the dialog on the wall. The index is not
    // checked. The first dialog found is returned, so one still left from an earlier selection
    // would be taken for the new one.
    WallpaperDialog* dialogFor(WallpapersGalleryScene* wall, size_t index) {
        wall->onImageSelected(pictures(wall)[index]);
        return shownOn<WallpaperDialog>(wall);
    }

    eng::test::Loop loop;
    std::vector<std::string> wallpapers;
};

// Only one ending is swapped, and case matters: a.jpg.jpg becomes a.jpg.png, while b.JPG and a
// name without an ending stay as they are.
TEST(WallpaperInfo, TheIdIsTheThumbnailsNameWithItsLastJpgMadePng) {
    const struct {
        const char* thumbnail;
        const char* id;
    } cases[] = {
        {"01_prado.jpg", "01_prado.png"}, {"a.jpg.jpg", "a.jpg.png"}, {"plain", "plain"}, {"b.JPG", "b.JPG"}};
    for (const auto& c : cases) {
        EXPECT_EQ(WallpaperInfo::idForThumbnail(c.thumbnail), c.id) << c.thumbnail;
    }
    eng::Ptr<WallpaperInfo> info(WallpaperInfo::create("wallpapers/sd", "01_prado.png", true));
    EXPECT_EQ(info->fullPicturePath(), "wallpapers/sd/01_prado.png");
    EXPECT_EQ(info->item().itemId(), "01_prado.png");
    EXPECT_EQ(info->item().gemsValue(), 500);
}

// Locked pictures are drawn at opacity 127, about half of 255. The tilt of the first cell comes
// back at the fifth, while the second leans the other way.
TEST_F(WallpapersTest, WithoutASessionEveryWallpaperIsLockedInListingOrderAndTheFifthIsTurnedLikeTheFirst) {
    SessionManager::instance()->endSession();
    WallpapersGalleryScene* wall = open(WallpapersGalleryScene::create());
    const std::vector<GalleryPicture*> shown = pictures(wall);
    ASSERT_EQ(shown.size(), 6u);
    for (size_t i = 0; i < shown.size(); ++i) {
        ASSERT_NE(info(shown[i]), nullptr);
        EXPECT_EQ(info(shown[i])->id(), kWallpapers[i]);
        EXPECT_FALSE(info(shown[i])->isUnlocked());
        EXPECT_EQ(shown[i]->opacity(), 127);
        EXPECT_EQ(shown[i]->contentSize(), eng::Sz(320.f, 200.f));
    }
    const auto& cells = wall->grid()->items();
    EXPECT_FLOAT_EQ(cells[0]->rotation(), -2.5f);
    EXPECT_FLOAT_EQ(cells[4]->rotation(), -2.5f);
    EXPECT_FLOAT_EQ(cells[1]->rotation(), 2.f);
    // Built before the wall was shown, the cells still scale in where the grid put them.
    EXPECT_LT(cells[0]->position().x, cells[1]->position().x);
    // The first cell lies left of the second and above the third, which means two cells to a row,
    // with y growing upwards.
    EXPECT_GT(cells[0]->position().y, cells[2]->position().y);
    EXPECT_FLOAT_EQ(cells[0]->scaleX(), 1.f);
    WallpaperDialog* dialog = dialogFor(wall, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->action(), WallpaperDialog::kActionBuy);
    dialog->onBuySelected(nullptr);  // no session: nothing to buy with
    loop.seconds(0.5);
    EXPECT_EQ(shownOn<InsufficientGemsDialog>(wall), nullptr);
}

// Loading follows the scroll position: a picture drops its pixels when its row leaves the view and
// loads them again on return. Its size must not change meanwhile, or the layout of the grid would
// shift.
TEST_F(WallpapersTest, OnlyThePicturesInViewHoldTheirPixels) {
    WallpapersGalleryScene* wall = open(WallpapersGalleryScene::create());
    std::vector<GalleryPicture*> shown = pictures(wall);
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_TRUE(shown[0]->isLoaded());
    // Every row shows a part of itself in this view; carried past the top, none does.
    const eng::P2 home = wall->grid()->offset();
    // An offset of 3000 carries all the rows out of view. The two frames after it let the grid act
    // on the new position.
    wall->grid()->setOffset(home + eng::P2(0.f, 3000.f));
    loop.frames(2);
    for (GalleryPicture* picture : shown) {
        EXPECT_FALSE(picture->isLoaded());
        EXPECT_EQ(picture->contentSize(), eng::Sz(320.f, 200.f)) << "the cell keeps its size";
    }
    wall->grid()->setOffset(home);
    loop.frames(2);
    EXPECT_TRUE(shown[0]->isLoaded());
    EXPECT_NE(shown[0]->surface(), nullptr);
}

// The price is 500, so 499 is the largest balance that must be refused. The refusal must leave
// both the balance and the ownership untouched.
TEST_F(WallpapersTest, FewerThan500GemsShowTheInsufficientGemsDialogAndRegisterNothing) {
    Session* session = startSession(499);
    ASSERT_NE(session, nullptr);
    WallpapersGalleryScene* wall = open(WallpapersGalleryScene::create());
    WallpaperDialog* dialog = dialogFor(wall, 4);
    ASSERT_NE(dialog, nullptr);
    dialog->onBuySelected(nullptr);
    loop.seconds(0.5);
    EXPECT_NE(shownOn<InsufficientGemsDialog>(wall), nullptr);
    EXPECT_FALSE(session->appInventory()->isItemUnlocked(WallpaperAppInventoryItem("05_nieve.png")));
    EXPECT_EQ(session->appInventory()->availableGems(), 499u);
}

TEST_F(WallpapersTest, ABoughtWallpaperIsPaidUnlockedAtTheSameScrollMarkedForTheCloudAndApplied) {
    Session* session = startSession(600);
    ASSERT_NE(session, nullptr);
    WallpapersGalleryScene* wall = open(WallpapersGalleryScene::create());
    // Halfway between the two scroll limits, so a rebuild that jumped to either end would be
    // noticed.
    const eng::P2 scrolled = (wall->grid()->maxOffset() + wall->grid()->minOffset()) * 0.5f;
    wall->grid()->setOffset(scrolled);
    WallpaperDialog* dialog = dialogFor(wall, 4);
    ASSERT_NE(dialog, nullptr);
    dialog->onBuySelected(nullptr);
    loop.seconds(0.5);
    EXPECT_EQ(shownOn<InsufficientGemsDialog>(wall), nullptr);
    EXPECT_EQ(session->appInventory()->availableGems(), 100u);
    EXPECT_EQ(wall->grid()->offset(), scrolled) << "the rebuilt wall keeps its scroll";
    // The purchase rebuilds the wall, so the pictures are fetched again; pointers taken before it
    // may no longer be valid.
    std::vector<GalleryPicture*> shown = pictures(wall);
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_TRUE(info(shown[4])->isUnlocked());
    EXPECT_EQ(shown[4]->opacity(), 255);
    EXPECT_FALSE(info(shown[3])->isUnlocked());
    // The purchase must also leave a sync entry in the user's database, filed under the
    // wallpaper's id with wallpaper_ in front.
    SyncInfoDAO syncInfo(session->userDatabase());
    EXPECT_FALSE(syncInfo.setForItem("wallpaper_05_nieve.png").isEmpty());

    // Owned now: the dialog applies it through the host.
    dialog = dialogFor(wall, 4);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->action(), WallpaperDialog::kActionApply);
    dialog->onApplySelected(nullptr);
    // The host gets the path of the full picture, folder and id joined, not the bare id.
    EXPECT_EQ(wallpapers, (std::vector<std::string>{"wallpapers/sd/05_nieve.png"}));
}

// The picture is ten times as wide as it is high. Filling the frame takes the larger of the two
// scales, here frame height / 200, and the width at that scale exceeds the frame. The frame is the
// main layer less 40 in each direction.
TEST_F(WallpapersTest, APictureWiderThanTheFrameIsCroppedAtBothSides) {
    eng::Ptr<eng::Bitmap> wide(
        eng::Bitmap::createFromPixels(2000, 200, 4, std::vector<uint8_t>(2000 * 200 * 4, 200).data()));
    eng::ImageNode* picture = eng::ImageNode::createFromSurface(eng::Surface::createFromBitmap(wide.get()));
    ImageDialog* dialog = ImageDialog::create(picture);
    ASSERT_NE(dialog, nullptr);
    const eng::Sz frame(dialog->mainLayer()->contentSize().w - 40.f,
                        dialog->mainLayer()->contentSize().h - 40.f);
    EXPECT_FLOAT_EQ(picture->scaleY() * 200.f, frame.h) << "cover-scaled: the height fills the frame";
    EXPECT_GT(picture->scaleX() * 2000.f, frame.w) << "and the width runs past it, clipped";
}

TEST_F(WallpapersTest, ThePictureGalleryShowsItsPostcardsAndOpensOneLarge) {
    PicturesGalleryScene* wall = open(PicturesGalleryScene::create());
    ASSERT_EQ(pictures(wall).size(), 4u);
    wall->onImageSelected(pictures(wall)[0]);
    ImageDialog* dialog = shownOn<ImageDialog>(wall);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->picture(), nullptr);
    EXPECT_EQ(dialog->picture()->contentSize(), eng::Sz(1024.f, 640.f))
        << "the full picture, not the thumbnail";
}

TEST_F(WallpapersTest, TheEBooksPageOpensTheStoreOnlyWithAConnection) {
    EBooksDialog* page = EBooksDialog::create();
    ASSERT_NE(page, nullptr);
    page->show(loop.stage()->running());
    loop.seconds(0.5);
    // The connection is cut after the page is already showing, so the check has to happen when the
    // link is pressed. The message is then looked for among the page's own children.
    connected = false;
    page->onLinkSelected(nullptr);
    loop.seconds(0.5);
    EXPECT_NE(shownOn<Dialog>(page), nullptr) << "the no-connection message";
}

}  // namespace
