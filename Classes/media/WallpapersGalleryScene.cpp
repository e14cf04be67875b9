/*
 * Lists the wallpaper thumbnails, marks those not owned, and leads from a tap through the dialog
 * to a purchase. images hangs a WallpaperInfo on each thumbnail; onImageSelected passes the same
 * object to the dialog, and onWallpaperBuy reads it back from there. Ownership comes from the
 * current session's inventory and is fixed in the info when the list is built, so the wall must be
 * loaded again after a purchase to show the change.
 */
#include "media/WallpapersGalleryScene.h"

#include "account/Session.h"
#include "account/SessionManager.h"
#include "app/Utils.h"
#include "economy/AppInventory.h"
#include "economy/catalog/InsufficientGemsDialog.h"
#include "host/Analytics.h"
#include "media/GalleryPicture.h"
#include "media/WallpaperDialog.h"
#include "media/WallpaperInfo.h"
#include "scenekit/LHSprite.h"
#include "sync/UserDataSynchronizer.h"
#include "ui/GridView.h"
#include "ui/UIUtils.h"

WallpapersGalleryScene* WallpapersGalleryScene::create() {
    return eng::make<WallpapersGalleryScene>();
}

bool WallpapersGalleryScene::init() {
    return ImageGalleryScene::init(true);
}

void WallpapersGalleryScene::onEnter() {
    ImageGalleryScene::onEnter();
    Analytics::sharedAnalytics()->trackScreen(Analytics::kScreenWallpapers);
}

std::string WallpapersGalleryScene::wallpapersFolder() {
    return std::string("wallpapers") + (UIUtils::sharedUtils()->useRetinaResources() ? "/hd" : "/sd");
}

std::vector<eng::GraphNode*> WallpapersGalleryScene::images(const eng::Sz& /*cellSize*/) {
    std::vector<eng::GraphNode*> out;
    const std::string folder = wallpapersFolder();
    const std::string thumbs = folder + "/thumbs";
    Session* session = SessionManager::instance()->currentSession();
    AppInventory* inventory = session != nullptr ? session->appInventory() : nullptr;
    for (const std::string& name : Utils::sharedUtils()->listAllFilesInPath(thumbs)) {
        GalleryPicture* picture = GalleryPicture::create(thumbs + "/" + name);
        if (picture == nullptr) {
            continue;
        }
        const std::string id = WallpaperInfo::idForThumbnail(name);
        // Without a session or inventory every wallpaper counts as locked.
        const bool unlocked =
            inventory != nullptr && inventory->isItemUnlocked(WallpaperAppInventoryItem(id));
        picture->setUserObject(WallpaperInfo::create(folder, id, unlocked));
        if (!unlocked) {
            picture->setOpacity(127);
            if (eng::GraphNode* price =
                    UIUtils::priceNode(WallpaperAppInventoryItem::kEconomyWallpapersGemsValue)) {
                // An anchor of 0.2 at the picture's origin lets the price hang over the corner: a
                // node 50 wide starts 10 to the left of it.
                price->setAnchor(eng::P2(0.2f, 0.2f));
                price->setPosition(0.f, 0.f);
                picture->addChild(price, 2);
            }
            if (old::LHSprite* lock = UIUtils::uiSprite("lock")) {
                lock->setAnchor(eng::P2(0.5f, 0.5f));
                lock->setPosition(picture->contentSize().w / 2.f, picture->contentSize().h / 2.f);
                picture->addChild(lock, 3);
            }
        }
        out.push_back(picture);
    }
    return out;
}

void WallpapersGalleryScene::onImageSelected(eng::GraphNode* picture) {
    auto* thumb = dynamic_cast<GalleryPicture*>(picture);
    auto* info = thumb != nullptr ? dynamic_cast<WallpaperInfo*>(thumb->userObject()) : nullptr;
    if (info == nullptr) {
        return;
    }
    // The dialog gets a copy because the thumbnail stays on the wall.
    eng::ImageNode* copy = thumb->copy();
    if (copy == nullptr) {
        return;
    }
    const int action = info->isUnlocked() ? WallpaperDialog::kActionApply : WallpaperDialog::kActionBuy;
    if (WallpaperDialog* dialog = WallpaperDialog::create(copy, info->fullPicturePath(), action, this)) {
        dialog->setUserObject(info);
        dialog->show(this);
    }
}

void WallpapersGalleryScene::onWallpaperBuy(WallpaperDialog* dialog) {
    auto* info = dialog != nullptr ? dynamic_cast<WallpaperInfo*>(dialog->userObject()) : nullptr;
    Session* session = SessionManager::instance()->currentSession();
    AppInventory* inventory = session != nullptr ? session->appInventory() : nullptr;
    if (info == nullptr || inventory == nullptr) {
        return;
    }
    // Checked first so that a shortage opens the gems dialog and leaves the inventory untouched.
    if (!inventory->canAffordItem(info->item())) {
        if (InsufficientGemsDialog* message = InsufficientGemsDialog::create()) {
            message->setDelegate(this);
            message->show(this);
        }
        return;
    }
    // A refused registration ends here, with neither a reload nor a sync.
    if (!inventory->registerItem(info->item(), true)) {
        return;
    }
    // The scroll offset is read before loadImages rebuilds the wall and put back afterwards, so
    // the child stays at the same place; the grid is fetched again instead of being kept across
    // the reload.
    const eng::P2 offset = grid() != nullptr ? grid()->offset() : eng::P2();
    loadImages();
    if (grid() != nullptr) {
        grid()->setOffset(offset);
    }
    // Only a purchase in a session that isn't anonymous and has a synchronizer is marked for sync.
    if (!session->isAnonymousSession() && session->getSynchronizer() != nullptr) {
        session->getSynchronizer()->setWallpaperNeedsSync(info->id());
    }
}
