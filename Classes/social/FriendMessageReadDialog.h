#pragma once

#include <memory>
#include <string>

#include "social/FriendMessageDialog.h"
#include "storage/FriendMessageDTO.h"
#include "ui/Liveness.h"

class FriendMessageReadDialogDelegate;

// Shows one received message: "De:" and the sender, the plain text or the phrases of its codes (with the
// current user's name for "[USERNAME]"), and "Responder" when the message can be answered.
class FriendMessageReadDialog : public FriendMessageDialog {
public:
    static FriendMessageReadDialog* create(const std::string& senderName, const FriendMessageDTO& message);
    bool init(const std::string& senderName, const FriendMessageDTO& message);
    using FriendMessageDialog::init;

    // Not owned.
    void setDelegate(FriendMessageReadDialogDelegate* delegate);
    using Dialog::setDelegate;
    // Shows or hides "Responder"; a system message cannot be answered.
    void setCanReply(bool canReply);
    bool canReply() const { return isButtonVisible(); }
    const FriendMessageDTO& message() const { return message_; }

    std::string getRecipientPreposition() override;
    std::string getButtonTitle() override;
    void doButtonAction() override;

private:
    FriendMessageDTO message_;
    WatchedPtr<FriendMessageReadDialogDelegate> readDelegate_;
};
