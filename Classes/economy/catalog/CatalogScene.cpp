/*
 * Shows the catalogue as a grid and carries a purchase from tap to result. Items come from the
 * local catalogue; when that is empty, a request fetches them, stores them and reloads the grid.
 * Picture callbacks find their cell by a tag that is an index into cells_, so pending loads are
 * cancelled whenever that list is rebuilt. A tap passes the access check and a confirmation dialog
 * before a CatalogBuyer starts, and the outcome returns through the onCatalogBuy callbacks.
 */
#include "economy/catalog/CatalogScene.h"

#include <algorithm>

#include "account/AccessControl.h"
#include "account/NoSessionDialog.h"
#include "account/Session.h"
#include "account/SessionManager.h"
#include "app/LoadingLayer.h"
#include "economy/AppInventory.h"
#include "economy/catalog/CatalogGridItemInfo.h"
#include "economy/catalog/ConfirmCatalogBuyDialog.h"
#include "economy/catalog/InsufficientGemsDialog.h"
#include "engine/FrameScheduler.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "engine/render/ImageNode.h"
#include "engine/render/Surface.h"
#include "host/Analytics.h"
#include "i18n/Localization.h"
#include "scenedoc/CustomLHLoader.h"
#include "scenekit/LHSprite.h"
#include "service/CatalogRequest.h"
#include "service/JsonAccess.h"
#include "service/ResponseParser.h"
#include "ui/MessageDialog.h"
#include "ui/UIUtils.h"

namespace {

std::string localized(const char* text) {
    return Localization::getInstance()->getLocalizedText(text);
}

// Null for a null node, a missing user object or one of another type. It serves dialogs as well as
// cells, since the confirmation dialog carries the same info object.
CatalogGridItemInfo* infoOf(eng::GraphNode* node) {
    return node != nullptr ? dynamic_cast<CatalogGridItemInfo*>(node->userObject()) : nullptr;
}

void showMessage(const std::string& text) {
    if (MessageDialog* dialog = MessageDialog::create(text, kMessageDialogHorizontal1)) {
        dialog->show();
    }
}

}  // namespace

CatalogScene* CatalogScene::create() {
    return eng::make<CatalogScene>();
}

eng::SceneRoot* CatalogScene::scene() {
    CatalogScene* layer = create();
    return layer != nullptr ? layer->baseScene() : nullptr;
}

// The loader exists before init(), which builds the grid and starts the pictures.
CatalogScene::CatalogScene() : images_(std::make_unique<ExternalImageLoader>(this)) {}

CatalogScene::~CatalogScene() {
    // The queued function captures this scene, and the buyer and the loader report to it, so all
    // three are stopped before the members go.
    eng::Stage::instance()->scheduler()->cancel(this, kBuyFuncKey);
    buyer_.reset();
    images_->cancelPending();
}

bool CatalogScene::init() {
    if (!GridMenuLayer::init()) {
        return false;
    }
    // Without the placeholder in the layout gemsSlot_ stays null, and refreshGems() returns
    // without showing a balance.
    if (old::LHSprite* slot = loader()->spriteWithUniqueName("gems_placeholder")) {
        gemsSlot_ = eng::GraphNode::create();
        UIUtils::replacePlaceholder(slot, gemsSlot_, this);
    }
    refreshGems();
    return true;
}

std::string CatalogScene::getTitle() {
    return localized("Catálogo");
}

void CatalogScene::refreshGems() {
    if (gemsSlot_ == nullptr) {
        return;
    }
    gemsSlot_->removeAllChildren();
    // Cleared together with the children, so it does not go on naming a removed node when there is
    // no inventory to show.
    gemsNode_ = nullptr;
    Session* session = SessionManager::instance()->currentSession();
    AppInventory* inventory = session != nullptr ? session->appInventory() : nullptr;
    if (inventory == nullptr) {
        return;
    }
    const unsigned gems = inventory->availableGems();
    // Capped at the largest int: 3000000000 gems show as 2147483647 instead of a negative number.
    gemsNode_ = UIUtils::priceNode(static_cast<int>(std::min<unsigned>(gems, 2147483647u)));
    // Anchored at its right edge, so a longer amount grows to the left and stays aligned with the
    // slot.
    gemsNode_->setAnchor(eng::P2(1.f, 0.5f));
    gemsNode_->setPosition(gemsSlot_->contentSize().w, gemsSlot_->contentSize().h * 0.5f);
    gemsSlot_->addChild(gemsNode_);
}

// Turns a picture tag back into its cell. An index outside the current cells gives null, and the
// picture callbacks then do nothing.
eng::GraphNode* CatalogScene::cellAt(int index) const {
    return index >= 0 && static_cast<size_t>(index) < cells_.size() ? cells_[static_cast<size_t>(index)]
                                                                    : nullptr;
}

std::vector<eng::GraphNode*> CatalogScene::getGridItems() {
    // Has to come before the cells are replaced: a late picture from the old list would land in
    // the new cell with the same index.
    images_->cancelPending();
    cells_.clear();
    std::vector<CatalogItemDTO> items = catalog_.allItems();
    if (items.empty()) {
        if (!catalogRequested_) {
            // Set before sending and not reset afterwards, so a response without items ends in an
            // empty grid instead of a further request on each reload.
            catalogRequested_ = true;
            auto request = std::make_shared<CatalogRequest>();
            if (request->init()) {
                request->sendAsync(kCatalogRequest, this);
            }
        }
        return {};
    }
    const float area = gridContainer() != nullptr ? gridContainer()->contentSize().h : 620.f;
    // Two rows fit the height, less 30 for each: a container 620 high gives cells of 280. The
    // lower bound keeps the side positive in a very small container.
    const float side = std::max(1.f, area / 2.f - 30.f);
    std::vector<eng::GraphNode*> nodes;
    for (const CatalogItemDTO& item : items) {
        eng::GraphNode* cell = eng::GraphNode::create();
        cell->setContentSize(eng::Sz(side, side));
        if (old::LHSprite* card = old::LHSprite::spriteWithName("catalogo_celda", "grid", "screens.pshs")) {
            card->setAnchor(eng::P2(0.5f, 0.5f));
            card->setPosition(side * 0.5f, side * 0.5f);
            // Scaled by width alone: a card 400 wide in a cell of 280 gets 0.7. The inner bound
            // avoids a division by zero.
            card->setScale(side / std::max(1.f, card->contentSize().w));
            cell->addChild(card, -1);
        }
        eng::GraphNode* price =
            UIUtils::priceNode(static_cast<int>(std::clamp<long>(item.price, 0, 2147483647)));
        price->setScale(0.7f);
        price->setAnchor(eng::P2(0.f, 0.f));
        price->setPosition(10.f, 10.f);
        cell->addChild(price, 1);
        // The item travels with its cell, so activation and the picture restart in onEnter() need
        // no second list.
        cell->setUserObject(CatalogGridItemInfo::create(cell, item));
        cells_.push_back(cell);
        nodes.push_back(cell);
    }
    // After every cell exists: a cached picture arrives inside loadImage.
    for (size_t i = 0; i < items.size(); ++i) {
        images_->loadImage(items[i].imageURL, true, static_cast<int>(i));
    }
    return nodes;
}

void CatalogScene::onSelectItem(GridView*, eng::GraphNode* item) {
    if (item != nullptr) {
        item->setScale(1.2f);
    }
}

// Goes back to a fixed scale rather than undoing a factor, so repeated calls cannot make the cell
// drift in size.
void CatalogScene::onUnselectItem(GridView*, eng::GraphNode* item) {
    if (item != nullptr) {
        item->setScale(1.f);
    }
}

void CatalogScene::onActivateItem(GridView*, eng::GraphNode* item) {
    // Checked before anything else, so a refused tap is neither tracked nor answered with the
    // dialog.
    if (AccessControl::verifyAccess(AccessControl::kFeatureCatalogItem) != AccessControl::kResultAllowed) {
        return;
    }
    CatalogGridItemInfo* info = infoOf(item);
    if (info == nullptr) {
        return;
    }
    Analytics::sharedAnalytics()->trackEvent(Analytics::kCategoryCatalog, Analytics::kActionClick,
                                             info->item().name);
    if (ConfirmCatalogBuyDialog* dialog = ConfirmCatalogBuyDialog::create(this)) {
        // Hands the item on to the confirmation callback, which reads it from the dialog; the
        // scene keeps no record of the chosen cell.
        dialog->setUserObject(info);
        dialog->show();
    }
}

void CatalogScene::onSelectClose() {
    eng::Stage::instance()->pop();
}

void CatalogScene::onEnter() {
    GridMenuLayer::onEnter();
    Analytics::sharedAnalytics()->trackScreen(Analytics::kScreenCatalog);
    // Raised by onExit() when it cuts loads short. Otherwise there is nothing to restart.
    if (!picturesInterrupted_) {
        return;
    }
    // Back from a screen pushed over this one: the loads cancelled on the way out start again.
    picturesInterrupted_ = false;
    for (size_t i = 0; i < cells_.size(); ++i) {
        eng::GraphNode* cell = cells_[i];
        CatalogGridItemInfo* info = infoOf(cell);
        // Cells that already have their picture are skipped. The others are loaded again under the
        // same index, so the callbacks still reach the right cell.
        if (info == nullptr || cell->childByTag(kPictureTag) != nullptr) {
            continue;
        }
        cell->removeChildByTag(kLoadingTag);
        images_->loadImage(info->item().imageURL, true, static_cast<int>(i));
    }
}

void CatalogScene::onExit() {
    GridMenuLayer::onExit();
    // The count is read before cancelPending(), which would clear what it measures. The flag's old
    // value is kept, so an interruption not yet made good is not forgotten.
    picturesInterrupted_ = picturesInterrupted_ || images_->activeCount() > 0;
    images_->cancelPending();
}

void CatalogScene::onTarveloRequestWillSend(long, const std::shared_ptr<httphelper::Request>& request) {
    LoadingLayer::show(true, "");
    addActiveRequest(request);
}

void CatalogScene::onTarveloRequestFinish(long, const httphelper::Response& response) {
    LoadingLayer::dismiss(true);
    removeActiveRequest(response.request);
    Json::Value body;
    std::vector<CatalogItemDTO> items;
    // A body that does not parse or holds no items is not stored, but the grid is reloaded either
    // way.
    if (JsonAccess::parse(httphelper::charVectorToString(response.body), body) &&
        ResponseParser::parse(body, items) && !items.empty()) {
        catalog_.insertItems(items);
    }
    reloadGrid();
}

void CatalogScene::onTarveloRequestError(long, const httphelper::Response& response, ErrorReason) {
    LoadingLayer::dismiss(true);
    removeActiveRequest(response.request);
    showMessage(
        localized("¡Ups! Hubo un problema con el catálogo exclusivo. Vuelve a intentarlo más tarde."));
}

// Takes down the loading layer and forgets the request like the other endings, but shows no
// message.
void CatalogScene::onTarveloRequestCancelled(long, const std::shared_ptr<httphelper::Request>& request) {
    LoadingLayer::dismiss(false);
    removeActiveRequest(request.get());
}

bool CatalogScene::onConfirmCatalogBuyDialogClickBuy(ConfirmCatalogBuyDialog* dialog) {
    CatalogGridItemInfo* info = dialog != nullptr ? infoOf(dialog) : nullptr;
    if (info == nullptr) {
        return true;
    }
    Session* session = SessionManager::instance()->currentSession();
    // A purchase needs a logged-in user, so without a session or with an anonymous one the login
    // dialog replaces it and no buyer is made.
    if (session == nullptr || session->isAnonymousSession()) {
        if (NoSessionDialog* noSession = NoSessionDialog::create()) {
            noSession->show();
        }
        return true;
    }
    // Stays up across the synchronisation and the request; each of the three onCatalogBuy
    // callbacks takes it down.
    LoadingLayer::show(true, "");
    // Destroys an earlier buyer, and with it its synchronisation and request, before the new one
    // exists; assignment alone would build the new one first.
    buyer_.reset();
    buyer_ = std::make_unique<CatalogBuyer>(this, info->item());
    // Started on the next frame, once this dialog has closed: a buy that fails at once shows its message
    // over the screen instead of under the closing dialog.
    eng::Stage::instance()->scheduler()->post(this, kBuyFuncKey, [this] {
        // The buyer may have been released between queuing and this frame.
        if (buyer_) {
            buyer_->buy();
        }
    });
    return true;
}

bool CatalogScene::onConfirmCatalogBuyDialogClickCancel(ConfirmCatalogBuyDialog*) {
    return true;
}

// Called from inside a method of the buyer that buyer_ owns, so buyer_ must not be reset here: its
// item is still read below.
void CatalogScene::onCatalogBuyFinished(CatalogBuyer* buyer) {
    LoadingLayer::dismiss(true);
    refreshGems();
    showMessage(localized("¡Felicitaciones! Has adquirido un objeto exclusivo."));
    Analytics::sharedAnalytics()->trackEvent(Analytics::kCategoryCatalog, Analytics::kActionPurchaseSucceeded,
                                             buyer->getCatalogItem().name);
}

void CatalogScene::onCatalogBuyInsufficientGems(CatalogBuyer*, unsigned long) {
    LoadingLayer::dismiss(true);
    // The synchronisation before the check may have changed the balance, so the display is renewed
    // before the dialog opens.
    refreshGems();
    if (InsufficientGemsDialog* dialog = InsufficientGemsDialog::create()) {
        dialog->setDelegate(this);
        dialog->show();
    }
}

void CatalogScene::onCatalogBuyError(CatalogBuyer* buyer) {
    LoadingLayer::dismiss(true);
    showMessage(localized(
        "¡Ups! Hubo un problema. No has adquirido el objeto exclusivo, vuelve a intentarlo mas tarde."));
    Analytics::sharedAnalytics()->trackEvent(Analytics::kCategoryCatalog, Analytics::kActionPurchaseFailed,
                                             buyer->getCatalogItem().name);
}

void CatalogScene::onExternalImageLoaderStarted(ExternalImageLoader*, int tag) {
    eng::GraphNode* cell = cellAt(tag);
    // A spinner already in place is kept, so a repeated start does not stack a second one.
    if (cell == nullptr || cell->childByTag(kLoadingTag) != nullptr) {
        return;
    }
    if (old::LHSprite* spinner = UIUtils::modularLoading()) {
        spinner->setScale(0.5f);
        spinner->setAnchor(eng::P2(0.5f, 0.5f));
        spinner->setPosition(cell->contentSize().w * 0.5f, cell->contentSize().h * 0.5f);
        cell->addChild(spinner, 2, kLoadingTag);
    }
}

void CatalogScene::onExternalImageLoaderReceivedImage(ExternalImageLoader*, eng::Bitmap* image, bool,
                                                      int tag) {
    eng::GraphNode* cell = cellAt(tag);
    if (cell == nullptr) {
        return;
    }
    // The spinner goes before the image is examined, so a picture that cannot be shown does not
    // leave it turning. Any older picture is removed too, leaving one at most per cell.
    cell->removeChildByTag(kLoadingTag);
    cell->removeChildByTag(kPictureTag);
    eng::Surface* surface = image != nullptr ? eng::Surface::createFromBitmap(image) : nullptr;
    eng::ImageNode* picture = surface != nullptr ? eng::ImageNode::createFromSurface(surface) : nullptr;
    if (picture == nullptr) {
        return;
    }
    const eng::Sz size = cell->contentSize();
    const eng::Sz own = picture->contentSize();
    // An empty picture would cause a division by zero in the fit.
    if (own.w <= 0.f || own.h <= 0.f) {
        return;
    }
    // The smaller ratio keeps the whole picture inside a 25 unit margin: in a cell of 280, a 460 x
    // 230 picture gives min(0.5, 1) = 0.5. In a cell under 50 the ratio turns negative, and the
    // clamp to 0 below keeps the picture from being mirrored.
    const float fit = std::min((size.w - 50.f) / own.w, (size.h - 50.f) / own.h);
    picture->setScale(std::max(0.f, fit));
    picture->setAnchor(eng::P2(0.5f, 0.5f));
    picture->setPosition(size.w * 0.5f, size.h * 0.5f);
    // Order within a cell from back to front: card -1, picture 0, price 1, spinner 2.
    cell->addChild(picture, 0, kPictureTag);
}

// The cell keeps its card and price and can still be bought from. Having no picture, it is tried
// again if onEnter() restarts interrupted loads.
void CatalogScene::onExternalImageLoaderError(ExternalImageLoader*, int tag) {
    if (eng::GraphNode* cell = cellAt(tag)) {
        cell->removeChildByTag(kLoadingTag);
    }
}
