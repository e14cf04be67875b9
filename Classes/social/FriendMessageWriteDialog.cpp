/*
 * Composes a message from picked phrases and hands it to a delegate. Touches and the button arrive
 * through the base dialog's hooks, and the pickers opened there answer through this object's own
 * delegate methods. Those change the draft and then call render, which rebuilds the shown text
 * from it; a change to the draft without render would leave old text on screen.
 */
#include "social/FriendMessageWriteDialog.h"

#include "i18n/Localization.h"
#include "social/AddMessageTextDialog.h"
#include "social/FriendMessageWriteDialogDelegate.h"
#include "social/SelectFriendDialog.h"
#include "ui/MessageDialog.h"

namespace {

std::string localized(const char* text) {
    return Localization::getInstance()->getLocalizedText(text);
}

}  // namespace

FriendMessageWriteDialog* FriendMessageWriteDialog::create() {
    return create(std::string());
}

FriendMessageWriteDialog* FriendMessageWriteDialog::create(const std::string& recipient) {
    return eng::make<FriendMessageWriteDialog>(recipient);
}

FriendMessageWriteDialog::~FriendMessageWriteDialog() = default;

bool FriendMessageWriteDialog::init(const std::string& recipient) {
    if (!FriendMessageDialog::init()) {
        return false;
    }
    // Made once and held, since both the line check and the send check show it.
    warning_ = MessageDialog::create(localized(kNoRecipientText), kMessageDialogHorizontal1);
    // The draft and the name label each keep the recipient, so both are set together, here and
    // when a friend is picked.
    draft_.setRecipient(recipient);
    setFriendUsername(recipient);
    render();
    return true;
}

void FriendMessageWriteDialog::setDelegate(FriendMessageWriteDialogDelegate* delegate) {
    writeDelegate_ = WatchedPtr<FriendMessageWriteDialogDelegate>(
        delegate, delegate != nullptr ? delegate->writeDelegateLiveness() : nullptr);
}

std::string FriendMessageWriteDialog::getRecipientPreposition() {
    return localized("Para:");
}

std::string FriendMessageWriteDialog::getButtonTitle() {
    return localized("Enviar");
}

Dialog* FriendMessageWriteDialog::openedDialog() const {
    // The pointer still holds the last dialog after it has closed, so being shown is what decides.
    return opened_ && opened_->isShown() ? opened_.get() : nullptr;
}

void FriendMessageWriteDialog::open(Dialog* dialog) {
    if (dialog == nullptr) {
        return;
    }
    // Replaces the hold on the dialog opened before. The warning outlives this because warning_
    // holds it too.
    opened_ = dialog;
    dialog->show();
}

void FriendMessageWriteDialog::render() {
    setMessage(draft_.text());
}

void FriendMessageWriteDialog::onRecipientTouch() {
    SelectFriendDialog* picker = SelectFriendDialog::create();
    if (picker != nullptr) {
        picker->setDelegate(static_cast<SelectFriendDialogDelegate*>(this));
        open(picker);
    }
}

void FriendMessageWriteDialog::onMessageTouch() {
    switch (draft_.lineCheck()) {
        case KeyedMessageDraft::LineCheck::kFull:
            open(MessageDialog::create(localized(kFullText), kMessageDialogHorizontal1));
            return;
        case KeyedMessageDraft::LineCheck::kNoRecipient:
            open(warning_.get());
            return;
        case KeyedMessageDraft::LineCheck::kAllowed:
            break;
    }
    // lineCheck has ruled out an empty recipient by now, so the picker gets a real name.
    AddMessageTextDialog* picker = AddMessageTextDialog::create(draft_.recipient());
    if (picker != nullptr) {
        picker->setDelegate(static_cast<AddMessageTextDialogDelegate*>(this));
        open(picker);
    }
}

bool FriendMessageWriteDialog::onAddMessageTextDialogFinish(AddMessageTextDialog*, std::int16_t code) {
    // A full draft refuses the code and stays as it was; the redraw then shows the same lines.
    draft_.addCode(code);
    render();
    return true;
}

void FriendMessageWriteDialog::onAddMessageTextDialogCancel(AddMessageTextDialog*) {}

bool FriendMessageWriteDialog::onSelectFriendDialogSelect(SelectFriendDialog*,
                                                          const FriendDTO& friendRecord) {
    draft_.setRecipient(friendRecord.username);
    setFriendUsername(friendRecord.username);
    // The picked lines stay, but their text may contain the former recipient's name, so they are
    // drawn again.
    render();
    return true;
}

void FriendMessageWriteDialog::doButtonAction() {
    FriendMessageWriteDialogDelegate* delegate = writeDelegate_.get();
    switch (draft_.sendCheck()) {
        case KeyedMessageDraft::SendCheck::kNoRecipient:
            open(warning_.get());
            return;
        case KeyedMessageDraft::SendCheck::kReady:
            if (delegate != nullptr) {
                // The delegate may drop its own reference to the writer during the call, and
                // dismiss still needs the object afterwards.
                eng::Ptr<FriendMessageWriteDialog> keep(this);
                if (delegate->onFriendMessageDialogSend(this, draft_.outgoingMessage())) {
                    dismiss(true);
                }
                // Returns whatever the answer was: a refused message leaves the writer open with
                // its draft, instead of reaching the dismiss below.
                return;
            }
            break;
        case KeyedMessageDraft::SendCheck::kNoLines:
            break;
    }
    // Nothing to send (no lines, or nobody to hand the message to): the writer just closes.
    dismiss(true);
}
