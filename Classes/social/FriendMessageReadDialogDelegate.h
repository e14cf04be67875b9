#pragma once

#include <string>

#include "ui/Liveness.h"

class FriendMessageReadDialog;

// Hears "Responder" in the message reader. The reader reaches its delegate only while the delegate exists.
class FriendMessageReadDialogDelegate {
public:
    virtual ~FriendMessageReadDialogDelegate() = default;
    // True dismisses the reader.
    virtual bool onFriendMessageDialogReply(FriendMessageReadDialog* dialog, const std::string& username) = 0;

    const Liveness* readDelegateLiveness() const { return &liveness_; }

private:
    Liveness liveness_;
};
