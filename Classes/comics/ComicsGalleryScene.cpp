/*
 * Fills a gallery wall with the comics of the current session and routes what the child does with
 * them. The loading indicator goes up on entry, the load starts once the transition has ended, and
 * images() supplies one picture per usable comic, drawing and storing a preview where none exists.
 * A tap opens a dialog whose choices come back here as share, delete or edit. A change in the
 * comics table starts a new load, so observing is suspended while images() may write to that
 * table.
 */
#include "comics/ComicsGalleryScene.h"

#include <cstdint>

#include "account/Session.h"
#include "account/SessionManager.h"
#include "app/LoadingLayer.h"
#include "app/Navigator.h"
#include "app/ScreenArgs.h"
#include "comics/GalleryUserComic.h"
#include "comics/UserComicDialog.h"
#include "comics_creator/Canvas.h"
#include "comics_creator/ComicsStore.h"
#include "engine/Log.h"
#include "engine/Ptr.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/render/Bitmap.h"
#include "engine/render/StrokeTextNode.h"
#include "engine/render/Surface.h"
#include "host/AndroidUtils.h"
#include "i18n/Localization.h"
#include "storage/UserComicsDAO.h"
#include "storage/UserComicsTable.h"
#include "sync/UserDataSynchronizer.h"
#include "ui/UIUtils.h"

ComicsGalleryScene* ComicsGalleryScene::create() {
    return eng::make<ComicsGalleryScene>();
}

ComicsGalleryScene::~ComicsGalleryScene() {
    observe(false);
}

// Looked up afresh on each call, so after a change of session it can differ from observed_; null
// when there is no session.
UserComicsDAO* ComicsGalleryScene::dao() const {
    Session* session = SessionManager::instance()->currentSession();
    return session != nullptr ? session->userComicsDao() : nullptr;
}

// Lets go first in either case, and through observed_ rather than dao(), because the current
// session may no longer be the one whose table was registered on. Calling it twice with true
// therefore leaves a single registration. Without a session or a table, observed_ stays null and
// nothing is registered.
void ComicsGalleryScene::observe(bool on) {
    if (observed_ != nullptr && observed_->table() != nullptr) {
        observed_->table()->removeObserver(this);
    }
    observed_ = nullptr;
    SessionManager::instance()->removeObserver(this);
    if (on) {
        if (UserComicsDAO* comics = dao(); comics != nullptr && comics->table() != nullptr) {
            comics->table()->addObserver(this);
            observed_ = comics;
            SessionManager::instance()->addObserver(this);
        }
    }
}

void ComicsGalleryScene::onSessionStarted(Session* /*session*/) {}

// The registration has to go before the table does. The next images() call that finds a session
// registers again.
void ComicsGalleryScene::onSessionEnded(Session* /*session*/) {
    observe(false);
}

bool ComicsGalleryScene::init() {
    if (!ImageGalleryScene::init(false)) {
        return false;
    }
    const std::string text = Localization::getInstance()->getLocalizedText(kNewComicText);
    eng::GraphNode* label = UIUtils::labelTTF(text, UIUtils::kLabelFontLondrina, 50.f, 6, 1.f);
    eng::GraphNode* pressed = UIUtils::labelTTF(text, UIUtils::kLabelFontLondrina, 50.f, 6, 1.f);
    if (eng::ImageBarItem* button = UIUtils::genericButton(1, 0, label, pressed)) {
        button->setAction([this](eng::BarItem* sender) { onCreateSelected(sender); });
        newComic_ = eng::ButtonBar::create({button});
        // Half the button's height plus 6 keeps it off the bottom edge: a button 80 high puts the
        // bar at y = 46.
        newComic_->setPosition(contentSize().w / 2.f, 6.f + button->contentSize().h / 2.f);
        addChild(newComic_, 5);
    }
    observe(true);
    return true;
}

void ComicsGalleryScene::onEnter() {
    ImageGalleryScene::onEnter();
    LoadingLayer::show(false, "");
}

void ComicsGalleryScene::onEnterTransitionDidFinish() {
    ImageGalleryScene::onEnterTransitionDidFinish();
    // Scheduled with no delay instead of called directly, so the load runs from the scheduler and
    // not inside the transition's callback.
    once([this](float) { loadImages(); }, kLoadImagesKey, 0.f);
}

void ComicsGalleryScene::onLoadImagesFinished() {
    LoadingLayer::dismiss(true);
}

std::vector<eng::GraphNode*> ComicsGalleryScene::images(const eng::Sz& /*cellSize*/) {
    std::vector<eng::GraphNode*> out;
    shown_ = 0;
    UserComicsDAO* comics = dao();
    if (comics == nullptr) {
        return out;
    }
    // Previews written here must not bring the wall back here.
    observe(false);
    // A comic whose page cannot be restored, drawn, saved or read back is left off the wall
    // without stopping the others, so shown_ can be lower than the number of stored comics.
    for (const UserComicDTO& comic : comics->allComics()) {
        eng::Ptr<eng::Bitmap> preview(comics->getComicPreviewImage(comic.created));
        if (!preview) {
            // A comic that came from the cloud has no preview yet: draw one from its page.
            eng::Ptr<comicscreatorv2::Canvas> page(comicscreatorv2::Canvas::create());
            if (!page || !page->restoreFromJson(comic.data)) {
                continue;
            }
            const float s = page->previewScale();
            eng::Ptr<eng::Bitmap> drawn(page->getImage(s, s));
            if (!drawn || !comics->saveComicPreviewImage(comic.created, drawn.get())) {
                continue;
            }
            preview = comics->getComicPreviewImage(comic.created);
            if (!preview) {
                continue;
            }
        }
        eng::Surface* texture = eng::Surface::createFromBitmap(preview.get());
        if (texture == nullptr) {
            continue;
        }
        if (GalleryUserComic* picture = GalleryUserComic::create(texture, comic)) {
            out.push_back(picture);
            ++shown_;
        }
    }
    // The loop skips items but never returns, so observing is resumed on every normal path. A
    // return added inside it would leave the wall deaf to later changes.
    observe(true);
    return out;
}

void ComicsGalleryScene::onImageSelected(eng::GraphNode* picture) {
    auto* comic = dynamic_cast<GalleryUserComic*>(picture);
    if (comic == nullptr || comic->surface() == nullptr) {
        return;
    }
    // A second node over the same surface goes to the dialog, so the picture on the wall keeps its
    // place.
    eng::ImageNode* copy = eng::ImageNode::createFromSurface(comic->surface());
    if (UserComicDialog* dialog = UserComicDialog::create(copy, comic->comic())) {
        dialog->setDelegate(this);
        dialog->show(this);
    }
}

void ComicsGalleryScene::onDAODataChanged(const std::string& table) {
    if (observed_ != nullptr && observed_->table() != nullptr && table == observed_->table()->getName()) {
        loadImages();
    }
}

bool ComicsGalleryScene::shareComic(const UserComicDTO& comic) {
    eng::Ptr<comicscreatorv2::Canvas> page(comicscreatorv2::Canvas::create());
    if (!page || !page->restoreFromJson(comic.data)) {
        return false;
    }
    eng::Ptr<eng::Bitmap> image(page->getImage(1.f, 1.f));
    // The packing below reads four bytes per pixel, so an image without alpha has to be turned
    // away before it.
    if (!image || !image->hasAlpha()) {
        return false;
    }
    // The host takes packed ARGB pixels.
    const std::vector<uint8_t>& rgba = image->pixels();
    std::vector<uint32_t> argb(static_cast<size_t>(image->width()) * static_cast<size_t>(image->height()));
    for (size_t i = 0; i < argb.size(); ++i) {
        // Red, green, blue and alpha bytes 0x10, 0x20, 0x30, 0xFF become 0xFF102030.
        argb[i] = (static_cast<uint32_t>(rgba[i * 4 + 3]) << 24) |
                  (static_cast<uint32_t>(rgba[i * 4]) << 16) | (static_cast<uint32_t>(rgba[i * 4 + 1]) << 8) |
                  static_cast<uint32_t>(rgba[i * 4 + 2]);
    }
    return AndroidUtils::shareImage(argb, image->width(), image->height());
}

bool ComicsGalleryScene::onShareComicSelected(UserComicDialog* /*dialog*/, const UserComicDTO& comic) {
    shareComic(comic);
    return false;
}

bool ComicsGalleryScene::onDeleteComicSelected(UserComicDialog* /*dialog*/, const UserComicDTO& comic) {
    Session* session = SessionManager::instance()->currentSession();
    UserComicsDAO* comics = dao();
    // The synchronizer is told only after the local delete succeeded, and only for a session that
    // is not anonymous. A non-null comics implies a session, because dao() gets it from there, so
    // session needs no check of its own.
    if (comics != nullptr && comics->deleteComic(comic.created) && !session->isAnonymousSession() &&
        session->getSynchronizer() != nullptr) {
        session->getSynchronizer()->setUserComicNeedsDelete(comic.created);
    }
    return true;
}

bool ComicsGalleryScene::onEditComicSelected(UserComicDialog* dialog, const UserComicDTO& comic) {
    ScreenArgs args;
    args.origin = this;
    args.itemId = comic.created;
    Navigator::sharedNavigator()->open(ScreenId::ComicsCreator, args);
    // The scene change asked for by open() waits for the next frame, so the dialog is dismissed
    // while this scene is still running.
    dialog->dismiss(false);
    return false;
}

void ComicsGalleryScene::onCreateSelected(eng::BarItem* /*sender*/) {
    // Checked before the creator opens, so a child with a full store gets the message instead of
    // an editor.
    if (!comicscreatorv2::ComicsStore::hasRoomForNewComic()) {
        comicscreatorv2::ComicsStore::showLimitMessage(this);
        return;
    }
    ScreenArgs args;
    args.origin = this;
    Navigator::sharedNavigator()->open(ScreenId::ComicsCreator, args);
}
