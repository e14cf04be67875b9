/*
 * Fills the shared dialog with one received message and passes the answer button on to a delegate.
 * init builds the base dialog first, because the name and the text go into labels made there. The
 * delegate is watched and not owned, so a press after it has gone does nothing.
 */
#include "social/FriendMessageReadDialog.h"

#include "account/Session.h"
#include "account/SessionManager.h"
#include "i18n/Localization.h"
#include "social/FriendMessageReadDialogDelegate.h"
#include "social/MessageFormatter.h"

FriendMessageReadDialog* FriendMessageReadDialog::create(const std::string& senderName,
                                                         const FriendMessageDTO& message) {
    return eng::make<FriendMessageReadDialog>(senderName, message);
}

bool FriendMessageReadDialog::init(const std::string& senderName, const FriendMessageDTO& message) {
    if (!FriendMessageDialog::init()) {
        return false;
    }
    message_ = message;
    setFriendUsername(senderName);
    // Codes take precedence: the plain text is shown only when there are none.
    if (message.codes.empty()) {
        setMessage(message.message);
    } else {
        Session* session = SessionManager::instance()->currentSession();
        // With no session, or an anonymous one, the name is empty and a phrase's placeholder is
        // replaced by nothing.
        const std::string me =
            session != nullptr && !session->isAnonymousSession() ? session->getUsername() : std::string();
        processKeyedMessage(message.codes, MessageFormatter(me));
    }
    return true;
}

void FriendMessageReadDialog::setDelegate(FriendMessageReadDialogDelegate* delegate) {
    // The liveness comes from the delegate itself, so null has to be ruled out before asking for
    // it.
    readDelegate_ = WatchedPtr<FriendMessageReadDialogDelegate>(
        delegate, delegate != nullptr ? delegate->readDelegateLiveness() : nullptr);
}

void FriendMessageReadDialog::setCanReply(bool canReply) {
    setButtonVisible(canReply);
}

std::string FriendMessageReadDialog::getRecipientPreposition() {
    return Localization::getInstance()->getLocalizedText("De:");
}

std::string FriendMessageReadDialog::getButtonTitle() {
    return Localization::getInstance()->getLocalizedText("Responder");
}

void FriendMessageReadDialog::doButtonAction() {
    FriendMessageReadDialogDelegate* delegate = readDelegate_.get();
    if (delegate != nullptr && delegate->onFriendMessageDialogReply(this, getFriendUsername())) {
        dismiss(true);
    }
}
