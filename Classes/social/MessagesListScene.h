#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/BaseLayer.h"
#include "engine/Ptr.h"
#include "service/TarveloRequestAsyncDelegate.h"
#include "social/FriendMessageReadDialogDelegate.h"
#include "social/FriendMessageWriteDialogDelegate.h"
#include "social/MessagesListDelegate.h"
#include "social/MessagesWhitelistLoaderObserver.h"
#include "ui/DialogDelegate.h"

namespace eng {
class TextNode;
}
namespace old {
class CustomLHLoader;
}
class Dialog;
class MessageDialog;
class MessagesList;

// "Mensajes": the inbox (levels/messages_list.plhs). It shows the stored messages at once, makes sure the
// phrase whitelist is on the device, then fetches the 20 newest messages and replaces the stored ones
// with them. Opening an unread message marks it read on the service and here; a message can be answered
// unless the service sent it; the write button starts a new message to a friend.
class MessagesListScene : public BaseLayer,
                          public FriendMessageReadDialogDelegate,
                          public FriendMessageWriteDialogDelegate,
                          public MessagesListDelegate,
                          public TarveloRequestAsyncDelegate,
                          public DialogDelegate,
                          public MessagesWhitelistLoaderObserver {
public:
    static constexpr const char* kDocument = "levels/messages_list.plhs";
    static constexpr long kNewestMessagesTag = 1;
    static constexpr long kSendMessageTag = 2;
    static constexpr long kNewestMessagesCount = 20;
    static constexpr const char* kErrorText = "Oops! Servicio de mensajes no disponible. Intente más tarde.";
    static constexpr const char* kEmptyText = "No tienes nuevos mensajes";
    static constexpr const char* kNoFriendsText = "Agrega amigos para poder enviar un nuevo mensaje";

    static MessagesListScene* create();
    // A new scene holding a new inbox.
    static eng::SceneRoot* scene();
    MessagesListScene();
    ~MessagesListScene() override;
    bool init() override;

    bool onMessageListSelectedMessage(const FriendMessageDTO& message, MessagesListCell* cell) override;
    bool onFriendMessageDialogReply(FriendMessageReadDialog* dialog, const std::string& username) override;
    bool onFriendMessageDialogSend(FriendMessageWriteDialog* dialog,
                                   const FriendMessageDTO& message) override;
    void onNewMessageSelected();
    void onCloseSelected();
    void onDialogDismiss(Dialog* dialog) override;

    void onTarveloRequestWillSend(long tag, const std::shared_ptr<httphelper::Request>& request) override;
    void onTarveloRequestFinish(long tag, const httphelper::Response& response) override;
    void onTarveloRequestError(long tag, const httphelper::Response& response, ErrorReason reason) override;
    void onTarveloRequestCancelled(long tag, const std::shared_ptr<httphelper::Request>& request) override;

    void onMessagesWhitelistLoaderFinish(MessagesWhitelistLoader* loader) override;
    void onMessagesWhitelistLoaderFail(MessagesWhitelistLoader* loader) override;

    void onEnter() override;
    void onExit() override;

    MessagesList* messagesList() const { return list_.get(); }
    eng::TextNode* emptyLabel() const { return emptyLabel_.get(); }
    MessageDialog* errorDialog() const { return errorDialog_.get(); }
    // The dialog this screen opened last (reader, writer or message), while it is shown.
    Dialog* openedDialog() const;

private:
    void initialLoad();
    void fetchNewestMessages();
    void showNewestMessages(const std::vector<FriendMessageDTO>& messages);
    void showError();
    void open(Dialog* dialog);
    void stopLoading(const httphelper::Request* request);

    std::unique_ptr<old::CustomLHLoader> loader_;
    eng::Ptr<MessagesList> list_;
    eng::Ptr<MessageDialog> errorDialog_;
    eng::Ptr<eng::TextNode> emptyLabel_;
    eng::Ptr<Dialog> opened_;
    bool leaving_ = false;
};
