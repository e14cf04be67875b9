#pragma once

#include <cstdint>
#include <string>

#include "engine/Ptr.h"
#include "social/AddMessageTextDialogDelegate.h"
#include "social/FriendMessageDialog.h"
#include "social/KeyedMessageDraft.h"
#include "social/SelectFriendDialogDelegate.h"
#include "ui/Liveness.h"

class Dialog;
class FriendMessageWriteDialogDelegate;
class MessageDialog;

// Writes a keyed message: "Para:" and the recipient (a touch on the name picks a friend), the phrases
// picked so far (a touch on them adds one with the phrase picker), and "Enviar".
class FriendMessageWriteDialog : public FriendMessageDialog,
                                 public AddMessageTextDialogDelegate,
                                 public SelectFriendDialogDelegate {
public:
    static constexpr const char* kNoRecipientText = "Debes seleccionar un amigo al que enviar el mensaje";
    static constexpr const char* kFullText = "No es posible agregar mas lineas en el mensaje";

    static FriendMessageWriteDialog* create();
    static FriendMessageWriteDialog* create(const std::string& recipient);
    bool init(const std::string& recipient);
    using FriendMessageDialog::init;
    ~FriendMessageWriteDialog() override;

    void setDelegate(FriendMessageWriteDialogDelegate* delegate);
    using Dialog::setDelegate;

    std::string getRecipientPreposition() override;
    std::string getButtonTitle() override;
    void doButtonAction() override;
    void onRecipientTouch() override;
    void onMessageTouch() override;

    bool onAddMessageTextDialogFinish(AddMessageTextDialog* dialog, std::int16_t code) override;
    void onAddMessageTextDialogCancel(AddMessageTextDialog* dialog) override;
    bool onSelectFriendDialogSelect(SelectFriendDialog* dialog, const FriendDTO& friendRecord) override;

    const KeyedMessageDraft& draft() const { return draft_; }
    MessageDialog* noRecipientWarning() const { return warning_.get(); }
    // The picker or message this writer opened last, while it is shown.
    Dialog* openedDialog() const;

private:
    void render();
    void open(Dialog* dialog);

    KeyedMessageDraft draft_;
    eng::Ptr<MessageDialog> warning_;
    eng::Ptr<Dialog> opened_;
    WatchedPtr<FriendMessageWriteDialogDelegate> writeDelegate_;
};
