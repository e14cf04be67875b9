/*
 * Tests the wall that shows a user's saved comics against the real comics table of a logged-in
 * session. Comics are inserted first and the wall is opened afterwards, so what it shows and
 * stores can be compared with the rows. Deleting and creating are triggered by calling the wall's
 * own handlers directly, without going through touches.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Classes/comics_creator/ComicsSessionFixture.h"
#include "account/Session.h"
#include "account/SessionManager.h"
#include "comics/ComicsGalleryScene.h"
#include "comics/GalleryUserComic.h"
#include "engine/Files.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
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

namespace {

// A readable page: one panel over the whole 1024 x 768 canvas with a single character on it,
// enough for a preview to be drawn.
const char* kPage =
    R"({"version":2,"format":[{"x":0,"y":0,"w":1,"h":1}],"canvasSize":{"w":1024,"h":768},"assets":[)"
    R"({"x":400,"y":300,"scale":1,"flip":false,"rotation":0,"z":1,"image":"characters/tarvelo/tarvelo.png","category":4,"extra":""}]})";

// The wall of a logged-in user's comics, on a scene of its own as the navigator pushes it.
class ComicsGalleryTest : public comicstest::ComicsSessionFixture {
protected:
    // The simulated second gives the pushed wall time to enter and to fill itself before a test
    // looks at it.
    ComicsGalleryScene* openWall() {
        ComicsGalleryScene* wall = ComicsGalleryScene::create();
        eng::Stage::instance()->push(wall->baseScene());
        loop->seconds(1.0);
        return wall;
    }
    // Checks direct children only, so the dialog has to be attached to the node passed in.
    static bool showsDialog(eng::GraphNode* node) {
        for (eng::GraphNode* child : node->children()) {
            if (dynamic_cast<Dialog*>(child) != nullptr) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(ComicsGalleryTest, AComicWithoutAPreviewGetsOneDrawnFromItsPageAndAnUnreadableOneIsLeftOff) {
    ASSERT_TRUE(comics()->insertComic({100, 100, kPage}));
    // This text has a version but none of the page's other fields, so it serves as the unreadable
    // comic.
    ASSERT_TRUE(comics()->insertComic({200, 200, "{\"version\":1}"}));
    ComicsGalleryScene* wall = openWall();
    EXPECT_EQ(wall->comicsOnWall(), 1u);
    eng::Ptr<eng::Bitmap> preview(comics()->getComicPreviewImage(100));
    ASSERT_TRUE(preview) << "the drawn preview is stored";
    EXPECT_EQ(preview->width(), 512);
    // The unreadable comic stays in the table but gets no preview.
    EXPECT_FALSE(comics()->getComicPreviewImage(200));
}

TEST_F(ComicsGalleryTest, DeletingAComicMarksItForTheCloudAndTheWallFollowsTheTable) {
    ASSERT_TRUE(comics()->insertComic({100, 100, kPage}));
    ASSERT_TRUE(comics()->insertComic({101, 101, kPage}));
    SyncInfoDAO info(SessionManager::instance()->currentSession()->userDatabase());
    ASSERT_TRUE(info.markItemNeedsSync("100", SyncItem::kTypeUserComic));  // as its save did
    ComicsGalleryScene* wall = openWall();
    ASSERT_EQ(wall->comicsOnWall(), 2u);
    EXPECT_TRUE(wall->onDeleteComicSelected(nullptr, UserComicDTO{100, 100, kPage})) << "the dialog closes";
    EXPECT_EQ(wall->comicsOnWall(), 1u);
    // A lookup that finds no row gives a record whose creation time is 0.
    EXPECT_EQ(comics()->getComic(100).created, 0);
    // The row is gone, yet its sync entry remains and now asks for a delete in place of the
    // earlier upload mark.
    EXPECT_TRUE(info.doesItemNeedDelete(SyncItem::fromLocal("100", SyncItem::kTypeUserComic)));
}

TEST_F(ComicsGalleryTest, NewComicAtTwentyComicsShowsTheLimitInsteadOfTheCreator) {
    // Fills the table to exactly the limit of 20; the creation times start at 1, as 0 stands for a
    // missing comic.
    for (long i = 1; i <= 20; ++i) {
        ASSERT_TRUE(comics()->insertComic({i, i, kPage}));
    }
    ComicsGalleryScene* wall = openWall();
    eng::SceneRoot* scene = eng::Stage::instance()->running();
    wall->onCreateSelected(nullptr);
    loop->seconds(0.5);
    // An opened creator would have changed the running scene; the same scene plus a dialog on the
    // wall shows that the request stopped at the limit.
    EXPECT_EQ(eng::Stage::instance()->running(), scene);
    EXPECT_TRUE(showsDialog(wall));
}

}  // namespace
