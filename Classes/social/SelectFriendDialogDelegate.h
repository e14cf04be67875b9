#pragma once

#include "storage/FriendDTO.h"
#include "ui/DialogDelegate.h"

class SelectFriendDialog;

// Hears the friend picker. It reaches its delegate only while the delegate exists.
class SelectFriendDialogDelegate : public DialogDelegate {
public:
    // True closes the picker.
    virtual bool onSelectFriendDialogSelect(SelectFriendDialog* dialog, const FriendDTO& friendRecord) = 0;
};
