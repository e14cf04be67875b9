/*
 * Runs the inbox screen: it lays out the controls over a scene document, shows the stored messages
 * at once, then replaces them with the newest ones from the service. Message codes need the phrase
 * whitelist, so on entry that is downloaded first if it is not loaded yet, and the fetch follows
 * from the loader's callback. Requests report back by tag, and the loading indicator follows them.
 * Taps on rows open the reader, from which a reply opens the writer. Leaving the screen detaches
 * it from the loader and closes its dialogs.
 */
#include "social/MessagesListScene.h"

#include "account/Session.h"
#include "account/SessionManager.h"
#include "app/LoadingLayer.h"
#include "engine/Stage.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/render/TextNode.h"
#include "host/Analytics.h"
#include "host/HostActivity.h"
#include "i18n/Localization.h"
#include "net/Request.h"
#include "scenedoc/CustomLHLoader.h"
#include "scenedoc/Placeholder.h"
#include "scenekit/LHBatch.h"
#include "scenekit/LHLayer.h"
#include "scenekit/LHSprite.h"
#include "service/LastMessagesRequest.h"
#include "service/MarkReadMessageRequest.h"
#include "service/ResponseParser.h"
#include "service/SendMessageRequest.h"
#include "social/FriendMessageReadDialog.h"
#include "social/FriendMessageWriteDialog.h"
#include "social/MessagePreview.h"
#include "social/MessagesList.h"
#include "social/MessagesListCell.h"
#include "social/MessagesListCellFactory.h"
#include "social/MessagesWhitelistLoader.h"
#include "social/SocialLayout.h"
#include "storage/FriendMessagesDAO.h"
#include "storage/FriendsDAO.h"
#include "ui/MessageDialog.h"
#include "ui/NoConnectionDialog.h"
#include "ui/UIUtils.h"

namespace {

std::string localized(const char* text) {
    return Localization::getInstance()->getLocalizedText(text);
}

MessagesWhitelistLoader* whitelistLoader() {
    return MessagesWhitelistLoader::sharedMessagesWhitelistLoader();
}

Session* currentSession() {
    return SessionManager::instance()->currentSession();
}

// A frame of the batch's own sheet.
eng::ImageRegion* frameOf(old::LHBatch* batch, const char* name) {
    // A missing batch or sprite gives a null frame. For either letter that makes the factory
    // refuse, and the screen then goes without a list.
    if (batch == nullptr) {
        return nullptr;
    }
    old::LHSprite* sprite = old::LHSprite::spriteWithName(name, batch->sheetName(), batch->spriteDocument());
    return sprite != nullptr ? sprite->region() : nullptr;
}

}  // namespace

MessagesListScene* MessagesListScene::create() {
    return eng::make<MessagesListScene>();
}

eng::SceneRoot* MessagesListScene::scene() {
    MessagesListScene* layer = create();
    return layer != nullptr ? layer->baseScene() : nullptr;
}

MessagesListScene::MessagesListScene() = default;

MessagesListScene::~MessagesListScene() {
    // The loader is shared and can outlive this screen, so it must not keep a pointer to it.
    whitelistLoader()->removeObserver(this);
}

bool MessagesListScene::init() {
    if (!BaseLayer::init()) {
        return false;
    }
    loader_ = std::make_unique<old::CustomLHLoader>(kDocument);
    // The document's objects have to be added before the lookups by name below can find them. Each
    // lookup is checked, so an absent placeholder just leaves out its control.
    loader_->addObjectsToWorld(nullptr, this);
    old::LHLayer* main = loader_->layerWithUniqueName("MAIN_LAYER");
    UIUtils::rearrangeLevel(main, UIUtils::kRearrangeProportional);
    if (old::LHSprite* background = loader_->spriteWithUniqueName("background")) {
        // Widens the background by the ratio of the current design width to the original one: 1200
        // against 960 multiplies its horizontal scale by 1.25.
        background->setScaleX(background->scaleX() * UIUtils::designWidth() /
                              UIUtils::originalDesignSize().w);
    }

    if (old::LHSprite* ph = loader_->spriteWithUniqueName("title_placeholder")) {
        if (eng::TextNode* title = UIUtils::labelTTF2(localized("Mensajes"), UIUtils::kLabelFontLondrina,
                                                      100.f, UIUtils::kLabelColorBlue, 2.f)) {
            // The room for the title is read from the placeholder before the next call replaces
            // it.
            UIUtils::scaleLabelToFit(title, Placeholder::frameOf(ph).size);
            UIUtils::replacePlaceholder(ph, title, this, eng::P2(0.f, 0.5f));
        }
    }
    if (old::LHSprite* ph = loader_->spriteWithUniqueName("new_placeholder")) {
        old::LHSprite* normal = old::LHSprite::spriteWithName("boton_escribir1", "common", "messages.pshs");
        old::LHSprite* pressed = old::LHSprite::spriteWithName("boton_escribir2", "common", "messages.pshs");
        if (normal != nullptr) {
            eng::ImageBarItem* item = eng::ImageBarItem::create(normal, pressed);
            social::fitToPlaceholder(item, ph);
            UIUtils::replacePlaceholder(ph,
                                        UIUtils::itemBar(
                                            item, [this] { onNewMessageSelected(); }, eng::P2(0.5f, 0.5f)),
                                        this, eng::P2(0.5f, 0.5f));
        }
    }
    if (old::LHSprite* ph = loader_->spriteWithUniqueName("close_placeholder")) {
        UIUtils::replacePlaceholder(
            ph,
            UIUtils::itemBar(
                UIUtils::closeButtonItem(), [this] { onCloseSelected(); }, eng::P2(0.5f, 0.5f)),
            this, eng::P2(0.5f, 0.5f));
    }

    old::LHBatch* frames = loader_->batchWithUniqueName("messages_list");
    // Null when a letter frame is missing. list_ then stays empty, which is why later uses of it
    // are guarded.
    eng::Ptr<MessagesListCellFactory> factory =
        MessagesListCellFactory::create(frameOf(frames, "mensaje_noleido"), frameOf(frames, "mensaje_leido"),
                                        frameOf(frames, "separador_mensajes"));
    old::LHSprite* area = loader_->spriteWithUniqueName("messages_placeholder");
    eng::GraphNode* box = social::boxForPlaceholder(area, this);
    if (box != nullptr && factory) {
        Session* session = currentSession();
        // Without a session, or with an anonymous one, the name is empty and "[USERNAME]" in a
        // preview is replaced by nothing.
        const std::string me =
            session != nullptr && !session->isAnonymousSession() ? session->getUsername() : std::string();
        list_ = MessagesList::create(box->contentSize(), factory.get(), me);
        if (list_) {
            list_->setDelegate(this);
            list_->setPosition(0.f, 0.f);
            box->addChild(list_.get());
        }
    }

    // Made once and kept, so that onDialogDismiss() can recognise this dialog by its pointer.
    errorDialog_ = MessageDialog::create(localized(kErrorText), kMessageDialogHorizontal1);
    if (errorDialog_) {
        errorDialog_->setDelegate(static_cast<DialogDelegate*>(this));
    }

    emptyLabel_ = UIUtils::labelTTF2(localized(kEmptyText), UIUtils::kLabelFontLondrina, 80.f,
                                     UIUtils::kLabelColorBlue, 2.f);
    // Covers the same area as the list, one z step above its box. It stays hidden until a reply
    // has shown that there are no messages.
    if (emptyLabel_ && box != nullptr) {
        emptyLabel_->setBox(box->contentSize());
        emptyLabel_->setAlign(eng::HAlign::Center, eng::VAlign::Center);
        emptyLabel_->setAnchor(eng::P2(0.5f, 0.5f));
        emptyLabel_->setPosition(box->position());
        emptyLabel_->setVisible(false);
        addChild(emptyLabel_.get(), box->z() + 1);
    }
    return true;
}

void MessagesListScene::onEnter() {
    BaseLayer::onEnter();
    // The screen can be entered again after an exit, which left this flag set; without the reset,
    // closing the error dialog would no longer leave the screen.
    leaving_ = false;
    Analytics::sharedAnalytics()->trackScreen(Analytics::kScreenMessages);
    if (emptyLabel_) {
        emptyLabel_->setVisible(false);
    }
    Session* session = currentSession();
    if (session == nullptr) {
        return;
    }
    // Shows what is stored before any network work, so the list has content while the whitelist or
    // the newest messages are on their way.
    initialLoad();
    if (whitelistLoader()->isWhitelistLoaded()) {
        fetchNewestMessages();
        return;
    }
    // Registered before the download starts, so that a result reported straight away is not
    // missed. If the download does not start, the registration is taken back.
    whitelistLoader()->addObserver(this);
    if (whitelistLoader()->downloadWhitelist(session->getAccessToken())) {
        LoadingLayer::show(false, "");
    } else {
        whitelistLoader()->removeObserver(this);
    }
}

void MessagesListScene::onExit() {
    // Leaving while the whitelist downloads: nothing reaches this screen any more; the indicator goes with
    // the screen (BaseLayer), and so do the requests it started.
    whitelistLoader()->removeObserver(this);
    // Set before the dialogs are closed: dismissing the error dialog can call onDialogDismiss(),
    // which would otherwise pop a scene while this one is already on its way out.
    leaving_ = true;
    for (Dialog* dialog : {opened_.get(), static_cast<Dialog*>(errorDialog_.get())}) {
        if (dialog != nullptr && dialog->isShown()) {
            dialog->dismiss(false);
        }
    }
    BaseLayer::onExit();
}

// Reads local storage only. A phrase the whitelist does not hold yet comes out as an empty preview
// until showNewestMessages() reloads the rows.
void MessagesListScene::initialLoad() {
    Session* session = currentSession();
    if (session != nullptr && list_) {
        list_->loadMessages(session->friendMessagesDao()->allMessages());
    }
}

void MessagesListScene::fetchNewestMessages() {
    Session* session = currentSession();
    LastMessagesRequest request;
    // The checks run from left to right, so the session is tested before its token is read. A
    // missing session, a refused init and a failed send all end in the same error.
    if (session == nullptr || !request.init(session->getAccessToken(), kNewestMessagesCount, 0) ||
        !request.sendAsync(kNewestMessagesTag, this)) {
        showError();
    }
}

void MessagesListScene::onMessagesWhitelistLoaderFinish(MessagesWhitelistLoader*) {
    // The download's indicator goes first, because the fetch below puts up its own through
    // onTarveloRequestWillSend().
    LoadingLayer::dismissForScreen(this);
    whitelistLoader()->removeObserver(this);
    fetchNewestMessages();
}

void MessagesListScene::onMessagesWhitelistLoaderFail(MessagesWhitelistLoader*) {
    LoadingLayer::dismissForScreen(this);
    whitelistLoader()->removeObserver(this);
    showError();
}

// Runs for the requests sent with this screen as listener, both the fetch and a sent message. The
// request is recorded here and must be removed again when it ends, whichever way that happens.
void MessagesListScene::onTarveloRequestWillSend(long, const std::shared_ptr<httphelper::Request>& request) {
    LoadingLayer::show(false, "");
    addActiveRequest(request);
}

// The shared end of a finished, failed or cancelled request; it undoes both steps of
// onTarveloRequestWillSend().
void MessagesListScene::stopLoading(const httphelper::Request* request) {
    LoadingLayer::dismissForScreen(this);
    removeActiveRequest(request);
}

void MessagesListScene::onTarveloRequestFinish(long tag, const httphelper::Response& response) {
    // Comes before the tag check because a sent message also put up the indicator, although its
    // reply needs no further handling here.
    stopLoading(response.request);
    if (tag != kNewestMessagesTag) {
        return;
    }
    std::vector<FriendMessageDTO> messages;
    // Parsing comes before storage is touched, so an unreadable reply leaves the stored messages
    // and the rows as they were.
    if (!ResponseParser::parse(response.body, messages)) {
        showError();
        return;
    }
    showNewestMessages(messages);
}

void MessagesListScene::onTarveloRequestError(long tag, const httphelper::Response& response, ErrorReason) {
    stopLoading(response.request);
    if (tag == kNewestMessagesTag) {
        showError();
    }
}

void MessagesListScene::onTarveloRequestCancelled(long, const std::shared_ptr<httphelper::Request>& request) {
    stopLoading(request.get());
}

// The reply replaces the stored messages instead of being merged with them. The list is then
// filled from storage, not from the reply, so the rows show what was stored in the order the DAO
// returns it. An empty reply clears both and brings up the empty text.
void MessagesListScene::showNewestMessages(const std::vector<FriendMessageDTO>& messages) {
    Session* session = currentSession();
    if (session == nullptr) {
        return;
    }
    FriendMessagesDAO* stored = session->friendMessagesDao();
    stored->deleteAllMessages();
    for (const FriendMessageDTO& message : messages) {
        stored->insertMessage(message);
    }
    const std::vector<FriendMessageDTO> all = stored->allMessages();
    if (list_) {
        list_->loadMessages(all);
    }
    if (emptyLabel_) {
        // Set in both directions, so a later reply that does hold messages hides the text again.
        emptyLabel_->setVisible(all.empty());
    }
}

void MessagesListScene::showError() {
    // A further failure while the dialog is up does not show it a second time.
    if (errorDialog_ && !errorDialog_->isShown()) {
        errorDialog_->show();
    }
}

// Remembers just the latest dialog, which onExit() closes if it is still shown. Null, from a
// create() that failed, is ignored and leaves the earlier one remembered.
void MessagesListScene::open(Dialog* dialog) {
    if (dialog != nullptr) {
        opened_ = dialog;
        dialog->show();
    }
}

Dialog* MessagesListScene::openedDialog() const {
    // The pointer stays set after a dialog closes, so being shown is what counts as open.
    return opened_ && opened_->isShown() ? opened_.get() : nullptr;
}

// Opens the reader first, whatever the message's state, then settles whether it counts as read.
// The result tells the list whether to mark its copy: true for a message already opened or now
// marked in storage, false when there is no session or storage refused.
bool MessagesListScene::onMessageListSelectedMessage(const FriendMessageDTO& message,
                                                     MessagesListCell* cell) {
    FriendMessageReadDialog* reader =
        FriendMessageReadDialog::create(MessagePreview::senderName(message), message);
    if (reader != nullptr) {
        reader->setDelegate(static_cast<FriendMessageReadDialogDelegate*>(this));
        // An empty sender means a message of the service, which has nobody to reply to.
        reader->setCanReply(!message.sender.empty());
        open(reader);
    }
    // An opened message needs neither a second request nor another write to storage.
    if (message.opened) {
        return true;
    }
    Session* session = currentSession();
    if (session == nullptr) {
        return false;
    }
    MarkReadMessageRequest request;
    if (request.init(session->getAccessToken(), message.id)) {
        // Sent without a listener, so it shows no indicator and a failure raises no error. The
        // local mark below does not wait for it.
        request.sendAsync(0, nullptr);
    }
    // Storage decides: if the mark fails, the icon and the list's copy both stay unread and so
    // agree with what the next load will show.
    if (!session->friendMessagesDao()->markMessageRead(message.id)) {
        return false;
    }
    if (cell != nullptr) {
        cell->markMessageRead();
    }
    return true;
}

bool MessagesListScene::onFriendMessageDialogReply(FriendMessageReadDialog*, const std::string& username) {
    if (HostActivity::isConnectionAvailable()) {
        // The writer gets the username handed over by the reader, while a new message opens it
        // without one.
        FriendMessageWriteDialog* writer = FriendMessageWriteDialog::create(username);
        if (writer != nullptr) {
            writer->setDelegate(static_cast<FriendMessageWriteDialogDelegate*>(this));
        }
        open(writer);
    } else {
        open(NoConnectionDialog::create());
    }
    return true;
}

// Checks run in order: connection, session, then at least one friend to write to. The first that
// fails ends the method, and the writer opens only when all three pass.
void MessagesListScene::onNewMessageSelected() {
    if (!HostActivity::isConnectionAvailable()) {
        open(NoConnectionDialog::create());
        return;
    }
    Session* session = currentSession();
    if (session == nullptr) {
        return;
    }
    if (session->friendsDao()->allFriends().empty()) {
        // This is not errorDialog_, so closing it does not make onDialogDismiss() leave the
        // screen.
        open(MessageDialog::create(localized(kNoFriendsText), kMessageDialogHorizontal1));
        return;
    }
    FriendMessageWriteDialog* writer = FriendMessageWriteDialog::create();
    if (writer != nullptr) {
        writer->setDelegate(static_cast<FriendMessageWriteDialogDelegate*>(this));
    }
    open(writer);
}

bool MessagesListScene::onFriendMessageDialogSend(FriendMessageWriteDialog*,
                                                  const FriendMessageDTO& message) {
    Session* session = currentSession();
    if (session != nullptr) {
        SendMessageRequest request;
        if (request.init(session->getAccessToken(), message)) {
            // The tag differs in purpose from that of the fetch: the callbacks compare against the
            // fetch's tag, so this reply never reloads the list and its failure does not open the
            // error dialog.
            request.sendAsync(kSendMessageTag, this);
        }
    }
    return true;
}

void MessagesListScene::onCloseSelected() {
    eng::Stage::instance()->pop();
}

void MessagesListScene::onDialogDismiss(Dialog* dialog) {
    // The service is not there: closing the error leaves the screen.
    if (dialog == errorDialog_.get() && running() && !leaving_) {
        onCloseSelected();
    }
}
