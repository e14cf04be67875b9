/*
 * Shows the stored friends as tiles and turns a tap into a message writer for that friend. The
 * writer needs the phrase whitelist, so a tap either opens it at once or registers this screen
 * with the shared loader, starts a download and remembers the name. Success, failure and leaving
 * the screen all go through stopWaiting, which ends that wait. The finished message comes back
 * here from the writer and is sent on with the session's token.
 */
#include "social/FriendsScene.h"

#include "account/Session.h"
#include "account/SessionManager.h"
#include "app/LoadingLayer.h"
#include "host/Analytics.h"
#include "i18n/Localization.h"
#include "service/SendMessageRequest.h"
#include "social/FriendData.h"
#include "social/FriendMessageWriteDialog.h"
#include "social/MessagesWhitelistLoader.h"
#include "storage/FriendsDAO.h"
#include "ui/UIUtils.h"

namespace {

MessagesWhitelistLoader* whitelistLoader() {
    return MessagesWhitelistLoader::sharedMessagesWhitelistLoader();
}

}  // namespace

FriendsScene* FriendsScene::create() {
    return eng::make<FriendsScene>();
}

FriendsScene::~FriendsScene() {
    // The loader is shared, so a registration left behind could lead it to an observer that no
    // longer exists.
    whitelistLoader()->removeObserver(this);
}

std::string FriendsScene::getTitle() {
    return Localization::getInstance()->getLocalizedText("Amigos");
}

std::vector<eng::GraphNode*> FriendsScene::getGridItems() {
    Session* session = SessionManager::instance()->currentSession();
    if (session == nullptr) {
        return {};
    }
    // Stored friends carry no online state: every tile is the offline box, without a world.
    const std::vector<FriendDTO> friends = session->friendsDao()->allFriends();
    std::vector<eng::GraphNode*> items = UIUtils::friendsItems(friends, kItemHeight);
    // Tiles and friends are paired by index, so items[2] carries friends[2]; the double bound
    // stops at the shorter list.
    for (size_t i = 0; i < items.size() && i < friends.size(); ++i) {
        items[i]->setUserObject(FriendData::create(friends[i]));
    }
    return items;
}

void FriendsScene::onSelectItem(GridView*, eng::GraphNode* item) {
    // The step is added to the current scale, not set: a tile at 1.0 goes to 1.2 and back to 1.0
    // in onUnselectItem. The two calls must therefore come in pairs, or the tile's size drifts.
    item->setScale(item->scaleX() + kSelectedScaleStep, item->scaleY() + kSelectedScaleStep);
}

void FriendsScene::onUnselectItem(GridView*, eng::GraphNode* item) {
    item->setScale(item->scaleX() - kSelectedScaleStep, item->scaleY() - kSelectedScaleStep);
}

void FriendsScene::onActivateItem(GridView*, eng::GraphNode* item) {
    FriendData* data = FriendData::of(item);
    Session* session = SessionManager::instance()->currentSession();
    // Both the download and the sending use the session's access token, so without a named session
    // the tap ends here.
    if (data == nullptr || session == nullptr || session->isAnonymousSession()) {
        return;
    }
    if (whitelistLoader()->isWhitelistLoaded()) {
        openWriter(data->getFriend().username);
        return;
    }
    whitelistLoader()->addObserver(this);
    // When the download is refused, the registration is taken back and neither a recipient nor the
    // loading indicator is left waiting.
    if (!whitelistLoader()->downloadWhitelist(session->getAccessToken())) {
        whitelistLoader()->removeObserver(this);
        return;
    }
    // Keeps the name and not the tile, so the wait does not depend on the grid's items.
    pendingRecipient_ = data->getFriend().username;
    LoadingLayer::show(false, "");
}

void FriendsScene::openWriter(const std::string& username) {
    writer_ = FriendMessageWriteDialog::create(username);
    if (writer_) {
        writer_->setDelegate(static_cast<FriendMessageWriteDialogDelegate*>(this));
        writer_->show();
    }
}

FriendMessageWriteDialog* FriendsScene::openedWriter() const {
    return writer_ && writer_->isShown() ? writer_.get() : nullptr;
}

void FriendsScene::stopWaiting() {
    whitelistLoader()->removeObserver(this);
    pendingRecipient_.clear();
    LoadingLayer::dismissForScreen(this);
}

void FriendsScene::onMessagesWhitelistLoaderFinish(MessagesWhitelistLoader*) {
    // Copied first, because stopWaiting clears the member. An empty name means that nobody is
    // waiting, and no writer opens.
    const std::string recipient = pendingRecipient_;
    stopWaiting();
    if (!recipient.empty()) {
        openWriter(recipient);
    }
}

void FriendsScene::onMessagesWhitelistLoaderFail(MessagesWhitelistLoader*) {
    stopWaiting();
}

bool FriendsScene::onFriendMessageDialogSend(FriendMessageWriteDialog*, const FriendMessageDTO& message) {
    Session* session = SessionManager::instance()->currentSession();
    if (session != nullptr) {
        // Nobody hears the answer: send errors are not reported here.
        SendMessageRequest request;
        if (request.init(session->getAccessToken(), message)) {
            request.sendAsync(0, nullptr);
        }
    }
    // True even without a session, when nothing was sent, so the writer closes in both cases.
    return true;
}

void FriendsScene::onEnter() {
    GridMenuLayer::onEnter();
    Analytics::sharedAnalytics()->trackScreen(Analytics::kScreenFriends);
}

void FriendsScene::onExit() {
    // Leaving while the whitelist downloads (the back key under the loading indicator): the download
    // goes on for the next screen, but nothing opens here any more and the indicator goes.
    stopWaiting();
    GridMenuLayer::onExit();
}
