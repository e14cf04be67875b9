/*
 * Runs the screen on which a comic page is made, from choosing a layout or restoring a stored page
 * to saving and leaving. Control events act on the canvas's selected asset, and a snapshot taken
 * beforehand goes into the undo history when the change succeeds. Drags and drops from the panels
 * reach the same history through their own callbacks. A negative comicId_ marks a page that has
 * never been stored, formats_ is set while the layout chooser is open, and leaving_ makes further
 * saves and cancels do nothing once the screen is closing.
 */
#include "comics_creator/ComicsCreatorLayer.h"

#include <ctime>

#include "account/Session.h"
#include "account/SessionManager.h"
#include "comics_creator/Asset.h"
#include "comics_creator/AssetSnapshot.h"
#include "comics_creator/Canvas.h"
#include "comics_creator/DialogAsset.h"
#include "comics_creator/FormatsLayer.h"
#include "comics_creator/InterfaceLayer.h"
#include "engine/BasicMotions.h"
#include "engine/CompositeMotions.h"
#include "engine/Log.h"
#include "engine/render/Bitmap.h"
#include "engine/render/ImageNode.h"
#include "i18n/Localization.h"
#include "storage/Constants.h"
#include "storage/UserComicsDAO.h"
#include "sync/UserDataSynchronizer.h"
#include "ui/MessageDialog.h"

namespace comicscreatorv2 {

ComicsCreatorLayer* ComicsCreatorLayer::create() {
    return eng::make<ComicsCreatorLayer>();
}

ComicsCreatorLayer* ComicsCreatorLayer::create(const UserComicDTO& comic) {
    auto* layer = new ComicsCreatorLayer();
    // On failure the reference obtained from new is released here; on success autorelease hands it
    // over, so callers do not own the result.
    if (!layer->initWithComic(comic)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ComicsCreatorLayer::init() {
    if (!commonInit()) {
        return false;
    }
    formats_ = FormatsLayer::create(this);
    // The largest int as z-order puts the chooser above the canvas (1) and the controls (2), which
    // stay hidden until there is a page to edit.
    addChild(formats_.get(), 2147483647);
    interface_->setVisible(false);
    return true;
}

bool ComicsCreatorLayer::initWithComic(const UserComicDTO& comic) {
    if (!commonInit() || !canvas_->restoreFromJson(comic.data)) {
        return false;
    }
    // The creation time serves as the comic's id. Having it set makes a later save update the
    // stored comic instead of inserting another.
    comicId_ = comic.created;
    growCanvas();
    return true;
}

// Shared by both ways in, and must run first because they use canvas_ and interface_. A missing
// background picture is tolerated, but a missing interface fails the creation.
bool ComicsCreatorLayer::commonInit() {
    if (!BaseLayer::init()) {
        return false;
    }
    const eng::Sz size = contentSize();
    canvas_ = Canvas::create();
    canvas_->setAvailableHeight(size.h);
    canvas_->setAnchor(eng::P2(0.5f, 0.5f));
    canvas_->setPosition(size.w / 2.f, size.h / 2.f);
    canvas_->setDelegate(this);
    addChild(canvas_.get(), 1);
    if (eng::ImageNode* background = eng::ImageNode::createFromFile("background.png")) {
        background->setAnchor(eng::P2(0.5f, 0.5f));
        background->setPosition(size.w / 2.f, size.h / 2.f);
        addChild(background, 0);
    }
    interface_ = InterfaceLayer::create();
    if (!interface_) {
        return false;
    }
    interface_->setAnchor(eng::P2(0.f, 0.f));
    interface_->setPosition(0.f, 0.f);
    interface_->addListener(this);
    addChild(interface_.get(), 2);
    return true;
}

// Lets the page spring from half to full size in 0.8 seconds with a bounce.
void ComicsCreatorLayer::growCanvas() {
    canvas_->setScale(0.5f);
    canvas_->run(
        eng::make<eng::EasedMotion>(eng::make<eng::ScaleTo>(0.8f, 1.f, 1.f), eng::Curve::BounceOut, -1.f));
}

void ComicsCreatorLayer::onFormatsLayerSelectedFormat(FormatsLayer* layer, const ComicFormat& format) {
    layer->removeFromParent();
    // Clearing this also changes the back key, which from now on saves the page instead of
    // cancelling.
    formats_ = nullptr;
    canvas_->startNewComic(format);
    growCanvas();
    interface_->setVisible(true);
}

void ComicsCreatorLayer::onFormatsLayerCancel(FormatsLayer* layer) {
    layer->removeFromParent();
    formats_ = nullptr;
}

bool ComicsCreatorLayer::addUndoAction(AssetSnapshot* snapshot) {
    return history_.add(snapshot);
}

void ComicsCreatorLayer::onUndo() {
    history_.undo();
}

void ComicsCreatorLayer::onRedo() {
    history_.redo();
}

template <class Step>
void ComicsCreatorLayer::recordStep(Step step) {
    Asset* asset = canvas_->getSelectedAsset();
    if (asset == nullptr) {
        return;
    }
    // Taken before the step, because the step changes the asset in place. A step that returns
    // false records nothing, so a refused change does not use up an undo entry.
    eng::Ptr<AssetSnapshot> before(AssetSnapshot::create(asset));
    if (step(asset)) {
        addUndoAction(before.get());
    }
}

void ComicsCreatorLayer::onScaleUp() {
    recordStep([](Asset* a) { return a->scaleUp(); });
}

void ComicsCreatorLayer::onScaleDown() {
    recordStep([](Asset* a) { return a->scaleDown(); });
}

void ComicsCreatorLayer::onFlip() {
    recordStep([](Asset* a) { return a->flip(); });
}

void ComicsCreatorLayer::onRotateCW() {
    recordStep([](Asset* a) { return a->rotateCW(); });
}

void ComicsCreatorLayer::onRotateCCW() {
    recordStep([](Asset* a) { return a->rotateCCW(); });
}

void ComicsCreatorLayer::onDelete() {
    // Removal goes through the canvas, which holds the page's assets, but is recorded like any
    // other step.
    recordStep([this](Asset* a) { return canvas_->removeAsset(a); });
}

void ComicsCreatorLayer::onAssetDropBegin(Asset* /*asset*/) {
    interface_->hide();
    // Canvas touches stay off until the drop ends, so onAssetDropEnd must follow to turn them on
    // again.
    canvas_->enableTouch(false);
}

// A null asset means there is nothing to insert; controls and touches still come back. The
// snapshot precedes the insertion and is kept only if the canvas accepts the asset.
void ComicsCreatorLayer::onAssetDropEnd(Asset* asset) {
    interface_->show();
    if (asset != nullptr) {
        eng::Ptr<AssetSnapshot> before(AssetSnapshot::create(asset));
        if (canvas_->insertAsset(asset)) {
            addUndoAction(before.get());
        }
    }
    canvas_->enableTouch(true);
}

void ComicsCreatorLayer::onCanvasAssetMoveBegin(Canvas* /*canvas*/, Asset* asset) {
    interface_->hide();
    // Recorded at the start, while the asset is still in its old place; at the end of the move
    // that position would be lost.
    addUndoAction(AssetSnapshot::create(asset));
}

void ComicsCreatorLayer::onCanvasAssetMoveEnd(Canvas* /*canvas*/, Asset* /*asset*/) {}

void ComicsCreatorLayer::onCanvasCantInsertAsset(Canvas* /*canvas*/, Asset* /*asset*/) {
    showMessage(kPageFullText);
}

void ComicsCreatorLayer::showMessage(const std::string& text) {
    // The Spanish text doubles as the key for the translation lookup.
    MessageDialog* dialog =
        MessageDialog::create(Localization::getInstance()->getLocalizedText(text), kMessageDialogHorizontal1);
    if (dialog != nullptr) {
        dialog->show(this);
    }
}

void ComicsCreatorLayer::onSaveComic() {
    if (leaving_) {
        return;
    }
    // Reset before anything can fail, so each early return below reports an unsuccessful save. A
    // call while already leaving keeps the earlier result.
    lastSaveSucceeded_ = false;
    // A bubble being typed into floats over the screen, out of its panel: put it back first, or the
    // stored page would lose it.
    if (auto* bubble = dynamic_cast<DialogAsset*>(canvas_->getSelectedAsset())) {
        if (bubble->isEditing()) {
            bubble->finishInput(false);
        }
    }
    Session* session = SessionManager::instance()->currentSession();
    UserComicsDAO* dao = session != nullptr ? session->userComicsDao() : nullptr;
    const std::string document = canvas_->buildJson();
    const long now = static_cast<long>(std::time(nullptr));
    const bool isNew = comicId_ < 0;
    // A stored comic keeps its creation time and only the second time moves: id 1000 saved at 5000
    // gives {1000, 5000, document}.
    const long created = isNew ? now : comicId_;
    bool stored = false;
    // Without a session or store, or with an empty document, `stored` stays false and the failure
    // path runs, so an empty page never replaces a stored one.
    if (dao != nullptr && !document.empty()) {
        UserComicDTO comic{created, now, document};
        stored = isNew ? dao->insertComic(comic) : dao->updateComic(comic);
    }
    if (!stored) {
        // Nothing typed is lost: the child stays with the page as it is and may try again.
        eng::logf("comic %ld not stored", created);
        showMessage(kSaveFailedText);
        return;
    }
    // Adopted only after the write succeeded, so a retry after a failed first save is again an
    // insert, with a fresh time.
    comicId_ = created;
    const float s = canvas_->previewScale();
    eng::Ptr<eng::Bitmap> preview(canvas_->getImage(s, s));
    // A failed preview is only logged, because the document itself is already stored.
    if (!preview || !dao->saveComicPreviewImage(created, preview.get())) {
        eng::logf("comic %ld stored without its preview", created);
    }
    // The session cannot be null here, since a stored comic implies a store that came from it.
    // Anonymous sessions are not marked for synchronisation.
    if (!session->isAnonymousSession() && session->getSynchronizer() != nullptr) {
        session->getSynchronizer()->setUserComicNeedsSync(created);
    }
    lastSaveSucceeded_ = true;
    leaving_ = true;
    // The base version is named explicitly because this class's own override would lead back into
    // saving.
    BaseLayer::handleBackKeyExit();
}

void ComicsCreatorLayer::onCancelComic() {
    if (leaving_) {
        return;
    }
    leaving_ = true;
    BaseLayer::handleBackKeyExit();
}

bool ComicsCreatorLayer::handleBackKeyExit() {
    if (formats_) {
        // No page yet: nothing to keep.
        onCancelComic();
        return true;
    }
    // The key counts as handled even when the save fails; the screen then stays open with its
    // message.
    onSaveComic();
    return true;
}

}  // namespace comicscreatorv2
